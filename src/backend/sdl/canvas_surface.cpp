#include "backend/sdl/canvas_surface.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
namespace {

// Sets the alpha bits of n pixels, two at a time.
void MakeOpaque(Uint32* pixels, std::size_t n, Uint32 alpha) {
    const std::uint64_t pair = std::uint64_t{alpha} << 32u | alpha;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        std::uint64_t two;
        std::memcpy(&two, pixels + i, sizeof two);
        two |= pair;
        std::memcpy(pixels + i, &two, sizeof two);
    }
    if (i < n) pixels[i] |= alpha;
}

}  // namespace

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
    const int w = surface_->w;
    for (const SDL_Rect& r : rects) {
        const int x0 = std::max(r.x, 0);
        const int x1 = std::min(r.x + r.w, w);
        const int y0 = std::max(r.y, 0);
        const int y1 = std::min(r.y + r.h, surface_->h);
        if (x0 >= x1 || y0 >= y1) continue;
        // Whole rows lie end to end: one run (a first frame is millions of pixels, gone
        // through before the browser has compiled this function for speed).
        if (x0 == 0 && x1 == w) {
            MakeOpaque(pixels + static_cast<std::ptrdiff_t>(y0) * w, static_cast<std::size_t>(y1 - y0) * w, opaque);
            continue;
        }
        for (int y = y0; y < y1; ++y)
            MakeOpaque(pixels + static_cast<std::ptrdiff_t>(y) * w + x0, static_cast<std::size_t>(x1 - x0), opaque);
    }
    static_assert(sizeof(SDL_Rect) == 4 * sizeof(int));
    ZbPutCanvasRects(surface_->pixels, surface_->w, surface_->h, reinterpret_cast<const int*>(rects.data()),
                     static_cast<int>(rects.size()));
}

}  // namespace plat::sdl
#endif
