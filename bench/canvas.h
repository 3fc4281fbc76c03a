#pragma once

#include <SDL.h>

#include <cstdint>

#include "backend/sdl/scene_painter.h"
#include "engine/scene.h"

// The SDL software renderer on a 1600x900 surface, as the offscreen mode draws. Partial, it
// keeps its pixels between paints as a window surface does, and only changes are repainted.
constexpr int CANVAS_WIDTH = 1600;
constexpr int CANVAS_HEIGHT = 900;

class Canvas {
public:
    explicit Canvas(bool partial = false) : painter_("fonts/DejaVuSansMono.ttf") {
        painter_.SetPartial(partial);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, CANVAS_WIDTH, CANVAS_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Canvas() {
        painter_.DropTextures();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void Paint(plat::Scene& scene) {
        painter_.Paint(renderer_, scene, CANVAS_WIDTH, CANVAS_HEIGHT);
        SDL_RenderFlush(renderer_);
    }
    // Everything, as after a resize (and as every paint was before partial repaints).
    void PaintFull(plat::Scene& scene) {
        painter_.Invalidate();
        Paint(scene);
    }
    std::uint64_t TextRenders() const { return painter_.TextRenders(); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    plat::sdl::ScenePainter painter_;
};
