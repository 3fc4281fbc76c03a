#include "backend/sdl/game_window.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/sdl/window_manager.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/window_state.h"

namespace plat::sdl {
namespace {

void SetWindowState(WindowState state, const std::string& rendererName) {
    // The renderer's name is copied only when the state it belongs to is new.
    const WindowState& now = WindowState::Current();
    const auto geometry = [](const WindowState& s) {
        return std::tie(s.present, s.x, s.y, s.width, s.height, s.pixelWidth, s.pixelHeight, s.minWidth, s.minHeight,
                        s.fullscreen, s.maximised, s.display);
    };
    if (geometry(state) == geometry(now) && now.renderer == rendererName) return;
    state.renderer = rendererName;
    WindowState::Set(std::move(state));
}

}  // namespace

GameWindow::GameWindow(BackendOptions& options, std::function<void()> redrawAll)
    : options_(options), redrawAll_(std::move(redrawAll)) {}

bool GameWindow::Open(std::string& error) {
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
    PlaceFirst(x, y);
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
        error = std::string("Could not open a window: ") + SDL_GetError();
        return false;
    }
    if (minimum_.w > 0) SDL_SetWindowMinimumSize(window_.get(), minimum_.w, minimum_.h);
    return true;
}

void GameWindow::PlaceFirst(int& x, int& y) {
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

void GameWindow::Show() {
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
    redrawAll_();
}

void GameWindow::HoldMinimum() {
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

void GameWindow::SetSize(int w, int h) {
    // A script's first line may come before the first frame: the kept geometry goes first.
    ShowIfPending();
    SDL_SetWindowSize(window_.get(), w, h);
}

bool GameWindow::Fullscreen() const {
    return ownFullscreen_ || (window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0);
}

void GameWindow::SetFullscreen(bool on) {
    if (!window_) return;
    ShowIfPending();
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
    redrawAll_();
}

void GameWindow::Track(const std::string& rendererName) {
    WindowState state;
    if (!window_) {
        state.width = state.pixelWidth = options_.width;
        state.height = state.pixelHeight = options_.height;
        SetWindowState(std::move(state), rendererName);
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
    SetWindowState(std::move(state), rendererName);
}

}  // namespace plat::sdl
