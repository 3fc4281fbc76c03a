#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/sdl/font_set.h"
#include "platform/sdl/text_texture.h"

namespace plat::sdl {

// What a label's texture depends on. The colour is part of it only where the texture is
// rendered in its colour (bakedColour 0 means white, recoloured at draw time).
struct LabelKey {
    std::uint64_t elementId = 0;
    std::uint64_t textRevision = 0;
    int pixelSize = 0;
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    std::uint32_t bakedColour = 0;  // 0x01RRGGBB when baked
    friend bool operator==(const LabelKey&, const LabelKey&) = default;
};

// One texture per text element, rendered again only when its key or text changes.
class LabelCache {
public:
    // nullptr when there is nothing to draw (no font, blank text).
    const TextTexture* Get(SDL_Renderer* renderer, FontSet& fonts, const LabelKey& key,
                           const std::string& text);
    // Drops the textures of elements that are no longer in the scene.
    void KeepOnly(const std::unordered_set<std::uint64_t>& elementIds);
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Renders() const { return renders_; }

private:
    struct Entry {
        LabelKey key;
        std::string text;  // element ids repeat across scenes; the text tells them apart
        TextTexture texture;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t renders_ = 0;
};

// Texts drawn by OnGUI, which have no element: cached by content and dropped when a
// frame no longer draws them.
class GuiTextCache {
public:
    const TextTexture* Get(SDL_Renderer* renderer, FontSet& fonts, const std::string& text,
                           int pixelSize, int wrapWidth);
    void EndFrame();
    void Clear() { entries_.clear(); }
    std::uint64_t Renders() const { return renders_; }

private:
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUse = 0;
    };
    std::map<std::tuple<std::string, int, int>, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t renders_ = 0;
};

}  // namespace plat::sdl
