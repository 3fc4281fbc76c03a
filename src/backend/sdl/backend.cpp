#include "backend/sdl/backend.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "backend/sdl/android_intents.h"
#include "backend/sdl/clipboard_handover.h"
#include "backend/sdl/fingertip.h"
#include "backend/sdl/rw_file.h"
#include "engine/app_control.h"
#include "sys/browser.h"
#include "sys/clipboard.h"
#include "sys/clock.h"
#include "sys/log.h"
#include "sys/resources.h"
#include "sys/sound.h"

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

Backend::Backend(BackendOptions options)
    : options_(std::move(options)),
      window_(options_, [this] { RedrawAll(); }),
      output_(
          options_, [this] { RedrawAll(); }, [this](Uint64 ms) { WakeAt(ms); }) {}

Backend::~Backend() {
    if (wakeTimer_ != 0) SDL_RemoveTimer(wakeTimer_);
    AppControl::SetMover(nullptr);
    // A text the game copied would go with it: a clipboard manager, where one runs, keeps it.
    if (window_.Get() && copied_) {
        const bool kept = X11HandOverClipboard(window_.Get(), CLIPBOARD_HANDOVER_MS);
        Log::Write(kept ? "The clipboard manager keeps the copied text" : "No clipboard manager took the copied text");
    }
#if !defined(__EMSCRIPTEN__)
    if (!options_.headless) Clipboard::SetWriter({});  // it wrote through this backend
#endif
    Sound::SetPlayer(nullptr);
    Sound::SetSuspended(false);
    audio_.reset();
    output_.DropTextures();
    router_.CloseControllers();
    waker_.reset();
    output_.Close();
    window_.Close();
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
    // Headless runs are silent unless a test names an audio driver (SDL's disk writer).
    if (!options_.headless || SDL_getenv("SDL_AUDIODRIVER")) {
        AudioPlayer::Options audio;
        if (options_.headless) audio.hold = AudioPlayer::Hold::Always;
        audio_ = std::make_unique<AudioPlayer>(options_.audio.value_or(audio));
        Sound::SetPlayer(audio_.get());
    }
    if (options_.headless) return true;

    if (!window_.Open(error_)) {
        noDisplay_ = true;
        return false;
    }
    if (!output_.Create(window_.Get(), error_)) return false;
    WatchInsets();
    return true;
}

void Backend::SetWindowSize(int w, int h) {
    if (!window_.Get()) {
        options_.width = w;
        options_.height = h;
        RedrawAll();
        window_.Track(output_.RendererName());
        return;
    }
    window_.SetSize(w, h);
    windowTouched_ = true;
}

void Backend::SetFullscreen(bool on) { window_.SetFullscreen(on); }
bool Backend::Fullscreen() const { return window_.Fullscreen(); }

bool Backend::SaveScreenshot(Scene& scene, const std::string& path) {
    TellScreen(scene);
    return output_.SaveScreenshot(scene, path, insets_);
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

void Backend::RetryMissingImages() {
    output_.RetryMissingImages();
    RedrawAll();
}

void Backend::RedrawAll() {
    redraw_ = true;
    windowTouched_ = true;
    output_.Invalidate();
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
    PixelSize out = output_.Size();
    if (window_.Get()) SDL_GetWindowSizeInPixels(window_.Get(), &out.w, &out.h);
    const int w = out.w - std::max(insets_.left, 0) - std::max(insets_.right, 0);
    const int h = out.h - std::max(insets_.top, 0) - std::max(insets_.bottom, 0);
    if (w > 0 && h > 0)
        scene.SetScreen(w, h);
    else
        scene.SetScreen(out.w, out.h);
}

PointerSpace Backend::Space(const Scene& scene) const {
    PointerSpace space;
    // Pointer positions map onto the frame on screen, which a new size replaces only at the
    // frame's paint.
    const PixelSize painted = output_.Painted();
    const PixelSize drawn = painted.w > 0 && painted.h > 0 ? painted : output_.Size();
    space.pixelWidth = drawn.w;
    space.pixelHeight = drawn.h;
    space.view =
        Viewport::Fit(space.pixelWidth, space.pixelHeight, scene.ReferenceWidth(), scene.ReferenceHeight(), insets_);
    space.fingertipPixels = FingertipPixels(window_.Get());
    if (SDL_Window* window = window_.Get()) {
        int pw = 0;
        int ph = 0;
        SDL_GetWindowSize(window, &pw, &ph);
        int pixelW = 0;
        int pixelH = 0;
        SDL_GetWindowSizeInPixels(window, &pixelW, &pixelH);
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
                output_.SurfaceGone();
                window_.HoldMinimum();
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
            output_.DropTextures();
            ++textureResets_;
            RedrawAll();
            break;
        case BackendRequest::ToggleFullscreen:
            window_.SetFullscreen(!window_.Fullscreen());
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
    window_.ShowIfPending();
    // After the first frame is on screen (a page shows it a task after drawing it), or a
    // second into a window that shows nothing yet.
    if (controllersDue_ && (output_.Paints() > 0 || framesRun_ > 60)) StartControllers();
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
    const bool watching = now < windowWatchUntil_ || output_.SurfacePending();
#ifdef __EMSCRIPTEN__
    // The page sets its canvas's size, which SDL need not report: it is compared every frame.
    output_.Settle();
#else
    if (watching) output_.Settle();
#endif
    if (watching) window_.Track(output_.RendererName());
    if (now < insetsWatchUntil_) RefreshInsets();
    TellScreen(scene);
    scene.Tick(seconds);
    // A field that edits text turns the system's text input on: a phone shows its keyboard,
    // again each time the field asks.
    if (scene.WantsText() != textInput_ || (textInput_ && scene.TextAsks() != textAsks_)) {
        textInput_ = scene.WantsText();
        textAsks_ = scene.TextAsks();
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (audio_) audio_->Update();
    const bool changed = scene.ConsumeDirty();
    // A surface still to come is drawn in full once it is there.
    if (output_.SurfacePending())
        redraw_ = false;
    else if ((changed || redraw_ || output_.Unshown()) && !background_ && !minimised_ && output_.Ready()) {
        output_.Paint(scene, insets_);
        // A screen of no text cannot be played; main says why.
        if (output_.FontUnusable()) quit_ = true;
        redraw_ = false;
    }
    return true;
}

void Backend::MoveToBackground() {
#ifdef __ANDROID__
    std::string why;
    if (!MoveTaskToBack(why)) Log::Write("Could not move the game behind the launcher: " + why);
#else
    // A desktop's way of putting a window behind the others, still running.
    if (SDL_Window* window = window_.Get()) SDL_MinimizeWindow(window);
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
    const bool owed = output_.Unshown() || output_.SurfacePending() || windowTouched_ || ticks < windowWatchUntil_ ||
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
    if (mayBlock && !output_.Vsync() && paced) {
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

}  // namespace plat::sdl
