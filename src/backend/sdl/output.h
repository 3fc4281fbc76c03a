#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/backend_options.h"
#include "backend/sdl/canvas_surface.h"
#include "backend/sdl/safe_area.h"
#include "backend/sdl/scene_painter.h"
#include "backend/sdl/sdl_handles.h"
#include "engine/scene.h"

namespace plat::sdl {

// Whether an OpenGL renderer string names a software rasteriser (llvmpipe, softpipe, swrast).
bool SoftwareRasteriser(const std::string& glRenderer);

struct PixelSize {
    int w = 0;
    int h = 0;
};

// What a run draws with and on: the renderer (accelerated, or SDL's software one on the
// window's surface or a page's canvas), the surface that follows the window's size, the
// present of what changed, and screenshots.
class Output {
public:
    // During a drag the window surface is made again at most this often (a 4K one costs more
    // than a frame); the last size is drawn once it has stood this long.
    static constexpr Uint64 SURFACE_EVERY_MS = 100;

    // `redrawAll` asks for the next frame in full; `wakeAt` for a frame in that many
    // milliseconds even if no input comes.
    Output(const BackendOptions& options, std::function<void()> redrawAll, std::function<void(Uint64)> wakeAt);

    // Chooses and makes the window's renderer. False with a one-line error.
    bool Create(SDL_Window* window, std::string& error);
    // Textures, fonts and the renderer go, before the window and the font renderer do.
    void Close();
    bool Ready() const { return renderer_ != nullptr; }

    // After the frame's events: a new size or density is drawn afresh, on a window surface
    // fetched once for the size the window settled at.
    void Settle();
    // A size change made SDL drop the window's surface.
    void SurfaceGone() { surfaceStale_ = true; }
    // The window has a new size whose surface comes later: nothing is drawn until then.
    bool SurfacePending() const { return surfacePending_; }

    // Draws what changed, and puts it on screen.
    void Paint(Scene& scene, const SafeInsets& insets);
    // The next paint is in full.
    void Invalidate() { painter_.Invalidate(); }
    // A render device reset lost every texture.
    void DropTextures() { painter_.DropTextures(); }
#ifdef __EMSCRIPTEN__
    // While held, frames are drawn on the canvas's surface but not put on the canvas; the next
    // frame shows all of it.
    void HoldShow(bool hold) { holdShow_ = hold; }
    bool Unshown() const { return !unshown_.empty(); }
#else
    static bool Unshown() { return false; }
#endif

    // In pixels, which differ from window points on high-DPI screens; the options' size while
    // there is no renderer.
    PixelSize Size() const;
    // The output size of the frame on screen.
    PixelSize Painted() const { return painted_; }
    bool ReadFrame(std::vector<std::uint32_t>& pixels) const;
    bool SaveScreenshot(Scene& scene, const std::string& path, const SafeInsets& insets) const;

    void RetryMissingImages() { painter_.RetryMissingImages(); }
    std::vector<std::string> MissingImages() const { return painter_.MissingImages(); }
    void AwaitLateImages() { painter_.AwaitLateImages(); }
    void RetryImage(const std::string& name);

    bool Vsync() const { return vsync_; }
    bool OnWindowSurface() const { return onSurface_; }
    const std::string& RendererName() const { return rendererName_; }
    const ScenePainter& Painter() const { return painter_; }
    // The game's font and every stand-in failed: a screen without text.
    bool FontUnusable() const { return painter_.FontUnusable(); }
    std::uint64_t Paints() const { return paints_; }

private:
    bool UseWindowSurface();

    const BackendOptions& options_;
    std::function<void()> redrawAll_;
    std::function<void(Uint64)> wakeAt_;
    SDL_Window* window_ = nullptr;
    RendererPtr renderer_;
    bool vsync_ = false;
    bool onSurface_ = false;
    SDL_Surface* surface_ = nullptr;  // the window's, while the software renderer draws on it
    PixelSize surfaceSize_;           // the window's pixels when the surface was fetched
    bool surfaceStale_ = false;       // a size change made SDL drop it
    Uint64 surfaceFetched_ = 0;       // when, in SDL ticks
    bool surfacePending_ = false;     // the window has a new size, its surface comes later
#ifdef __EMSCRIPTEN__
    CanvasSurface canvas_;  // a page's: drawn on and put on the canvas here
    bool holdShow_ = false;
    std::vector<SDL_Rect> unshown_;  // drawn on the canvas's surface, not yet put on the canvas
#endif
    PixelSize painted_;
    std::string rendererName_;
    ScenePainter painter_;
    std::uint64_t paints_ = 0;
};

}  // namespace plat::sdl
