#include "backend/sdl/backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <tuple>

#include "backend/sdl/android_intents.h"
#include "backend/sdl/clipboard_handover.h"
#include "backend/sdl/fingertip.h"
#include "backend/sdl/rw_file.h"
#include "backend/sdl/window_manager.h"
#include "engine/app_control.h"
#include "sys/browser.h"
#include "sys/clipboard.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/resources.h"
#include "sys/sound.h"
#include "sys/window_state.h"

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

bool FrameDueNow(bool redraw, bool animating, double nextWakeTime, double now) {
    if (redraw) return true;
    if (!animating) return false;
    return !std::isfinite(nextWakeTime) || nextWakeTime - now <= 1.0 / 60.0;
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
    if (wakeTimer_ != 0) SDL_RemoveTimer(wakeTimer_);
    AppControl::SetMover(nullptr);
    // A text the game copied would go with it: a clipboard manager, where one runs, keeps it.
    if (window_ && copied_) {
        const bool kept = X11HandOverClipboard(window_.get(), CLIPBOARD_HANDOVER_MS);
        Log::Write(kept ? "The clipboard manager keeps the copied text" : "No clipboard manager took the copied text");
    }
#if !defined(__EMSCRIPTEN__)
    if (!options_.headless) Clipboard::SetWriter({});  // it wrote through this backend
#endif
    Sound::SetPlayer(nullptr);
    Sound::SetSuspended(false);
    audio_.reset();
    painter_.DropTextures();
    router_.CloseControllers();
    waker_.reset();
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
    // A mouse stays a mouse: SDL would also send each of its clicks as a touch where this is
    // on (Android's default). The mouse events SDL derives from touches are dropped by the
    // router instead (they carry SDL_TOUCH_MOUSEID).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Either way up: the scene has a layout for each shape.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait");

    // SDL's file calls also reach the assets inside an Android package.
    Resources::SetReader(ReadWholeFile);
#ifndef __EMSCRIPTEN__
    // A headless run (a test, a replay) logs the address but starts no browser.
    if (!options_.headless) Browser::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    // Headless, the clipboard only keeps the text for tests; the web page installs the browser's.
    if (!options_.headless)
        Clipboard::SetWriter([this](const std::string& text) {
            copied_ = SDL_SetClipboardText(text.c_str()) == 0;
            return copied_;
        });
    if (!options_.headless) AppControl::SetMover([this] { MoveToBackground(); });
#endif
#ifdef __ANDROID__
    // The player picks where the text goes; the clipboard where no sheet opens.
    Clipboard::SetSharer([](const std::string& text, const Clipboard::Done& done) {
        std::string why;
        if (OpenShareSheet(text, why)) return done(Clipboard::Shared::SheetOpened);
        Log::Write("Could not open the share sheet: " + why);
        done(Clipboard::SetText(text) ? Clipboard::Shared::Copied : Clipboard::Shared::Refused);
    });
#endif
#ifdef __ANDROID__
    // Only a fullscreen window hides the navigation bar, which would otherwise cover the scene.
    options_.fullscreen = true;
#endif
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // The system sizes the phone's window and the page's canvas.
    options_.keepWindow = false;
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
#ifndef __EMSCRIPTEN__
    if (!options_.headless && !CanWaitForEvents()) waker_ = std::make_unique<EventWaker>();
#endif
    // Controllers start after the first frame (see Frame): scanning the input devices would
    // delay it, and SDL reports every pad already plugged in when they start.
    controllersDue_ = options_.controllers.value_or(!options_.headless);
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
#ifdef __EMSCRIPTEN__
    // A page draws on its canvas's 2D context unless WebGL is asked for. SDL's OpenGL ES
    // renderer wants a window made for it at once, or it makes the window again and resizes
    // the canvas twice more; and a 2D renderer never reads a depth buffer, which costs 12 MB
    // at a phone's size.
    if (options_.renderer == RendererChoice::Gpu) {
        flags |= SDL_WINDOW_OPENGL;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    }
#endif
    int x = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = x;
    PlaceFirstWindow(x, y);
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#else
    // A kept geometry, and fullscreen where no window manager would grant it, are put in place
    // before the player sees the window.
    pendingShow_ = options_.keepWindow || options_.fullscreen;
#endif
    if (pendingShow_) flags |= SDL_WINDOW_HIDDEN;
    window_.reset(SDL_CreateWindow(options_.title.c_str(), x, y, options_.width, options_.height, flags));
    if (!window_) {
        error_ = std::string("Could not open a window: ") + SDL_GetError();
        noDisplay_ = true;
        return false;
    }
    if (minimum_.w > 0) SDL_SetWindowMinimumSize(window_.get(), minimum_.w, minimum_.h);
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
#ifdef __EMSCRIPTEN__
    // WebGL costs the page's start a context and SDL's shaders, over 100 ms on a phone, and
    // the painter's partial repaints keep a frame small without it.
    if (options_.renderer == RendererChoice::Auto) {
        software = true;
        why = "the page's 2D canvas";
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
#ifdef __EMSCRIPTEN__
    if (software) rendererName_ = "software (canvas 2D; " + why + ")";
#else
    if (software) rendererName_ = "software (window surface; " + why + ")";
#endif
    Log::Write("Drawing with " + rendererName_);
    painter_.SetDrawnBy(rendererName_);
    return true;
}

void Backend::PlaceFirstWindow(int& x, int& y) {
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    SDL_Rect usable{};
    SDL_Rect display{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || SDL_GetDisplayBounds(0, &display) != 0 || usable.w <= 0 ||
        usable.h <= 0) {
        Log::Write(std::string("The display's usable area is unknown: ") + SDL_GetError());
        return;
    }
    const Box area{usable.x, usable.y, usable.w, usable.h};
    const std::optional<WindowSize> exact =
        options_.sizeGiven ? std::optional<WindowSize>(WindowSize{options_.width, options_.height}) : std::nullopt;
    minimum_ = MinimumWindow(exact, area);
    if (options_.sizeGiven) {
        // Larger than the screen, it still starts at its corner, where the title bar is in reach.
        x = std::max(area.x, area.x + (area.w - options_.width) / 2);
        y = std::max(area.y, area.y + (area.h - options_.height) / 2);
        return;
    }
    const Box box = FirstWindow(area, {display.x, display.y, display.w, display.h});
    x = box.x;
    y = box.y;
    options_.width = box.w;
    options_.height = box.h;
#else
    (void)x;
    (void)y;
#endif
}

void Backend::ShowWindow() {
    pendingShow_ = false;
    SDL_Window* window = window_.get();
    bool maximise = false;
    const std::optional<KeptWindow> kept =
        options_.sizeGiven || options_.fullscreen ? std::nullopt : ReadKeptWindow(PrefStore::Current());
    if (kept) {
        std::vector<Box> areas;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) areas.push_back({r.x, r.y, r.w, r.h});
        }
        if (const std::optional<Box> box = PutBack(kept->box, areas, minimum_)) {
            SDL_SetWindowSize(window, box->w, box->h);
            SDL_SetWindowPosition(window, box->x, box->y);
        }
        maximise = kept->maximised;
    }
    if (options_.fullscreen || (kept && kept->fullscreen)) SetFullscreen(true);
    SDL_ShowWindow(window);
    if (maximise) SDL_MaximizeWindow(window);
    RedrawAll();
}

