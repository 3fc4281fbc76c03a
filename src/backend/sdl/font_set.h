#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "backend/sdl/sdl_handles.h"

namespace plat::sdl {

// One font resource opened at every pixel size asked for. The file is read once and the
// sizes are opened from memory; a missing or damaged font is logged once and draws no text.
class FontSet {
public:
    explicit FontSet(std::string resource) : resource_(std::move(resource)) {}

    // nullptr when the font cannot be used.
    TTF_Font* At(int pixelSize);
    // Closes sizes not asked for since the last call once many have piled up (window drags).
    void EndFrame();
    void Clear() { fonts_.clear(); }
    bool Failed() const { return failed_; }

    static constexpr int MAX_PIXEL_SIZE = 2048;

private:
    bool Load();

    struct Sized {
        FontPtr font;
        std::uint64_t lastUse = 0;
    };
    std::string resource_;
    std::string bytes_;  // FreeType reads glyphs from here for as long as a size is open
    bool loaded_ = false;
    bool failed_ = false;
    std::uint64_t frame_ = 1;
    std::map<int, Sized> fonts_;
};

}  // namespace plat::sdl
