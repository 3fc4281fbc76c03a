/*
 * Hands a copied text to the desktop's clipboard manager, so that it outlives the program.
 * X11HandOverClipboard resolves the Xlib calls at run time, names the wanted formats in a property
 * on SDL's own window, asks the manager to convert that list, then pumps SDL's events until the
 * answer comes or time runs out. It blocks its caller meanwhile, and SDL's video must still be
 * running, since SDL owns the display connection, the window and the text being served. Builds
 * without X11 get a stub that returns false.
 */
#include "backend/sdl/clipboard_handover.h"

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <SDL_syswm.h>
#endif

namespace plat::sdl {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The few Xlib calls the handover needs, from the Xlib SDL has loaded; the game links none.
struct Xlib {
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetSelectionOwner = Window (*)(Display*, Atom);
    using ConvertSelection = int (*)(Display*, Atom, Atom, Atom, Window, Time);
    using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    using Flush = int (*)(Display*);

    // A missing library or symbol leaves null pointers, which Ready reports; nothing may be called
    // before that check.
    explicit Xlib(void* library) : handle(library) {
        if (!handle) return;
        intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(handle, "XInternAtom"));
        owner = reinterpret_cast<GetSelectionOwner>(SDL_LoadFunction(handle, "XGetSelectionOwner"));
        convert = reinterpret_cast<ConvertSelection>(SDL_LoadFunction(handle, "XConvertSelection"));
        change = reinterpret_cast<ChangeProperty>(SDL_LoadFunction(handle, "XChangeProperty"));
        flush = reinterpret_cast<Flush>(SDL_LoadFunction(handle, "XFlush"));
    }
    // Loading counts references, so this gives back only the one taken here and leaves SDL's own
    // in place.
    ~Xlib() {
        if (handle) SDL_UnloadObject(handle);
    }
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
    bool Ready() const { return intern && owner && convert && change && flush; }

    void* handle = nullptr;
    InternAtom intern = nullptr;
    GetSelectionOwner owner = nullptr;
    ConvertSelection convert = nullptr;
    ChangeProperty change = nullptr;
    Flush flush = nullptr;
};

}  // namespace

bool X11HandOverClipboard(SDL_Window* window, Uint32 timeoutMs) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    const Xlib x(SDL_LoadObject("libX11.so.6"));
    if (!x.Ready()) return false;
    Display* display = info.info.x11.display;
    const Atom manager = x.intern(display, "CLIPBOARD_MANAGER", False);
    const Atom clipboard = x.intern(display, "CLIPBOARD", False);
    // None as owner means no manager runs, or nobody holds a clipboard to save.
    if (x.owner(display, manager) == None || x.owner(display, clipboard) == None) return false;
    // The targets to keep: the text as SDL offers it.
    const Atom save = x.intern(display, "SAVE_TARGETS", False);
    const Atom property = x.intern(display, "ZORBATIN_SAVE_TARGETS", False);
    const Atom targets[] = {x.intern(display, "UTF8_STRING", False),
                            x.intern(display, "text/plain;charset=utf-8", False)};
    const Window requestor = info.info.x11.window;
    // The list must be in place before the conversion request that points to it. Format 32 means
    // an array of C longs to Xlib, which is what Atom is, even where a long has 64 bits.
    x.change(display, requestor, property, XA_ATOM, 32, PropModeReplace,
             reinterpret_cast<const unsigned char*>(targets), static_cast<int>(SDL_arraysize(targets)));
    x.convert(display, manager, save, property, requestor, CurrentTime);
    x.flush(display);
    // SDL answers the manager's requests for the text as it pumps; the manager's answer to
    // this request ends the wait.
    const Uint8 before = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const Uint64 until = SDL_GetTicks64() + timeoutMs;
    bool kept = false;
    // With a timeout of 0 the request is still sent, but the loop is skipped and the result is
    // false.
    while (!kept && SDL_GetTicks64() < until) {
        SDL_PumpEvents();
        SDL_Event events[16];
        // Only window-system events are taken out; input and the rest stay queued for the normal
        // event loop.
        const int n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT);
        for (int i = 0; i < n; ++i) {
            const XEvent& e = events[i].syswm.msg->msg.x11.event;
            if (e.type == SelectionNotify && e.xselection.selection == manager && e.xselection.requestor == requestor)
                kept = e.xselection.property != None;
        }
        if (n <= 0) SDL_Delay(5);
    }
    SDL_EventState(SDL_SYSWMEVENT, before);
    return kept;
}

#else

bool X11HandOverClipboard(SDL_Window*, Uint32) { return false; }

#endif

}  // namespace plat::sdl
