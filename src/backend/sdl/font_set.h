#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "backend/sdl/sdl_handles.h"

namespace plat::sdl {

// One font resource opened at every pixel size asked for. The file is read once and the
// sizes are opened from memory. A missing or damaged font is logged once and replaced by a
// font of the system's, if there is one, whose Note() says on screen what happened; without
// any, no text is drawn and Unusable() says so.
class FontSet {
public:
    explicit FontSet(std::string resource) : resource_(std::move(resource)) {}

    // nullptr when the font cannot be used.
    TTF_Font* At(int pixelSize);
    // Closes sizes not asked for since the last call once many have piled up (window drags).
    void EndFrame();
    // Closes every size (before the font renderer stops); the next use opens them again.
    void Clear() { fonts_.clear(); }
    bool Failed() const { return failed_; }
    // Why a system font stands in for the game's, empty while the game's own is in use.
    const std::string& Note() const { return note_; }
    // Neither the game's font nor any of the system's can be used.
    bool Unusable() const { return failed_ && !loaded_; }
    // Fonts a system may have, tried in order when the game's own cannot be used.
    static const std::vector<std::string>& Fallbacks();

    static constexpr int MAX_PIXEL_SIZE = 2048;

private:
    bool Load();
    // Takes a font's bytes if FreeType opens them.
    bool Take(std::string bytes);
    bool UseFallback(const std::string& why);

    struct Sized {
        FontPtr font;
        std::uint64_t lastUse = 0;
    };
    std::string resource_;
    std::string bytes_;  // FreeType reads glyphs from here for as long as a size is open
    bool loaded_ = false;
    bool failed_ = false;
    std::string note_;
    std::uint64_t frame_ = 1;
    std::map<int, Sized> fonts_;
};

}  // namespace plat::sdl