void Backend::HoldMinimum() {
    SDL_Window* window = window_.get();
    if (!window || minimum_.w <= 0 || Fullscreen()) return;
    // A window manager keeps the minimum; without one, a resize from outside (another
    // program, an X request) can go below it, and the window grows back.
    if (X11WindowManagerRuns(window) != false) return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w >= minimum_.w && h >= minimum_.h) return;
    SDL_SetWindowSize(window, std::max(w, minimum_.w), std::max(h, minimum_.h));
}

void Backend::SetWindowSize(int w, int h) {
    if (!window_) {
        options_.width = w;
        options_.height = h;
        RedrawAll();
        TrackWindow();
        return;
    }
    // A script's first line may come before the first frame: the kept geometry goes first.
    if (pendingShow_) ShowWindow();
    SDL_SetWindowSize(window_.get(), w, h);
    windowTouched_ = true;
}

bool Backend::Fullscreen() const {
    return ownFullscreen_ || (window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0);
}

void Backend::SetFullscreen(bool on) {
    if (!window_) return;
    if (pendingShow_) ShowWindow();
    if (on == Fullscreen()) return;
    SDL_Window* window = window_.get();
    if (X11WindowManagerRuns(window) == false) {
        // Nobody would act on SDL's request: the window covers its display itself, and goes
        // back where it was.
        if (on) {
            SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
            SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) return;
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
        } else {
            SDL_SetWindowSize(window, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        }
        ownFullscreen_ = on;
    } else {
        SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    RedrawAll();
}

void Backend::SettleOutput() {
    if (!window_ || !renderer_) return;
    if (onSurface_) {
        surfacePending_ = false;
        Size now;
#ifdef __EMSCRIPTEN__
        CanvasSurface::CanvasSize(now.w, now.h);
#else
        SDL_GetWindowSizeInPixels(window_.get(), &now.w, &now.h);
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
                WakeAt(surfaceFetched_ + SURFACE_EVERY_MS - ticks);
                return;
            }
            surfaceFetched_ = ticks;
            if (!UseWindowSurface()) {
                Log::Write(std::string("Could not draw on the resized window: ") + SDL_GetError());
                return;
            }
            RedrawAll();
        }
    }
    // Leaving fullscreen without a window manager, or a move to a denser display, may change
    // the size with no event that says so.
    const Size out = OutputSize();
    if (out.w != painted_.w || out.h != painted_.h) RedrawAll();
}

