#include "backend/sdl/output.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "backend/sdl/png_file.h"
#include "sys/log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace plat::sdl {

bool SoftwareRasteriser(const std::string& glRenderer) {
    std::string lower = glRenderer;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// Mesa reaches a GPU through a DRM device and NVIDIA's driver through its own; with neither
// present the only OpenGL is a software rasteriser, and asking it its name would load it.
bool NoGpuDevice() {
    std::error_code ec;
    for (const char* dir : {"/dev/dri"})
        if (std::filesystem::exists(dir, ec)) return false;
    return !std::filesystem::exists("/dev/nvidia0", ec);
}
#endif

#ifndef __EMSCRIPTEN__
// A new window surface is written in full by the paint that follows. Its pages are made here in
// one call instead of one fault each: at 4K that is 8,000 pages, and each fault costs the kernel
// a trap. Where the kernel cannot (before Linux 5.14), the paint faults them in as before.
void Prefault(const SDL_Surface& surface) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const long size = sysconf(_SC_PAGESIZE);
    if (size <= 0) return;
    const auto page = static_cast<std::uintptr_t>(size);
    const auto start = reinterpret_cast<std::uintptr_t>(surface.pixels);
    const std::uintptr_t end =
        (start + static_cast<std::uintptr_t>(surface.pitch) * static_cast<std::uintptr_t>(surface.h)) / page * page;
    const std::uintptr_t first = (start + page - 1) / page * page;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)surface;
#endif
}
#endif

// GL_RENDERER of the context the renderer just made current; empty when it is not OpenGL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = get ? get(GL_RENDERER_NAME) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string{};
}

}  // namespace

Output::Output(const BackendOptions& options, std::function<void()> redrawAll, std::function<void(Uint64)> wakeAt)
    : options_(options), redrawAll_(std::move(redrawAll)), wakeAt_(std::move(wakeAt)), painter_(options.fontResource) {
    painter_.SetShowDirty(options.showDirty);
}

void Output::Close() {
    painter_.Close();
    renderer_.reset();
}

bool Output::Create(SDL_Window* window, std::string& error) {
    window_ = window;
    bool software = options_.renderer == RendererChoice::Software;
    std::string why = software ? "asked for" : "";
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (options_.renderer == RendererChoice::Auto && NoGpuDevice()) {
        software = true;
        why = "no GPU device";
    }
#endif
#ifdef __EMSCRIPTEN__
    // WebGL costs the page's start a context and SDL's shaders, over 100 ms on a phone, and
    // the painter's partial repaints keep a frame small without it.
    if (options_.renderer == RendererChoice::Auto) {
        software = true;
        why = "the page's 2D canvas";
    }
#endif
    if (!software) {
        renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        const std::string gl = renderer_ ? GlRendererName(renderer_.get()) : std::string{};
        if (options_.renderer == RendererChoice::Auto && SoftwareRasteriser(gl)) {
            // Software GL costs several times the CPU of SDL's own software renderer.
            renderer_.reset();
            software = true;
            why = "OpenGL is " + gl;
        } else if (renderer_) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_.get(), &info);
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            rendererName_ = info.name ? info.name : "accelerated";
            if (!gl.empty()) rendererName_ += " (" + gl + ")";
        } else {
            software = true;
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        }
    }
    if (software && !UseWindowSurface()) {
        error = std::string("Could not create a renderer: ") + SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    if (software) rendererName_ = "software (canvas 2D; " + why + ")";
#else
    if (software) rendererName_ = "software (window surface; " + why + ")";
#endif
    Log::Write("Drawing with " + rendererName_);
    painter_.SetDrawnBy(rendererName_);
    return true;
}

void Output::Settle() {
    if (!window_ || !renderer_) return;
    if (onSurface_) {
        surfacePending_ = false;
        PixelSize now;
#ifdef __EMSCRIPTEN__
        CanvasSurface::CanvasSize(now.w, now.h);
#else
        SDL_GetWindowSizeInPixels(window_, &now.w, &now.h);
#endif
        // SDL frees the surface at the next fetch after a resize, and a fresh one may reuse
        // its address: the size, not the pointer, tells that the renderer's target is gone.
        if (surfaceStale_ || now.w != surfaceSize_.w || now.h != surfaceSize_.h) {
            // A drag brings a new size every frame, and a surface at 4K costs more than a frame
            // to make: one at most every SURFACE_EVERY_MS, and the last size once it has stood
            // that long. Until then the frame on screen stays, and pointers still map onto it.
            const Uint64 ticks = SDL_GetTicks64();
#ifdef __EMSCRIPTEN__
            // A canvas is blank from the moment its size changes, and its surface is cheap.
            surfacePending_ = false;
#else
            surfacePending_ = surfaceFetched_ != 0 && ticks < surfaceFetched_ + SURFACE_EVERY_MS;
#endif
            if (surfacePending_) {
                wakeAt_(surfaceFetched_ + SURFACE_EVERY_MS - ticks);
                return;
            }
            surfaceFetched_ = ticks;
            if (!UseWindowSurface()) {
                Log::Write(std::string("Could not draw on the resized window: ") + SDL_GetError());
                return;
            }
            redrawAll_();
        }
    }
    // Leaving fullscreen without a window manager, or a move to a denser display, may change
    // the size with no event that says so.
    const PixelSize out = Size();
    if (out.w != painted_.w || out.h != painted_.h) redrawAll_();
}

