#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "backend/sdl/backend_options.h"
#include "backend/sdl/sdl_handles.h"
#include "backend/sdl/window_placement.h"

namespace plat::sdl {

// The window of a run: where it first goes and how small it may become, its showing once the
// kept geometry is in place, fullscreen (by the window manager, or by the window itself where
// none runs) and the geometry kept between launches. Headless there is none, and a size is
// the offscreen output's.
class GameWindow {
public:
    // `options` are the run's, whose size the first window's placement settles; `redrawAll`
    // asks for the next frame in full, after a change the window made itself.
    GameWindow(BackendOptions& options, std::function<void()> redrawAll);

    // Opens the window, hidden where a kept geometry or fullscreen is put in place before the
    // player sees it. False with a one-line error.
    bool Open(std::string& error);
    SDL_Window* Get() const { return window_.get(); }
    void Close() { window_.reset(); }

    // Shown at the first frame, once the app has opened the store that keeps its geometry.
    bool ShowPending() const { return pendingShow_; }
    void ShowIfPending() {
        if (pendingShow_) Show();
    }

    // A script's window changes.
    void SetSize(int w, int h);
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    // Without a window manager, a window shrunk below its minimum from outside grows back.
    void HoldMinimum();

    // The window as the dump shows it and the store keeps it, drawn by `rendererName`.
    void Track(const std::string& rendererName);

private:
    // Where the first window goes and how small it may become (window_placement.h).
    void PlaceFirst(int& x, int& y);
    void Show();

    BackendOptions& options_;
    std::function<void()> redrawAll_;
    WindowPtr window_;
    bool pendingShow_ = false;
    WindowSize minimum_;
    KeptWindow kept_;
    bool ownFullscreen_ = false;  // covering the display where no window manager runs
    SDL_Rect windowed_{};         // where such a window goes back to
};

}  // namespace plat::sdl
