#include "backend/sdl/canvas_surface.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>

// clang-format off
// The surface's bytes are R, G, B, A: an ImageData over the wasm memory shows them without a
// copy (a fresh one each time, since a grown memory replaces its buffer). The last surface is
// kept, so a 2D context the browser dropped and gave back is filled again at once.
EM_JS(void, ZbPutCanvasRects, (const void* pixels, int w, int h, const int* rects, int count), {
    var canvas = Module['canvas'];
    var state = Module['zbCanvas2d'];
    if (!state || state.canvas !== canvas) {
        var ctx = canvas.getContext('2d', { alpha: false });
        if (!ctx) return;
        state = Module['zbCanvas2d'] = { canvas: canvas, ctx: ctx, pixels: 0, w: 0, h: 0 };
        canvas.addEventListener('contextrestored', function () {
            if (state.pixels) Module['zbPutCanvas'](state.pixels, state.w, state.h, 0, 0, state.w, state.h);
        });
    }
    state.pixels = pixels;
    state.w = w;
    state.h = h;
    for (var i = 0; i < count; ++i) {
        var r = (rects >> 2) + 4 * i;
        Module['zbPutCanvas'](pixels, w, h, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
});
// A new surface is coming: the old one's pixels are not to be shown again.
EM_JS(void, ZbNewCanvasSurface, (), {
    if (Module['zbCanvas2d']) Module['zbCanvas2d'].pixels = 0;
    if (Module['zbPutCanvas']) return;
    Module['zbPutCanvas'] = function (pixels, w, h, x, y, rw, rh) {
        var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
        Module['zbCanvas2d'].ctx.putImageData(image, 0, 0, x, y, rw, rh);
    };
});
// clang-format on

namespace plat::sdl {

CanvasSurface::~CanvasSurface() { SDL_FreeSurface(surface_); }

void CanvasSurface::CanvasSize(int& w, int& h) {
    w = 0;
    h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
}

SDL_Surface* CanvasSurface::Fit() {
    ZbNewCanvasSurface();
    int w = 0;
    int h = 0;
    CanvasSize(w, h);
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (w <= 0 || h <= 0) {
        SDL_SetError("the canvas has no size");
        return nullptr;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    // ImageData takes rows packed end to end.
    if (surface_ && surface_->pitch != w * 4) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        SDL_SetError("a surface with padded rows");
    }
    return surface_;
}

void CanvasSurface::Show(const std::vector<SDL_Rect>& rects) {
    if (!surface_ || rects.empty()) return;
    // SDL's blending rounds a covered pixel's alpha down to 254 here and there, and the canvas
    // would show such a pixel a shade darker: what is put on it is made opaque first.
    auto* pixels = static_cast<Uint32*>(surface_->pixels);
    const Uint32 opaque = surface_->format->Amask;
    for (const SDL_Rect& r : rects) {
        const int x0 = std::max(r.x, 0);
        const int x1 = std::min(r.x + r.w, surface_->w);
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, surface_->h); ++y) {
            Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * surface_->w;
            for (int x = x0; x < x1; ++x) row[x] |= opaque;
        }
    }
    static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));
    ZbPutCanvasRects(surface_->pixels, surface_->w, surface_->h, reinterpret_cast<const int*>(rects.data()),
                     static_cast<int>(rects.size()));
}

}  // namespace plat::sdl
#endif