bool Output::UseWindowSurface() {
    // The window's own pixels, updated rectangle by rectangle; never a GL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surfaceStale_ = false;
#ifdef __EMSCRIPTEN__
    painter_.DropTextures();
    renderer_.reset();
    surface_ = canvas_.Fit();
    if (!surface_) return false;
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_));
#else
    // SDL's software renderer of the window follows it onto each new surface, so its textures
    // (glyph pages, pictures at their drawn size) outlive a resize. Batched, it fetches the new
    // surface only at its next draw, and that is when this fetches it first, once the size
    // has stood (Settle).
    if (!onSurface_) {
        painter_.DropTextures();
        renderer_.reset();
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) return false;
    }
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    Prefault(*surface_);
#endif
    surfaceSize_ = {surface_->w, surface_->h};
    if (!renderer_) return false;
    onSurface_ = true;
    vsync_ = false;
    painter_.SetPartial(true);
    return true;
}

void Output::RetryImage(const std::string& name) {
    if (renderer_) painter_.RetryImage(renderer_.get(), name);
}

PixelSize Output::Size() const {
    if (!renderer_) return {options_.width, options_.height};
    // The surface drawn on: a window's renderer would report a new size it has no surface for yet.
    if (onSurface_) return surfaceSize_;
    PixelSize size;
    SDL_GetRendererOutputSize(renderer_.get(), &size.w, &size.h);
    return size;
}

void Output::Paint(Scene& scene, const SafeInsets& insets) {
    const PixelSize out = Size();
    const std::vector<SDL_Rect>& changed = painter_.Paint(renderer_.get(), scene, out.w, out.h, insets);
    painted_ = out;
#ifdef __EMSCRIPTEN__
    if (onSurface_) {
        if (!changed.empty()) SDL_RenderFlush(renderer_.get());
        unshown_.insert(unshown_.end(), changed.begin(), changed.end());
        if (holdShow_ || unshown_.empty()) return;
        canvas_.Show(unshown_);
        unshown_.clear();
        ++paints_;
        return;
    }
#endif
    if (changed.empty()) return;  // nothing looks different: no present
    if (onSurface_) {
        SDL_RenderFlush(renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    } else {
        SDL_RenderPresent(renderer_.get());
    }
    ++paints_;
}

bool Output::ReadFrame(std::vector<std::uint32_t>& pixels) const {
    if (!renderer_) return false;
    const PixelSize size = Size();
    pixels.assign(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h), 0);
    // The surface itself, which holds the frame on screen until a new size's surface replaces
    // it: a read through the renderer would fetch that new one first.
    if (onSurface_ && surface_)
        return SDL_ConvertPixels(size.w, size.h, surface_->format->format, surface_->pixels, surface_->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, pixels.data(), size.w * 4) == 0;
    return SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), size.w * 4) == 0;
}

bool Output::SaveScreenshot(Scene& scene, const std::string& path, const SafeInsets& insets) const {
    const int w = Size().w;
    const int h = Size().h;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::Warn("Could not make a " + std::to_string(w) + "x" + std::to_string(h) + " screenshot: " + SDL_GetError());
        return false;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        Log::Warn(std::string("Could not draw a screenshot: ") + SDL_GetError());
        return false;
    }
    {
        // Textures belong to their renderer, so the screenshot has a painter of its own.
        ScenePainter painter(options_.fontResource);
        painter.Paint(renderer.get(), scene, w, h, insets);
        SDL_RenderFlush(renderer.get());
        painter.DropTextures();
    }
    // The file's close is checked too: a full disk shows only when the last bytes are flushed.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    std::string error = file ? "" : SDL_GetError();
    const bool saved = file && SavePng(surface.get(), file, error);
    const bool closed = file && SDL_RWclose(file) == 0;
    if (saved && !closed) error = SDL_GetError();
    if (!saved || !closed) {
        Log::Warn("Could not write the screenshot " + path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace plat::sdl
