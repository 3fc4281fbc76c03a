#pragma once

#include <SDL.h>

#include <optional>

#include "platform/scene.h"
#include "platform/sdl/viewport.h"

namespace plat::sdl {

// How input coordinates reach the layout: window points to output pixels (they differ on
// high-DPI screens), then the viewport's scale and offset.
struct PointerSpace {
    Viewport view;
    float pixelsPerPointX = 1.0f;
    float pixelsPerPointY = 1.0f;
    int pixelWidth = 0;
    int pixelHeight = 0;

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
};

// Turns SDL events into the scene's pointer and key calls, each input once: emulated
// mouse events of real touches are dropped, and one finger at a time is the pointer.
class EventRouter {
public:
    BackendRequest Route(const SDL_Event& event, Scene& scene, const PointerSpace& space);

private:
    BackendRequest RouteKey(const SDL_KeyboardEvent& key, Scene& scene);
    BackendRequest RouteWindow(const SDL_WindowEvent& window, Scene& scene);
    std::optional<SDL_FingerID> finger_;
};

}  // namespace plat::sdl
