/*
 * Turns SDL events into calls on the scene, and into a BackendRequest for what the backend must do
 * itself, such as quitting, redrawing or dropping textures. Route is the way in: it handles
 * pointer, touch, text and application events and passes keys, controllers and window events to
 * its helpers. PointerSpace converts mouse and finger positions to the scene's reference
 * coordinates on the way. Between events the router remembers the finger being followed, the open
 * controllers and the last stick position, so events must reach the same router in the order they
 * came.
 */
#include "backend/sdl/event_router.h"

namespace plat::sdl {

// Mouse positions come in window points, the view works in pixels: at 2 pixels per point, (100,
// 50) becomes pixel (200, 100) before the view maps it.
Vec2 PointerSpace::FromWindowPoint(float x, float y) const {
    return view.ToReference({x * pixelsPerPointX, y * pixelsPerPointY});
}

// Finger positions come as fractions of the window, so no point density is involved: 0.5 across
// 1080 pixels is pixel 540.
Vec2 PointerSpace::FromNormalised(float x, float y) const {
    return view.ToReference({x * static_cast<float>(pixelWidth), y * static_cast<float>(pixelHeight)});
}

BackendRequest EventRouter::Route(const SDL_Event& event, Scene& scene, const PointerSpace& space) {
    // Set before the event is passed on, so a press goes in with the current view's reach. A
    // fingertip of 96 pixels at scale 2 reaches 48 reference units; a view with no scale yet gives
    // 0 instead of a division by zero.
    scene.SetTouchReach(space.view.scale > 0.0f ? space.fingertipPixels / space.view.scale : 0.0f);
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return BackendRequest::Quit;
        // SDL sends both of these on one trip to the background, so the caller can get the same
        // request twice and must bear it.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            return BackendRequest::EnterBackground;
        case SDL_APP_DIDENTERFOREGROUND:
            return BackendRequest::EnterForeground;
        // A reset costs textures their contents or the textures themselves; low memory is answered
        // with the same request.
        case SDL_APP_LOWMEMORY:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return BackendRequest::ResetTextures;
        case SDL_WINDOWEVENT:
            return RouteWindow(event.window, scene);
        // A removed microphone does not matter. Which output device went is not compared here, so
        // the request is made for any of them.
        case SDL_AUDIODEVICEREMOVED:
            return event.adevice.iscapture ? BackendRequest::None : BackendRequest::AudioLost;
        case SDL_DISPLAYEVENT:
            // Turning the phone end over end changes no size but moves a cut-out; a display
            // plugged in or out may carry the window to another density.
            return event.display.event == SDL_DISPLAYEVENT_NONE ? BackendRequest::None : BackendRequest::Redraw;
        case SDL_KEYDOWN:
            return RouteKey(event.key, scene);
        case SDL_TEXTINPUT:
            scene.TextInput(event.text.text);
            return BackendRequest::Redraw;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            RouteController(event, scene);
            return BackendRequest::None;

        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. They are dropped here and
            // for the buttons below, or one tap would reach the scene twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return BackendRequest::None;
            scene.PointerMove(
                space.FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return BackendRequest::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return BackendRequest::None;
            const Vec2 p = space.FromWindowPoint(static_cast<float>(b.x), static_cast<float>(b.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                scene.PointerDown(p);
            else
                scene.PointerUp(p);
            return BackendRequest::None;
        }

        case SDL_FINGERDOWN:
            // One finger acts as the pointer, the first one down; others are ignored until it
            // lifts.
            if (finger_) return BackendRequest::None;
            finger_ = event.tfinger.fingerId;
            scene.PointerDown(space.FromNormalised(event.tfinger.x, event.tfinger.y), true);
            return BackendRequest::None;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so once the followed finger has lifted, a second one
            // still on the glass moves nothing: it must be put down again to lead.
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

// Only key presses come here, no releases. Keys meant for the scene still return None; a request
// comes back only for fullscreen and quitting.
BackendRequest EventRouter::RouteKey(const SDL_KeyboardEvent& key, Scene& scene) {
    const SDL_Keycode sym = key.keysym.sym;
    // Held moves repeat at the system's rate; a held Return, Space or Escape fires once.
    const bool moves = sym == SDLK_UP || sym == SDLK_DOWN || sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_TAB ||
                       sym == SDLK_BACKSPACE;
    // Checked before the switch, so F11, Alt+Return and Ctrl+Q also act once per press: a held F11
    // does not flip the window back and forth.
    if (key.repeat && !moves) return BackendRequest::None;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    switch (sym) {
        case SDLK_F11:
            return BackendRequest::ToggleFullscreen;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Taken before the scene sees it, so the shortcut does not also confirm something
            // there.
            if (alt) return BackendRequest::ToggleFullscreen;
            scene.KeyPress(sym == SDLK_RETURN ? Key::Return : Key::Enter);
            break;
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
        case SDLK_q:
            // Leaves as the window's close button does; a phone keeps its back-key rule.
            if ((key.keysym.mod & KMOD_CTRL) != 0) return BackendRequest::Quit;
            // A plain q presses nothing here; typed text reaches the scene through SDL_TEXTINPUT.
            break;
#endif
        case SDLK_ESCAPE:
            scene.KeyPress(Key::Escape);
            break;
        // The Android back button, passed on as its own key so that the scene can tell it from
        // Escape.
        case SDLK_AC_BACK:
            scene.KeyPress(Key::Back);
            break;
        case SDLK_UP:
            scene.KeyPress(Key::Up);
            break;
        case SDLK_DOWN:
            scene.KeyPress(Key::Down);
            break;
        case SDLK_LEFT:
            scene.KeyPress(Key::Left);
            break;
        case SDLK_RIGHT:
            scene.KeyPress(Key::Right);
            break;
        case SDLK_TAB:
            scene.KeyPress((key.keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab);
            break;
        case SDLK_SPACE:
            scene.KeyPress(Key::Space);
            break;
        case SDLK_BACKSPACE:
            scene.KeyPress(Key::Backspace);
            break;
        case SDLK_HOME:
            scene.KeyPress(Key::Home);
            break;
        case SDLK_END:
            scene.KeyPress(Key::End);
            break;
        default:
            break;
    }
    return BackendRequest::None;
}

// All controllers feed the scene's one PadInput, and share one remembered stick position.
void EventRouter::RouteController(const SDL_Event& event, Scene& scene) {
    PadInput& pad = scene.Pad();
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is the instance
            // id. The map is therefore keyed by instance id, or the removal below could not find
            // its entry. A controller that fails to open is not stored.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].reset(c);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Pulled out mid-press: nothing stays held.
            controllers_.erase(event.cdevice.which);
            // Releases everything, including what another connected controller holds, since the
            // pad does not tell them apart.
            pad.ReleaseAll();
            // Without this, the next event for one axis would be sent along with the lost
            // controller's value for the other.
            stickX_ = stickY_ = 0.0f;
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            std::optional<PadButton> button;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    button = PadButton::Up;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    button = PadButton::Down;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    button = PadButton::Left;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    button = PadButton::Right;
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    button = PadButton::A;
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    button = PadButton::B;
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                    button = PadButton::Start;
                    break;
                default:
                    // Unmapped buttons leave here, so button holds a value when it is read below.
                    return;
            }
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                pad.Press(scene, *button);
            else
                pad.Release(*button);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767: full right gives exactly 1, full left about
            // -1.00003, a hair past -1.
            const float v = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickX_ = v;
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickY_ = v;
            else
                return;
            // Each event carries one axis, but the pad wants both: with x at 0.8, a y event of 0.3
            // sends (0.8, 0.3). Triggers and the right stick have returned already.
            pad.Stick(scene, stickX_, stickY_);
            return;
        }
        default:
            return;
    }
}

BackendRequest EventRouter::RouteWindow(const SDL_WindowEvent& window, Scene& scene) {
    switch (window.event) {
        case SDL_WINDOWEVENT_LEAVE:
            // No motion arrives once the mouse is outside, so without this the last hover would
            // stay.
            scene.PointerLeave();
            return BackendRequest::None;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return BackendRequest::Minimised;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            return BackendRequest::Restored;
        // SDL sends this for resizes by the program as well as by the user, so
        // SDL_WINDOWEVENT_RESIZED needs no case of its own.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return BackendRequest::Redraw;
        default:
            return BackendRequest::None;
    }
}

}  // namespace plat::sdl
