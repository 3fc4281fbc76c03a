#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/sdl/baked_images.h"
#include "backend/sdl/font_set.h"
#include "backend/sdl/glyph_atlas.h"
#include "backend/sdl/image_cache.h"
#include "backend/sdl/safe_area.h"
#include "backend/sdl/text_layout.h"
#include "backend/sdl/viewport.h"
#include "engine/scene.h"

namespace plat::sdl {

// Draws frames of a scene: the camera colour over the whole output, the shown elements in
// tree order (later children on top), then the scene's OnGUI texts. The drawing is kept as a
// list, one entry per shown label or picture, from frame to frame: while the tree keeps its
// shape only the entries of the elements the scene lists as changed are made again, and
// where the target keeps its pixels (SetPartial) only the rectangles they cover are repainted.
class ScenePainter {
public:
    explicit ScenePainter(std::string fontResource) : fonts_(std::move(fontResource)) {}

    // The rectangles whose pixels this paint may have changed, in output pixels: the whole
    // output after a full repaint, none when nothing changed (and nothing was drawn).
    // keepClear: the display's insets, which the layout stays out of (the camera colour fills them).
    const std::vector<SDL_Rect>& Paint(SDL_Renderer* renderer, Scene& scene, int pixelWidth, int pixelHeight,
                                       const SafeInsets& keepClear = {});
    // Whether the target still holds the last frame when the next one is drawn. Off, every
    // paint is a full one.
    void SetPartial(bool keepsFrame) { partial_ = keepsFrame; }
    // Outlines each repainted rectangle (a debugging aid); outlines are cleared by the next paint.
    void SetShowDirty(bool on) { showDirty_ = on; }
    // Passed to OnGUI, which may show it (the frame-time overlay names the renderer).
    void SetDrawnBy(std::string name) { drawnBy_ = std::move(name); }
    // The next paint repaints everything (a resize, a lost or new target).
    void Invalidate() { valid_ = false; }
    // Pictures that failed to load are tried again on their next use.
    void RetryMissingImages() {
        images_.ForgetFailures();
        valid_ = false;
    }
    std::vector<std::string> MissingImages() const { return images_.Failures(); }
    // Pictures are still arriving: one missing now is told only if it is still missing when
    // looked for again.
    void AwaitLateImages() { images_.AwaitLateFiles(); }
    // No font can be drawn: neither the game's nor any the system has.
    bool FontUnusable() const { return fonts_.Unusable(); }
    // One that failed is loaded now, ready for its next use.
    void RetryImage(SDL_Renderer* renderer, const std::string& name) { images_.Retry(renderer, name); }
    // Every texture goes (decoded pictures and open fonts stay); the next frame makes them
    // again, in full.
    void DropTextures();
    // Textures and open fonts go, before the renderer and the font renderer do.
    void Close() {
        DropTextures();
        fonts_.Clear();
    }

    std::uint64_t TextRenders() const;
    std::uint64_t ImageLoads() const { return images_.Loads(); }
    std::size_t CachedLabels() const { return layouts_.size(); }
    std::size_t AtlasBytes() const;
    const BakedImages& Baked() const { return baked_; }
    std::uint64_t FullPaints() const { return fullPaints_; }
    std::uint64_t PartialPaints() const { return partialPaints_; }

private:
    // None: a shown element that draws nothing now (transparent, empty, no area).
    enum class ItemKind : std::uint8_t { None, Fill, Image, Text };
    struct Item {
        ItemKind kind = ItemKind::None;
        std::uint64_t key = 0;  // element id, or a GUI command's number with the top bit set
        SDL_Rect bounds{};      // every pixel it may touch
        SDL_Rect dst{};         // fills and images: the destination; texts: the layout's origin
        std::uint32_t colour = 0;
        std::uint64_t revision = 0;  // texts: what the layout was made from
        int pixelSize = 0;
        std::string name;  // images: the picture; GUI texts: the text
        const TextLayout* layout = nullptr;
        TextAlign align = TextAlign::Left;
        bool Same(const Item& o) const;
    };
    struct Layout {
        std::uint64_t revision = 0;
        int pixelSize = 0;
        int wrap = 0;
        TextAlign align = TextAlign::Left;
        std::string text;  // element ids repeat across scenes; the text tells them apart
        TextLayout layout;
        SDL_Rect extent{};  // every glyph's box, relative to the layout's origin
    };

