#pragma once

#ifdef __EMSCRIPTEN__
#include <SDL.h>

#include <vector>

namespace plat::sdl {

// A page's canvas drawn through its 2D context. SDL's software renderer draws into a surface
// of the canvas's pixels, and a paint puts only the rectangles it changed on the canvas: no
// WebGL context to make and no shaders to compile before the first frame, and a frame costs
// what it changes.
class CanvasSurface {
public:
    CanvasSurface() = default;
    ~CanvasSurface();
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    // The canvas's size in pixels, as the page has set it.
    static void CanvasSize(int& w, int& h);
    // A surface of the canvas's size, made afresh (so its renderer must be gone); null when
    // none can be made.
    SDL_Surface* Fit();
    // Puts these rectangles of the surface on the canvas.
    void Show(const std::vector<SDL_Rect>& rects);

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace plat::sdl
#endif