Uint32 Backend::WakeEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

void Backend::WakeAt(Uint64 ms) {
    if (wakeTimer_ != 0 || WakeEvent() == static_cast<Uint32>(-1)) return;
    // A timer's event wakes a loop that waits for input; the frame it brings settles the size.
    wakeTimer_ = SDL_AddTimer(
        static_cast<Uint32>(ms) + 1,
        [](Uint32, void*) -> Uint32 {
            SDL_Event event{};
            event.type = WakeEvent();
            SDL_PushEvent(&event);
            return 0;
        },
        nullptr);
}

void Backend::TrackWindow() {
    WindowState state;
    if (!window_) {
        state.width = state.pixelWidth = options_.width;
        state.height = state.pixelHeight = options_.height;
        SetWindowState(std::move(state));
        return;
    }
    SDL_Window* window = window_.get();
    const Uint32 flags = SDL_GetWindowFlags(window);
    state.present = true;
    SDL_GetWindowPosition(window, &state.x, &state.y);
    SDL_GetWindowSize(window, &state.width, &state.height);
    SDL_GetWindowSizeInPixels(window, &state.pixelWidth, &state.pixelHeight);
    SDL_GetWindowMinimumSize(window, &state.minWidth, &state.minHeight);
    state.fullscreen = Fullscreen();
    state.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    state.display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (options_.keepWindow && !pendingShow_) {
        KeptWindow kept = kept_;
        kept.fullscreen = state.fullscreen;
        kept.maximised = state.maximised;
        // A maximised or fullscreen window keeps the size it goes back to.
        if (!state.fullscreen &&
            (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0) {
            // The frame's origin is kept, not the client's: a window placed before it is
            // mapped is placed by its frame, so keeping the client's would move it down and
            // right by the title bar and border at every launch.
            int top = 0;
            int left = 0;
            if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
            kept.box = {state.x - left, state.y - top, state.width, state.height};
        }
        if (kept.box.w > 0 && !(kept == kept_)) {
            WriteKeptWindow(PrefStore::Current(), kept);
            kept_ = kept;
        }
    }
    SetWindowState(std::move(state));
}

void Backend::SetWindowState(WindowState state) const {
    // The renderer's name is copied only when the state it belongs to is new.
    const WindowState& now = WindowState::Current();
    const auto geometry = [](const WindowState& s) {
        return std::tie(s.present, s.x, s.y, s.width, s.height, s.pixelWidth, s.pixelHeight, s.minWidth, s.minHeight,
                        s.fullscreen, s.maximised, s.display);
    };
    if (geometry(state) == geometry(now) && now.renderer == rendererName_) return;
    state.renderer = rendererName_;
    WindowState::Set(std::move(state));
}

bool Backend::UseWindowSurface() {
    // The window's own pixels, updated rectangle by rectangle; never a GL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    painter_.DropTextures();
    renderer_.reset();
#ifdef __EMSCRIPTEN__
    surface_ = canvas_.Fit();
#else
    surface_ = SDL_GetWindowSurface(window_.get());
#endif
    surfaceStale_ = false;
    if (!surface_) return false;
    surfaceSize_ = {surface_->w, surface_->h};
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

void Backend::RetryImage(const std::string& name) {
    if (renderer_) painter_.RetryImage(renderer_.get(), name);
}

void Backend::RedrawAll() {
    redraw_ = true;
    windowTouched_ = true;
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
    if (w > 0 && h > 0)
        scene.SetScreen(w, h);
    else
        scene.SetScreen(out.w, out.h);
}

Backend::Size Backend::OutputSize() const {
    if (!renderer_) return {options_.width, options_.height};
    Size size;
    SDL_GetRendererOutputSize(renderer_.get(), &size.w, &size.h);
    return size;
}

PointerSpace Backend::Space(const Scene& scene) const {
    PointerSpace space;
    // Pointer positions map onto the frame on screen, which a new size replaces only at the
    // frame's paint.
    const Size drawn = painted_.w > 0 && painted_.h > 0 ? painted_ : OutputSize();
    space.pixelWidth = drawn.w;
    space.pixelHeight = drawn.h;
    space.view =
        Viewport::Fit(space.pixelWidth, space.pixelHeight, scene.ReferenceWidth(), scene.ReferenceHeight(), insets_);
    space.fingertipPixels = FingertipPixels(window_.get());
    if (window_) {
        int pw = 0;
        int ph = 0;
        SDL_GetWindowSize(window_.get(), &pw, &ph);
        int pixelW = 0;
        int pixelH = 0;
        SDL_GetWindowSizeInPixels(window_.get(), &pixelW, &pixelH);
        if (pw > 0 && ph > 0 && pixelW > 0 && pixelH > 0) {
            space.pixelsPerPointX = static_cast<float>(pixelW) / static_cast<float>(pw);
            space.pixelsPerPointY = static_cast<float>(pixelH) / static_cast<float>(ph);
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
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                surfaceStale_ = true;
                HoldMinimum();
            }
            break;
        case BackendRequest::EnterBackground:
            // The phone may end a backgrounded app without a quit event: store now, draw nothing.
            if (!background_ && onBackground_) onBackground_();
            background_ = true;
            if (audio_) audio_->LetGo();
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
            SetFullscreen(!Fullscreen());
            break;
        case BackendRequest::Minimised:
            minimised_ = true;
            break;
        case BackendRequest::Restored:
            minimised_ = false;
            RedrawAll();
            break;
        case BackendRequest::AudioLost:
            if (audio_) audio_->DeviceLost();
            break;
    }
    Sound::SetSuspended(background_ || minimised_);
}

void Backend::StartControllers() {
    controllersDue_ = false;
    // Left to itself SDL reads every input device, and looks for new ones, at each event pump:
    // most of what a frame that changes nothing costs beyond the bare loop. The frame reads
    // them instead (ReadControllers), and SDL only while the loop sleeps (Step).
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // Without controllers the game still plays: a failure here is only logged.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Write(std::string("Game controllers are not available: ") + SDL_GetError());
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
        return;
    }
    controllersOn_ = true;
}

void Backend::ReadControllers(Uint64 now) {
    if (!controllersOn_) return;
    // An open pad is read every frame, so its buttons arrive in the frame after the press; with
    // none open, a pad plugged in is looked for a few times a second.
    if (router_.OpenControllers() == 0 && now < nextDeviceScan_) return;
    SDL_JoystickUpdate();
    nextDeviceScan_ = now + DEVICE_SCAN_MS;
}

void Backend::SleepingReadsControllers(bool on) {
    // While SDL waits for events it reads the pads itself: an open one is polled every
    // millisecond, so its buttons wake the loop, and the wait looks for new pads as before.
    if (controllersOn_) SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, on ? "1" : "0");
}

