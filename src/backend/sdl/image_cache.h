#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend/sdl/sdl_handles.h"

namespace plat::sdl {

// Pictures by resource name, loaded once per renderer. A missing or damaged picture is
// logged once and draws nothing.
class ImageCache {
public:
    // The game's pictures are at most 1200 pixels wide; a phone's textures may be no larger
    // than 4096 a side. Anything else is refused before it is decoded.
    static constexpr std::uint32_t MAX_IMAGE_SIDE = 4096;

    SDL_Texture* Get(SDL_Renderer* renderer, const std::string& name);
    // The picture already decoded into a texture, or null.
    SDL_Texture* Cached(const std::string& name) const {
        const auto it = textures_.find(name);
        return it == textures_.end() ? nullptr : it->second.get();
    }
    // The picture's decoded pixels without a texture of them (a copy made at its size on screen
    // needs none); null, logged as Get logs it, when it fails.
    SDL_Surface* Pixels(const std::string& name);
    // Whether the picture is there and fit to be decoded, from its header alone: a picture not
    // yet shown is checked (a missing one is logged as Get logs it) and decoded once it shows.
    bool Check(const std::string& name);
    // Textures only (they belong to a renderer; decoded pixels do not): a picture that failed
    // stays failed without a second log line.
    void Clear() { textures_.clear(); }
    // A picture that failed is looked for again (and logged again if still missing).
    void ForgetFailures() {
        failed_.clear();
        checked_.clear();
        awaiting_ = false;
    }
    // Pictures still on their way (a page fetches its slides after the first frame): a missing
    // one fails without a log line until pictures are looked for again (ForgetFailures, Retry).
    void AwaitLateFiles() { awaiting_ = true; }
    // The pictures that failed, by name in order; one of them looked for again now.
    std::vector<std::string> Failures() const;
    SDL_Texture* Retry(SDL_Renderer* renderer, const std::string& name);
    std::uint64_t Loads() const { return loads_; }

private:
    // The file, past the checks that need no decoding; null (logged once) when it fails them.
    SDL_RWops* Open(const std::string& name);

    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_map<std::string, SurfacePtr> pixels_;
    std::unordered_set<std::string> failed_;
    std::unordered_set<std::string> checked_;
    std::uint64_t loads_ = 0;
    bool awaiting_ = false;
};

}  // namespace plat::sdl
