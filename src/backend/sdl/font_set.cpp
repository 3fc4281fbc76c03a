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

bool FontSet::Load() {
    if (loaded_ || failed_) return loaded_;
    const std::string path = Resources::PathOf(resource_);
    auto bytes = Resources::SafeName(resource_) ? ReadWholeFile(path) : std::nullopt;
    if (!bytes || bytes->empty()) {
        failed_ = true;
        Log::Warn("Missing font '" + resource_ + "' (looked in " + path + "); no text will be drawn");
        return false;
    }
    bytes_ = std::move(*bytes);
    loaded_ = true;
    return true;
}

TTF_Font* FontSet::At(int pixelSize) {
    if (!Load()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    auto it = fonts_.find(pixelSize);
    if (it == fonts_.end()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        FontPtr font(rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr);
        if (!font) {
            failed_ = true;
            loaded_ = false;
            fonts_.clear();
            Log::Warn("Damaged font '" + resource_ + "' (" + Resources::PathOf(resource_) + "): " + TTF_GetError() +
                      "; no text will be drawn");
            return nullptr;
        }
        it = fonts_.emplace(pixelSize, Sized{std::move(font), 0}).first;
    }
    it->second.lastUse = frame_;
    return it->second.font.get();
}

void FontSet::EndFrame() {
    if (fonts_.size() > KEEP_SIZES)
        std::erase_if(fonts_, [&](const auto& entry) { return entry.second.lastUse != frame_; });
    ++frame_;
}

}  // namespace plat::sdl