bool Backend::Frame(Scene& scene, double seconds) {
    const Uint64 began = SDL_GetPerformanceCounter();
    const bool ran = FrameWork(scene, seconds);
    Clock::NoteFrameWork(static_cast<double>(SDL_GetPerformanceCounter() - began) /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
    return ran;
}

bool Backend::FrameWork(Scene& scene, double seconds) {
    if (pendingShow_) ShowWindow();
    // After the first frame is on screen (a page shows it a task after drawing it), or a
    // second into a window that shows nothing yet.
    if (controllersDue_ && (paints_ > 0 || framesRun_ > 60)) StartControllers();
    ++framesRun_;
    const Uint64 now = SDL_GetTicks64();
    ReadControllers(now);
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event)) {
        if (event.type == WakeEvent()) wakeTimer_ = 0;
        Handle(event, scene);
        windowTouched_ = true;
    }
    if (quit_) return false;
    // The window changes only with an event or a request of ours; its state is read for a while
    // after one, as the system may settle it a little later. A frame long after asks it nothing.
    if (windowTouched_) {
        windowTouched_ = false;
        windowWatchUntil_ = now + WINDOW_WATCH_MS;
    }
    const bool watching = now < windowWatchUntil_ || surfacePending_;
#ifdef __EMSCRIPTEN__
    // The page sets its canvas's size, which SDL need not report: it is compared every frame.
    SettleOutput();
#else
    if (watching) SettleOutput();
