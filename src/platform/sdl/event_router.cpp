/*
 * Translates one SDL event at a time into calls on the scene and a request to the caller. Route
 * handles pointer and touch input itself and passes key and window events to RouteKey and
 * RouteWindow; positions go through PointerSpace first, so the scene gets them in its reference
 * coordinates. The one thing remembered between events is finger_, the touch that currently acts
 * as the pointer.
 */
#include "platform/sdl/event_router.h"

namespace plat::sdl {

// With 2 pixels per point, a mouse at x = 100 is at output pixel 200 before the viewport is
// undone.
Vec2 PointerSpace::FromWindowPoint(float x, float y) const {
    return view.ToReference({x * pixelsPerPointX, y * pixelsPerPointY});
}

// A touch at x = 0.5 on an output 1080 pixels wide lands on pixel 540; points play no part here.
Vec2 PointerSpace::FromNormalised(float x, float y) const {
    return view.ToReference({x * static_cast<float>(pixelWidth), y * static_cast<float>(pixelHeight)});
}

BackendRequest EventRouter::Route(const SDL_Event& event, Scene& scene, const PointerSpace& space) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return BackendRequest::Quit;
    // SDL sends both of these on one switch to the background, so the caller can get the same
    // request twice.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        return BackendRequest::EnterBackground;
    case SDL_APP_DIDENTERFOREGROUND:
        return BackendRequest::EnterForeground;
    // A reset loses what the textures held, or the textures themselves; on low memory the same
    // request gives their memory back.
    case SDL_APP_LOWMEMORY:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        return BackendRequest::ResetTextures;
    case SDL_WINDOWEVENT:
        return RouteWindow(event.window, scene);
    case SDL_DISPLAYEVENT:
        // Turning the phone end over end changes no size but moves a cut-out.
        return event.display.event == SDL_DISPLAYEVENT_ORIENTATION ? BackendRequest::Redraw : BackendRequest::None;
    case SDL_KEYDOWN:
        return RouteKey(event.key, scene);

    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return BackendRequest::None;
        scene.PointerMove(space.FromWindowPoint(static_cast<float>(event.motion.x),
                                                static_cast<float>(event.motion.y)));
        return BackendRequest::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return BackendRequest::None;
        const Vec2 p = space.FromWindowPoint(static_cast<float>(b.x), static_cast<float>(b.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) scene.PointerDown(p);
        else scene.PointerUp(p);
        return BackendRequest::None;
    }

    case SDL_FINGERDOWN:
        // While one finger is the pointer, further fingers are ignored from press to lift.
        if (finger_) return BackendRequest::None;
        finger_ = event.tfinger.fingerId;
        scene.PointerDown(space.FromNormalised(event.tfinger.x, event.tfinger.y), true);
        return BackendRequest::None;
    case SDL_FINGERMOTION:
        // An empty finger_ differs from every id, so a finger that was ignored when it went down
        // stays ignored after the first one lifts.
        if (finger_ != event.tfinger.fingerId) return BackendRequest::None;
        scene.PointerMove(space.FromNormalised(event.tfinger.x, event.tfinger.y), true);
        return BackendRequest::None;
    case SDL_FINGERUP:
        if (finger_ != event.tfinger.fingerId) return BackendRequest::None;
        finger_.reset();
        scene.PointerUp(space.FromNormalised(event.tfinger.x, event.tfinger.y), true);
        // A lifted finger hovers nothing: a tap is enter, click, exit.
        scene.PointerLeave();
        return BackendRequest::None;
    default:
        return BackendRequest::None;
    }
}

BackendRequest EventRouter::RouteKey(const SDL_KeyboardEvent& key, Scene& scene) {
    // A held key counts once; only the first press gets through.
    if (key.repeat) return BackendRequest::None;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    switch (key.keysym.sym) {
    case SDLK_F11:
        return BackendRequest::ToggleFullscreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Alt with Enter stops here, so the scene does not also take it as Return.
        if (alt) return BackendRequest::ToggleFullscreen;
        scene.KeyPress(Key::Return);
        break;
    case SDLK_ESCAPE: scene.KeyPress(Key::Escape); break;
    case SDLK_AC_BACK: scene.KeyPress(Key::Back); break;
    case SDLK_UP: scene.KeyPress(Key::Up); break;
    case SDLK_DOWN: scene.KeyPress(Key::Down); break;
    case SDLK_LEFT: scene.KeyPress(Key::Left); break;
    case SDLK_RIGHT: scene.KeyPress(Key::Right); break;
    default: break;
    }
    return BackendRequest::None;
}

BackendRequest EventRouter::RouteWindow(const SDL_WindowEvent& window, Scene& scene) {
    switch (window.event) {
    case SDL_WINDOWEVENT_LEAVE:
        scene.PointerLeave();
        return BackendRequest::None;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return BackendRequest::Minimised;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        return BackendRequest::Restored;
    // The size may be unchanged for an exposed window, but its contents need drawing again.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
        return BackendRequest::Redraw;
    default:
        return BackendRequest::None;
    }
}

}  // namespace plat::sdl