    void Collect(const Element& e, Vec2 origin, const Viewport& view);
    Item MakeItem(const Element& e, const Rect& world, const Viewport& view);
    Item MakeText(const Element& e, const Rect& world, const Viewport& view);
    void CollectGui(Scene& scene, int pixelWidth, int pixelHeight);
    bool Diff(std::vector<SDL_Rect>& dirty) const;
    // Makes again the entries of the elements the scene listed, and the OnGUI texts.
    void Refresh(Scene& scene, int pixelWidth, int pixelHeight, const Viewport& view, std::vector<SDL_Rect>& dirty);
    void Grow(std::vector<SDL_Rect>& dirty) const;
    void Draw(SDL_Renderer* renderer, const SDL_Rect& area);
    void FindCovers(const SDL_Rect& whole);
    bool Covered(std::size_t item) const;
    void DrawItem(SDL_Renderer* renderer, const Item& item);
    // The software renderer's copy of a picture at its size and tint; null where it is drawn
    // as it is (or is missing).
    SDL_Texture* Baked(SDL_Renderer* renderer, const Item& item);
    void DrawText(SDL_Renderer* renderer, const Item& item);
    GlyphAtlas* Atlas(int pixelSize, std::uint32_t colour);
    TextLayout Measure(GlyphAtlas& atlas, std::u32string_view text, int pixelSize, int wrap, TextAlign align);
    static SDL_Rect Extent(const TextLayout& layout, GlyphAtlas& atlas);
    std::uint32_t AtlasColour(std::uint32_t rgba) const;
    void SweepLayouts(Scene& scene);
    // After the first paint at a new output size: lets go of what neither it nor the last size drew.
    void ForgetOlderSizes();
    bool OverDrawn(const SDL_Rect& r) const;

    FontSet fonts_;
    ImageCache images_;
    BakedImages baked_;  // the software renderer's pictures, scaled and tinted
    std::unordered_map<std::uint64_t, Layout> layouts_;
    std::vector<TextLayout> guiLayouts_;
    struct AtlasEntry {
        std::unique_ptr<GlyphAtlas> atlas;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<int, std::uint32_t>, AtlasEntry> atlases_;
    std::uint64_t droppedRenders_ = 0;
    std::vector<Item> items_;  // the elements' entries, then the OnGUI texts'
    std::size_t elementItems_ = 0;
    std::vector<const Element*> itemElements_;               // by entry, while the shape holds
    std::unordered_map<std::uint64_t, std::size_t> itemOf_;  // element id to its entry
    std::vector<Item> previous_;
    ChangeCursor changes_;
    std::vector<std::uint64_t> changed_;
    Viewport lastView_;
    std::vector<SDL_Rect> dirty_;
    std::vector<SDL_Rect> outlines_;
    // The large opaque fills, by item index in drawing order: what they wholly hold is hidden.
    std::vector<std::pair<std::size_t, SDL_Rect>> covers_;
    std::vector<SDL_Rect> drawn_;  // this pass's drawn rectangles, in output pixels
    std::string drawnBy_;
    Colour cleared_;
    bool bakeColours_ = false;
    bool partial_ = false;
    bool showDirty_ = false;
    bool valid_ = false;
    const Scene* lastScene_ = nullptr;
    const SDL_Renderer* lastRenderer_ = nullptr;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    const Scene* sweptScene_ = nullptr;
    std::uint64_t sweptGeneration_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t sizeFrom_ = 0;  // the first frame painted at the last output size
    std::uint64_t fullPaints_ = 0;
    std::uint64_t partialPaints_ = 0;
};

}  // namespace plat::sdl
