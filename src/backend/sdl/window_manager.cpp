/*
 * Looks on the X root window for the property by which a window manager announces itself, calling
 * Xlib through pointers looked up at run time. The answer has three states: nothing when the
 * question could not be asked, false when no such property was read, true when it was.
 */
#include "backend/sdl/window_manager.h"

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <SDL_syswm.h>
#endif

namespace plat::sdl {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && defined(SDL_VIDEO_DRIVER_X11)

std::optional<bool> X11WindowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    // SDL has loaded Xlib for its X11 driver; the game asks it three things and links nothing.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return std::nullopt;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
    std::optional<bool> runs;
    if (intern && get && release) {
        Display* display = info.info.x11.display;
        // True asks only for an existing atom: None means nobody on this display has named it, and
        // runs stays false.
        const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        runs = false;
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            if (get(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                    &data) == Success &&
                data) {
                // A property of another type comes back with a count of 0, so data alone proves
                // nothing.
                runs = count == 1;
                release(data);
            }
        }
    }
    SDL_UnloadObject(xlib);
    return runs;
}

#else

std::optional<bool> X11WindowManagerRuns(SDL_Window*) { return std::nullopt; }

#endif

}  // namespace plat::sdl