#endif
    if (watching) TrackWindow();
    if (now < insetsWatchUntil_) RefreshInsets();
    TellScreen(scene);
    scene.Tick(seconds);
    // A field that edits text turns the system's text input on: a phone shows its keyboard.
    if (scene.WantsText() != textInput_) {
        textInput_ = scene.WantsText();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (audio_) audio_->Update();
    const bool changed = scene.ConsumeDirty();
    // A surface still to come is drawn in full once it is there.
    if (surfacePending_)
        redraw_ = false;
    else if ((changed || redraw_ || Unshown()) && !background_ && !minimised_ && renderer_) {
        Paint(scene);
        redraw_ = false;
    }
    return true;
}

void Backend::Paint(Scene& scene) {
    const Size out = OutputSize();
    const std::vector<SDL_Rect>& changed = painter_.Paint(renderer_.get(), scene, out.w, out.h, insets_);
    painted_ = out;
    // A screen of no text cannot be played; main says why.
    if (painter_.FontUnusable()) quit_ = true;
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
        SDL_UpdateWindowSurfaceRects(window_.get(), changed.data(), static_cast<int>(changed.size()));
    } else {
        SDL_RenderPresent(renderer_.get());
    }
    ++paints_;
}

void Backend::MoveToBackground() {
#ifdef __ANDROID__
    std::string why;
    if (!MoveTaskToBack(why)) Log::Write("Could not move the game behind the launcher: " + why);
#else
    // A desktop's way of putting a window behind the others, still running.
    if (window_) SDL_MinimizeWindow(window_.get());
#endif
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

double Backend::NextFrameTime(const Scene& scene) const {
    const double now = Clock::Time();
    const double wake = NextWakeTime(scene);
    const Uint64 ticks = SDL_GetTicks64();
    const bool owed = Unshown() || surfacePending_ || windowTouched_ || ticks < windowWatchUntil_ ||
                      ticks < insetsWatchUntil_ || controllersDue_ || router_.OpenControllers() > 0;
    return owed || FrameDueNow(redraw_, scene.Animating(), wake, now) ? now : wake;
}

bool Backend::Step(Scene& scene, bool mayBlock) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (lastCounter_ == 0) lastCounter_ = SDL_GetPerformanceCounter();
    const double wake = NextWakeTime(scene);
    const bool busy = FrameDueNow(redraw_, scene.Animating(), wake, Clock::Time());
    bool sleptToStep = false;
    if (mayBlock && !busy) {
        const bool canWait = CanWaitForEvents();
        const bool waker = !canWait && waker_ && waker_->Ready();
        const int ms = IdleWaitMs(wake, Clock::Time(), canWait || waker);
        if (waker) {
            const int limit = WakerLimitMs();
            waker_->Wait(limit < 0 ? ms : ms < 0 ? limit : std::min(ms, limit));
        } else if (ms < 0 || (ms > 0 && canWait)) {
            SleepingReadsControllers(true);
            if (ms < 0)
                SDL_WaitEvent(nullptr);
            else
                SDL_WaitEventTimeout(nullptr, ms);
            SleepingReadsControllers(false);
        } else if (ms > 0) {
            SDL_Delay(static_cast<Uint32>(ms));
        }
        sleptToStep = ms > 0 && std::isfinite(wake);
    } else if (!mayBlock) {
        // A browser's loop slept to this step (or was woken before it) as NextFrameTime said.
        sleptToStep = !busy && std::isfinite(wake);
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger) is not allowed to skip an effect's steps; a sleep
    // to the next scheduled step is no stall, and cutting it short would wake the loop twice.
    const double elapsed = static_cast<double>(now - lastCounter_) / frequency;
    const double seconds = sleptToStep ? elapsed : std::min(elapsed, 1.0);
    lastCounter_ = now;
    if (!Frame(scene, seconds)) return false;
    const bool paced = background_ || FrameDueNow(false, scene.Animating(), NextWakeTime(scene), Clock::Time());
    if (mayBlock && !vsync_ && paced) {
        // Without vsync the loop paces itself near the display rate.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        const double rest = 1.0 / 60.0 - spent;
        if (rest > 0.0) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }
    return true;
}

int Backend::WakerLimitMs() const {
    if (!controllersOn_) return -1;
    return router_.OpenControllers() > 0 ? POLL_MS : static_cast<int>(DEVICE_SCAN_MS);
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
    // The file's close is checked too: a full disk shows only when the last bytes are flushed.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    const bool saved = file && IMG_SavePNG_RW(surface.get(), file, 0) == 0;
    const bool closed = file && SDL_RWclose(file) == 0;
    if (!saved || !closed) {
        Log::Warn("Could not write the screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace plat::sdl
