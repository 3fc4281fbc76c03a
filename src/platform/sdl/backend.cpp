#include "platform/sdl/backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "platform/app_control.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/resources.h"
#include "platform/sdl/rw_file.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/sound.h"

namespace plat::sdl {
namespace {
constexpr int POLL_MS = 25;
}

int IdleWaitMs(double nextWakeTime, double now, bool canWaitForEvents) {
    if (!std::isfinite(nextWakeTime)) return canWaitForEvents ? -1 : POLL_MS;
    const double ms = std::ceil((nextWakeTime - now) * 1000.0);
    if (ms <= 0.0) return 0;
    // Longer waits are cut only to stay inside an int; the clock is read again on waking.
    const double limit = canWaitForEvents ? 24.0 * 3600.0 * 1000.0 : POLL_MS;
    return static_cast<int>(std::min(ms, limit));
}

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

Backend::Backend(BackendOptions options) : options_(std::move(options)), painter_(options_.fontResource) {
    painter_.SetShowDirty(options_.showDirty);
}

Backend::~Backend() {
    Sound::SetPlayer(nullptr);
    Sound::SetSuspended(false);
    audio_.reset();
    painter_.DropTextures();
    router_.CloseControllers();
    renderer_.reset();
    window_.reset();
    if (imgStarted_) IMG_Quit();
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

bool Backend::Init() {
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The accelerometer would otherwise open as a joystick and make SDL poll every millisecond.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    // Touches are handled as fingers; the mouse events SDL derives from them are dropped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Either way up: the scene has a layout for each shape.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait");

    // SDL's file calls also reach the assets inside an Android package.
    Resources::SetReader(ReadWholeFile);
#ifndef __EMSCRIPTEN__
    // A headless run (a test, a replay) logs the address but starts no browser.
    if (!options_.headless)
        Browser::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    // Headless, the clipboard only keeps the text for tests; the web page installs the browser's.
    if (!options_.headless)
        Clipboard::SetWriter([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
#endif
#ifdef __ANDROID__
    // Only a fullscreen window hides the navigation bar, which would otherwise cover the scene.
    options_.fullscreen = true;
#endif

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // With neither X11 nor Wayland, SDL would fall back to its invisible offscreen driver
    // and the game would run unseen. A driver named in SDL_VIDEODRIVER is the user's choice.
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if (!options_.headless && !driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error_ = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        noDisplay_ = true;
        return false;
    }
#endif

    const Uint32 systems = options_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        error_ = SDL_GetError();
        noDisplay_ = !options_.headless;
        return false;
    }
    sdlStarted_ = true;
    // Without controllers the game still plays: a failure here is only logged.
    if (options_.controllers.value_or(!options_.headless) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Write(std::string("Game controllers are not available: ") + SDL_GetError());
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !options_.headless && !driverChosen && driver && std::string_view(driver) == "offscreen") {
        error_ = "only SDL's invisible offscreen video driver is available";
        noDisplay_ = true;
        return false;
    }
#endif
    if (TTF_Init() != 0) {
        error_ = std::string("Could not start the font renderer: ") + TTF_GetError();
        return false;
    }
    ttfStarted_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error_ = std::string("Could not start the PNG loader: ") + IMG_GetError();
        return false;
    }
    imgStarted_ = true;
    // Headless runs are silent unless a test names an audio driver (SDL's disk writer).
    if (!options_.headless || SDL_getenv("SDL_AUDIODRIVER")) {
        AudioPlayer::Options audio;
        if (options_.headless) audio.hold = AudioPlayer::Hold::Always;
        audio_ = std::make_unique<AudioPlayer>(options_.audio.value_or(audio));
        Sound::SetPlayer(audio_.get());
    }
    if (options_.headless) return true;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags));
    if (!window_) {
        error_ = std::string("Could not open a window: ") + SDL_GetError();
        noDisplay_ = true;
        return false;
    }
    if (!CreateRenderer()) return false;
    WatchInsets();
    return true;
}

