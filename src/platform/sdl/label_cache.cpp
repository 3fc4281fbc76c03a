/*
 * Keeps rendered texts as textures in two caches that differ in how entries leave. LabelCache
 * replaces an element's entry when its key or text differs and drops it through KeepOnly;
 * GuiTextCache drops at EndFrame what the frame did not ask for. A blank result is stored too, so
 * it gives null without being rendered again.
 */
#include "platform/sdl/label_cache.h"

#include <iterator>

namespace plat::sdl {

const TextTexture* LabelCache::Get(SDL_Renderer* renderer, FontSet& fonts, const LabelKey& key,
                                   const std::string& text) {
    auto it = entries_.find(key.elementId);
    if (it == entries_.end() || it->second.key != key || it->second.text != text) {
        TTF_Font* font = fonts.At(key.pixelSize);
        if (!font) return nullptr;
        // 0x01FF8000 gives 255, 128, 0. The leading 01 keeps baked black apart from 0, which
        // stands for white.
        const auto channel = [&](int shift) { return static_cast<Uint8>((key.bakedColour >> shift) & 0xFF); };
        const SDL_Color colour = key.bakedColour ? SDL_Color{channel(16), channel(8), channel(0), 255}
                                                 : SDL_Color{255, 255, 255, 255};
        Entry entry{key, text, RenderColouredText(renderer, font, text, key.wrapWidth, key.align, colour)};
        ++renders_;
        // An existing entry is replaced in place, so a pointer returned earlier for this element
        // now sees the new texture.
        it = entries_.insert_or_assign(key.elementId, std::move(entry)).first;
    }
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

void LabelCache::KeepOnly(const std::unordered_set<std::uint64_t>& elementIds) {
    std::erase_if(entries_, [&](const auto& entry) { return !elementIds.contains(entry.first); });
}

const TextTexture* GuiTextCache::Get(SDL_Renderer* renderer, FontSet& fonts, const std::string& text,
                                     int pixelSize, int wrapWidth) {
    auto key = std::make_tuple(text, pixelSize, wrapWidth);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        TTF_Font* font = fonts.At(pixelSize);
        if (!font) return nullptr;
        ++renders_;
        it = entries_.emplace(std::move(key),
                              Entry{RenderWhiteText(renderer, font, text, wrapWidth, TextAlign::Left), 0})
                 .first;
    }
    // Stamped on a hit as well as on a new entry; EndFrame goes by this alone.
    it->second.lastUse = frame_;
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

void GuiTextCache::EndFrame() {
    // Has to come before the counter moves: a text drawn in frame 7 survives the end of 7 and goes
    // at the end of 8 unless asked for again.
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.lastUse != frame_; });
    ++frame_;
}

}  // namespace plat::sdl
