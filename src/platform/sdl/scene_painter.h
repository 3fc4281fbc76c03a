#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/image_cache.h"
#include "platform/sdl/label_cache.h"
#include "platform/sdl/viewport.h"

namespace plat::sdl {

// Draws one frame of a scene: the camera colour over the whole output, the shown
// elements in tree order (later children on top), then the scene's OnGUI texts.
class ScenePainter {
public:
    explicit ScenePainter(std::string fontResource) : fonts_(std::move(fontResource)) {}

    // keepClear: the display's insets, which the layout stays out of (the camera colour fills them).
    void Paint(SDL_Renderer* renderer, Scene& scene, int pixelWidth, int pixelHeight, const SafeInsets& keepClear = {});
    // Every texture goes; the next frame renders and loads them again.
    void DropTextures();

    std::uint64_t TextRenders() const { return labels_.Renders() + guiTexts_.Renders(); }
    std::uint64_t ImageLoads() const { return images_.Loads(); }
    std::size_t CachedLabels() const { return labels_.Size(); }

private:
    void PaintTree(SDL_Renderer* renderer, const Element& e, Vec2 origin, const Viewport& view);
    void PaintText(SDL_Renderer* renderer, const Element& e, const Rect& world, const Viewport& view);
    void PaintGui(SDL_Renderer* renderer, Scene& scene, int pixelWidth, int pixelHeight);
    void SweepLabels(Scene& scene);
    // Whether anything drawn so far this frame overlaps r.
    bool OverDrawn(const SDL_Rect& r) const;

    FontSet fonts_;
    ImageCache images_;
    LabelCache labels_;
    GuiTextCache guiTexts_;
    Colour cleared_;
    bool bakeColours_ = false;
    std::vector<SDL_Rect> drawn_;  // this frame's drawn rectangles, in output pixels
    const Scene* sweptScene_ = nullptr;
    std::uint64_t sweptGeneration_ = 0;
};

}  // namespace plat::sdl
