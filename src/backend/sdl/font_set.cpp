/*
 * Hands out an open font per pixel size through At, which loads the font's bytes on first use.
 * Load tries the game's resource, then UseFallback walks the system paths; both pass the bytes to
 * Take, which accepts them only after a trial open. The outcome stays in loaded_ and failed_, so
 * later calls skip the disk. EndFrame belongs after a frame's At calls, since it closes sizes by
 * their last use.
 */
#include "backend/sdl/font_set.h"

#include <algorithm>
#include <iterator>

#include "backend/sdl/rw_file.h"
#include "sys/log.h"
#include "sys/resources.h"

namespace plat::sdl {
namespace {
constexpr std::size_t KEEP_SIZES = 16;
}

const std::vector<std::string>& FontSet::Fallbacks() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
        "/system/fonts/DroidSansMono.ttf",
        "/system/fonts/Roboto-Regular.ttf",
    };
    return paths;
}

bool FontSet::Take(std::string bytes) {
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The trial font is a temporary, closed when this condition ends, so it no longer reads
    // `bytes` when they are moved below.
    if (!FontPtr(rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr)) return false;
    bytes_ = std::move(bytes);
    fonts_.clear();
    loaded_ = true;
    return true;
}

bool FontSet::UseFallback(const std::string& why) {
    failed_ = true;
    loaded_ = false;
    fonts_.clear();
    for (const std::string& path : Fallbacks()) {
        auto bytes = ReadWholeFile(path);
        if (!bytes || !Take(std::move(*bytes))) continue;
        note_ = "The game's font " + resource_ + " is " + why + ": reinstall the game. Shown with " + path + ".";
        Log::Warn(note_);
        return true;
    }
    Log::Warn("No font of the system can stand in for it either; no text will be drawn");
    return false;
}

bool FontSet::Load() {
    if (loaded_ || failed_) return loaded_;
    const std::string path = Resources::PathOf(resource_);
    auto bytes = Resources::SafeName(resource_) ? ReadWholeFile(path) : std::nullopt;
    if (!bytes || bytes->empty()) {
        Log::Warn("Missing font '" + resource_ + "' (looked in " + path + ")");
        return UseFallback("missing");
    }
    if (!Take(std::move(*bytes))) {
        Log::Warn("Damaged font '" + resource_ + "' (" + path + "): " + TTF_GetError());
        return UseFallback("damaged");
    }
    return true;
}

TTF_Font* FontSet::At(int pixelSize) {
    if (!Load()) return nullptr;
    // Requests for 0 and 5000 become 1 and 2048. The clamped size is the map's key, so oversized
    // requests share one entry.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    auto it = fonts_.find(pixelSize);
    if (it == fonts_.end()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
        if (!font) {
            Log::Warn("Font '" + resource_ + "' cannot be drawn at " + std::to_string(pixelSize) +
                      " pixels: " + TTF_GetError());
            return nullptr;
        }
        it = fonts_.emplace(pixelSize, Sized{std::move(font), 0}).first;
    }
    it->second.lastUse = frame_;
    return it->second.font.get();
}

void FontSet::EndFrame() {
    // With 17 sizes open and 3 used this frame, 14 are closed; with 16 open, none are. The counter
    // advances only afterwards, or every size would look unused.
    if (fonts_.size() > KEEP_SIZES)
        std::erase_if(fonts_, [&](const auto& entry) { return entry.second.lastUse != frame_; });
    ++frame_;
}

}  // namespace plat::sdl
