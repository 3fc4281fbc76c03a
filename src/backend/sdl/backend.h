#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/audio_player.h"
#include "backend/sdl/backend_options.h"
#include "backend/sdl/event_router.h"
#include "backend/sdl/event_waker.h"
#include "backend/sdl/game_window.h"
#include "backend/sdl/output.h"
#include "backend/sdl/safe_area.h"
#include "engine/scene.h"

namespace plat::sdl {

// How long the idle loop sleeps, in milliseconds: until the next scheduled step, rounded up so
// it is due on waking; -1 (wait for input alone) when nothing is scheduled and the loop can
// really wait. Where it can only poll, a short bounded delay keeps the CPU asleep between
// checks while still answering a touch quickly.
int IdleWaitMs(double nextWakeTime, double now, bool canWaitForEvents);

// Whether the loop runs its next frame at once rather than sleeping to the next scheduled
// step: a repaint is owed, or a sequence steps within a frame. A sequence's own wait (the end
// screen's pause) is slept through like any scheduled step; a running sequence that names no
// time is stepped every frame.
bool FrameDueNow(bool redraw, bool animating, double nextWakeTime, double now);

// The SDL side of a run: the loop with its events, controllers and the app's life cycle
// (background, foreground, render device resets), over the window (game_window.h) and what
// draws on it (output.h).
class Backend {
public:
    explicit Backend(BackendOptions options);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // False with a one-line Error(); NoDisplay() tells that no display was found.
    bool Init();
    const std::string& Error() const { return error_; }
    bool NoDisplay() const { return noDisplay_; }

    // One pass of the loop: pending events, the scene's frame of `seconds`, then a paint when
    // something changed and the app is in front. False once the app should end.
    bool Frame(Scene& scene, double seconds);
    // One turn of the windowed loop with real time. With mayBlock it sleeps while nothing
    // moves and paces itself without vsync; a browser, which drives the frames itself, passes
    // false and runs the next turn when NextFrameTime says. False once the app should end.
    bool Step(Scene& scene, bool mayBlock);
    // When a loop that does not sleep by itself (a browser's) runs its next Step, in clock
    // time: now while a frame is owed (a repaint, a frame not yet shown, a window settling, a
    // running sequence, an open game controller to read), else the next scheduled step or the
    // sound device's release; infinity when only input can change anything.
    double NextFrameTime(const Scene& scene) const;
    // The windowed loop at the display rate; sleeps while nothing moves.
    void Run(Scene& scene);
    // Whether SDL itself can sleep until an event (not on Android, the web or the dummy
    // driver); elsewhere but the web the loop sleeps on its own waker instead.
    static bool CanWaitForEvents();
    static constexpr Uint64 SURFACE_EVERY_MS = Output::SURFACE_EVERY_MS;
    // The longest a closing game waits for a clipboard manager to take its copied text.
    static constexpr Uint32 CLIPBOARD_HANDOVER_MS = 1000;
    // After an event or a window request of ours, the window's size, surface and state are
    // read every frame for this long; later frames ask the window nothing.
    static constexpr Uint64 WINDOW_WATCH_MS = 1000;

#ifdef __EMSCRIPTEN__
    // While held, frames are drawn on the canvas's surface but not put on the canvas; the next
    // frame shows all of it. A page's first frame is drawn in one task and shown in the next.
    void HoldShow(bool hold) { output_.HoldShow(hold); }
#endif

    // The window's last drawn frame as ARGB pixels (tests compare frames across a device reset).
    bool ReadFrame(std::vector<std::uint32_t>& pixels) const { return output_.ReadFrame(pixels); }
    // Draws the scene as it stands into a PNG at the output size.
    bool SaveScreenshot(Scene& scene, const std::string& path);

    // A script's window changes. Headless, a size is the offscreen output's and fullscreen
    // changes nothing.
    void SetWindowSize(int w, int h);
    void SetFullscreen(bool on);
    bool Fullscreen() const;

    // Pictures that were missing are looked for again (they arrive after the first frame on
    // the web) and the next frame is drawn in full.
    void RetryMissingImages();
    // The same one picture at a time, so a page can decode them in tasks of their own first:
    // the pictures that were missing, and one of them loaded now (RetryMissingImages then
    // draws them).
    std::vector<std::string> MissingImages() const { return output_.MissingImages(); }
    void RetryImage(const std::string& name) { output_.RetryImage(name); }
    // Some pictures come after the first frame: one missing until then is reported only if it
    // is still missing when looked for again.
    void AwaitLateImages() { output_.AwaitLateImages(); }

    // Called before the app may be killed in the background: store everything.
    void SetOnBackground(std::function<void()> hook) { onBackground_ = std::move(hook); }

