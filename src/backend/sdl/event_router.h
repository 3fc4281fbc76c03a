#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "backend/sdl/sdl_handles.h"
#include "backend/sdl/viewport.h"
#include "engine/scene.h"

namespace plat::sdl {

// How input coordinates reach the layout: window points to output pixels (they differ on
// high-DPI screens), then the viewport's scale and offset.
struct PointerSpace {
    Viewport view;
    float pixelsPerPointX = 1.0f;
    float pixelsPerPointY = 1.0f;
    int pixelWidth = 0;
    int pixelHeight = 0;
    float fingertipPixels = 0.0f;  // the smallest touch target, in output pixels

    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;  // finger events, 0..1 over the window
};

// What an event asks of the backend itself, beyond what it told the scene.
enum class BackendRequest {
    None,
    Quit,
    Redraw,
    EnterBackground,
    EnterForeground,
    ResetTextures,
    ToggleFullscreen,
    Minimised,
    Restored,
    AudioLost,  // the open output device went away
};

// Turns SDL events into the scene's pointer and key calls, each input once: emulated
// mouse events of real touches are dropped, and one finger at a time is the pointer.
// Game controllers come and go at any time; their buttons reach the scene's pad input.
class EventRouter {
public:
    BackendRequest Route(const SDL_Event& event, Scene& scene, const PointerSpace& space);
    // Before SDL shuts down.
    void CloseControllers() { controllers_.clear(); }
    std::size_t OpenControllers() const { return controllers_.size(); }

private:
    BackendRequest RouteKey(const SDL_KeyboardEvent& key, Scene& scene);
    BackendRequest RouteWindow(const SDL_WindowEvent& window, Scene& scene);
    void RouteController(const SDL_Event& event, Scene& scene);
    std::optional<SDL_FingerID> finger_;
    std::map<SDL_JoystickID, ControllerPtr> controllers_;
    float stickX_ = 0.0f;
    float stickY_ = 0.0f;
};

}  // namespace plat::sdl