bool Backend::CreateRenderer() {
    bool software = options_.renderer == RendererChoice::Software;
    std::string why = software ? "asked for" : "";
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (options_.renderer == RendererChoice::Auto && NoGpuDevice()) {
        software = true;
        why = "no GPU device";
    }
#endif
    if (!software) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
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
        error_ = std::string("Could not create a renderer: ") + SDL_GetError();
        return false;
    }
    if (software) rendererName_ = "software (window surface; " + why + ")";
    Log::Write("Drawing with " + rendererName_);
    painter_.SetDrawnBy(rendererName_);
    return true;
}

bool Backend::UseWindowSurface() {
    // The window's own pixels, updated rectangle by rectangle; never a GL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    painter_.DropTextures();
    renderer_.reset();
    surface_ = SDL_GetWindowSurface(window_.get());
    if (!surface_) return false;
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_));
    if (!renderer_) return false;
    onSurface_ = true;
    vsync_ = false;
    painter_.SetPartial(true);
    return true;
}

void Backend::RetryMissingImages() {
    painter_.RetryMissingImages();
    RedrawAll();
}

void Backend::RedrawAll() {
    redraw_ = true;
    painter_.Invalidate();
}

void Backend::WatchInsets() {
    insetsWatchUntil_ = SDL_GetTicks64() + INSETS_WATCH_MS;
    RefreshInsets();
}

void Backend::RefreshInsets() {
    const SafeInsets now = ReadSafeInsets();
    if (now == insets_) return;
    insets_ = now;
    RedrawAll();
}

void Backend::TellScreen(Scene& scene) const {
    // The part of the output the layout may use: its shape chooses the layout. The window's own
    // size, which a resize changes before the renderer's surface follows at the next paint.
    Size out = OutputSize();
    if (window_) SDL_GetWindowSizeInPixels(window_.get(), &out.w, &out.h);
    const int w = out.w - std::max(insets_.left, 0) - std::max(insets_.right, 0);
    const int h = out.h - std::max(insets_.top, 0) - std::max(insets_.bottom, 0);
    if (w > 0 && h > 0) scene.SetScreen(w, h);
    else scene.SetScreen(out.w, out.h);
}

Backend::Size Backend::OutputSize() const {
    if (!renderer_) return {options_.width, options_.height};
    Size size;
    SDL_GetRendererOutputSize(renderer_.get(), &size.w, &size.h);
    return size;
}

PointerSpace Backend::Space(const Scene& scene) const {
    PointerSpace space;
    space.pixelWidth = OutputWidth();
    space.pixelHeight = OutputHeight();
    space.view =
        Viewport::Fit(space.pixelWidth, space.pixelHeight, scene.ReferenceWidth(), scene.ReferenceHeight(), insets_);
    if (window_) {
        int pw = 0;
        int ph = 0;
        SDL_GetWindowSize(window_.get(), &pw, &ph);
        if (pw > 0 && ph > 0) {
            space.pixelsPerPointX = static_cast<float>(space.pixelWidth) / static_cast<float>(pw);
            space.pixelsPerPointY = static_cast<float>(space.pixelHeight) / static_cast<float>(ph);
        }
    }
    return space;
}

void Backend::Handle(const SDL_Event& event, Scene& scene) {
    switch (router_.Route(event, scene, Space(scene))) {
    case BackendRequest::None:
        break;
    case BackendRequest::Quit:
        quit_ = true;
        break;
    case BackendRequest::Redraw:
        // A new size or a turn of the phone can move a cut-out to another edge, and a new
        // shape lays the scene out afresh before the next event is placed on it.
        WatchInsets();
        TellScreen(scene);
        RedrawAll();
        break;
    case BackendRequest::EnterBackground:
        // The phone may end a backgrounded app without a quit event: store now, draw nothing.
        if (!background_ && onBackground_) onBackground_();
        background_ = true;
        break;
    case BackendRequest::EnterForeground:
        background_ = false;
        WatchInsets();
        RedrawAll();
        break;
    case BackendRequest::ResetTextures:
        painter_.DropTextures();
        ++textureResets_;
        RedrawAll();
        break;
    case BackendRequest::ToggleFullscreen:
        if (window_) {
            const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            RedrawAll();
        }
        break;
    case BackendRequest::Minimised:
        minimised_ = true;
        break;
    case BackendRequest::Restored:
        minimised_ = false;
        RedrawAll();
        break;
    }
    Sound::SetSuspended(background_ || minimised_);
}