    bool InBackground() const { return background_; }
    bool QuitRequested() const { return quit_; }
    // The game's font and every stand-in failed: a screen without text, which ends the game.
    bool FontUnusable() const { return output_.FontUnusable(); }
    std::uint64_t Paints() const { return output_.Paints(); }
    std::uint64_t TextureResets() const { return textureResets_; }
    // What draws the window ("software (window surface)", "opengl", ...); empty headless.
    bool OnWindowSurface() const { return output_.OnWindowSurface(); }
    // The window has a new size whose surface comes later: the frame on screen is an older one.
    bool SurfacePending() const { return output_.SurfacePending(); }
    const ScenePainter& Painter() const { return output_.Painter(); }
    std::size_t OpenControllers() const { return router_.OpenControllers(); }
    using Size = PixelSize;
    // In pixels, which differ from window points on high-DPI screens.
    Size OutputSize() const { return output_.Size(); }
    int OutputWidth() const { return OutputSize().w; }
    int OutputHeight() const { return OutputSize().h; }
    bool Headless() const { return options_.headless; }
    // A headless run with an audio driver named in SDL_AUDIODRIVER records what it plays: from
    // the frame that first opened its device its frames keep to real time, so each sound lands
    // at its frame's moment of the recording. Before that, or with no device to be had, nothing
    // is recorded and frames run as fast as they go.
    bool PacedInRealTime() const { return options_.headless && audio_ != nullptr && audio_->Stats().opens > 0; }
    SDL_Window* Window() const { return window_.Get(); }
    // The display's insets in output pixels that the layout keeps clear of.
    const SafeInsets& Insets() const { return insets_; }
    // The scene's next scheduled step in clock time, or sooner when the sound device is due to
    // be let go: how long an idle loop may sleep.
    double NextWakeTime(const Scene& scene) const;
    // The sound player, null where the run is silent.
    const AudioPlayer* Audio() const { return audio_.get(); }

private:
    // The frame itself; Frame times it.
    bool FrameWork(Scene& scene, double seconds);
    void Handle(const SDL_Event& event, Scene& scene);
    // The back key on a root page: the app goes on behind the others.
    void MoveToBackground();
    void StartControllers();
    // Game controllers: read at the frame's start (see StartControllers), and by SDL itself
    // only around the idle loop's waits.
    void ReadControllers(Uint64 now);
    void SleepingReadsControllers(bool on);
    // How often a frame looks for a new pad while none is open.
    static constexpr Uint64 DEVICE_SCAN_MS = 250;
    // How long the waker may sleep (-1: until an event): an open pad that SDL reads itself
    // needs reading, and a pad plugged in is looked for as often as a frame looks.
    int WakerLimitMs() const;
    // A frame runs in `ms` even if no input comes (once; later calls wait for it).
    void WakeAt(Uint64 ms);
    static Uint32 WakeEvent();
    void RedrawAll();
    PointerSpace Space(const Scene& scene) const;
    void TellScreen(Scene& scene) const;
    // Reads the display's insets again; a change repaints.
    void RefreshInsets();
    // Reads them now and every frame for a while: the system may lay the window out again a
    // little after the event that announced the change.
    void WatchInsets();
    static constexpr Uint64 INSETS_WATCH_MS = 1000;

    BackendOptions options_;
    std::string error_;
    bool noDisplay_ = false;
    bool sdlStarted_ = false;
    bool controllersDue_ = false;
    bool controllersOn_ = false;  // the subsystem is up, and SDL leaves reading pads to the frame
    std::uint64_t framesRun_ = 0;
    bool ttfStarted_ = false;
    SDL_TimerID wakeTimer_ = 0;
    bool copied_ = false;  // the game put a text on the system clipboard in this run
    std::uint64_t lastCounter_ = 0;
    GameWindow window_;
    Output output_;
    EventRouter router_;
    std::unique_ptr<EventWaker> waker_;  // where SDL cannot wait for events itself
    std::unique_ptr<AudioPlayer> audio_;
    std::function<void()> onBackground_;
    bool background_ = false;
    bool minimised_ = false;
    bool textInput_ = true;  // SDL starts with it on; the first frame turns it off
    std::uint64_t textAsks_ = 0;
    bool redraw_ = true;
    bool quit_ = false;
    bool windowTouched_ = true;  // an event or a request of ours since the last frame
    std::uint64_t textureResets_ = 0;
    SafeInsets insets_;
    Uint64 insetsWatchUntil_ = 0;
    Uint64 windowWatchUntil_ = 0;
    Uint64 nextDeviceScan_ = 0;
};

}  // namespace plat::sdl