bool Backend::Frame(Scene& scene, double seconds) {
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event)) Handle(event, scene);
    if (quit_) return false;
    if (SDL_GetTicks64() < insetsWatchUntil_) RefreshInsets();
    TellScreen(scene);
    scene.Tick(seconds);
    if (audio_) audio_->Update();
    if (AppControl::QuitRequested()) {
        quit_ = true;
        return false;
    }
    const bool changed = scene.ConsumeDirty();
    if ((changed || redraw_) && !background_ && !minimised_ && renderer_) {
        Paint(scene);
        redraw_ = false;
    }
    return true;
}

void Backend::Paint(Scene& scene) {
    if (onSurface_) {
        // A resize replaces the window's surface, and the renderer drew on the old one.
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (surface != surface_ && !UseWindowSurface()) {
            Log::Write(std::string("Could not draw on the resized window: ") + SDL_GetError());
            return;
        }
    }
    const std::vector<SDL_Rect>& changed = painter_.Paint(renderer_.get(), scene, OutputWidth(), OutputHeight(), insets_);
    if (changed.empty()) return;  // nothing looks different: no present
    if (onSurface_) {
        SDL_RenderFlush(renderer_.get());
        SDL_UpdateWindowSurfaceRects(window_.get(), changed.data(), static_cast<int>(changed.size()));
    } else {
        SDL_RenderPresent(renderer_.get());
    }
    ++paints_;
}

bool Backend::CanWaitForEvents() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return false;
#else
    // The dummy driver cannot wait either: SDL polls every millisecond there.
    const char* driver = SDL_GetCurrentVideoDriver();
    return !(driver && std::string_view(driver) == "dummy");
#endif
}

double Backend::NextWakeTime(const Scene& scene) const {
    const double wake = scene.NextWakeTime();
    const std::int64_t releaseMs = audio_ ? audio_->WakeInMs() : -1;
    if (releaseMs < 0) return wake;
    return std::min(wake, Clock::Time() + static_cast<double>(releaseMs) / 1000.0);
}

bool Backend::Step(Scene& scene, bool mayBlock) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (lastCounter_ == 0) lastCounter_ = SDL_GetPerformanceCounter();
    const bool busy = scene.Animating() || redraw_;
    bool sleptToStep = false;
    if (mayBlock && !busy) {
        const bool canWait = CanWaitForEvents();
        const double wake = NextWakeTime(scene);
        const int ms = IdleWaitMs(wake, Clock::Time(), canWait);
        if (ms < 0) SDL_WaitEvent(nullptr);
        else if (ms > 0 && canWait) SDL_WaitEventTimeout(nullptr, ms);
        else if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
        sleptToStep = ms > 0 && std::isfinite(wake);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger) is not allowed to skip an effect's steps; a sleep
    // to the next scheduled step is no stall, and cutting it short would wake the loop twice.
    const double elapsed = static_cast<double>(now - lastCounter_) / frequency;
    const double seconds = sleptToStep ? elapsed : std::min(elapsed, 1.0);
    lastCounter_ = now;
    if (!Frame(scene, seconds)) return false;
    if (mayBlock && !vsync_ && (scene.Animating() || background_)) {
        // Without vsync the loop paces itself near the display rate.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        const double rest = 1.0 / 60.0 - spent;
        if (rest > 0.0) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    return true;
}

void Backend::Run(Scene& scene) {
    while (Step(scene, true)) {
    }
}

bool Backend::ReadFrame(std::vector<std::uint32_t>& pixels) const {
    if (!renderer_) return false;
    const int w = OutputWidth();
    const int h = OutputHeight();
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
}

bool Backend::SaveScreenshot(Scene& scene, const std::string& path) {
    TellScreen(scene);
    const int w = OutputWidth();
    const int h = OutputHeight();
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
        painter.Paint(renderer.get(), scene, w, h, insets_);
        SDL_RenderFlush(renderer.get());
        painter.DropTextures();
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Log::Warn("Could not write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace plat::sdl
