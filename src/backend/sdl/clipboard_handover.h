#pragma once

#include <SDL.h>

namespace plat::sdl {

// On X11 a copied text lives in the program that copied it and goes with it. Where a
// clipboard manager runs, this asks it to keep the clipboard (the freedesktop.org clipboard
// manager convention: a SAVE_TARGETS conversion of CLIPBOARD_MANAGER) and serves its requests
// until it says it has the text, for at most `timeoutMs`. True when the manager took it;
// false where none runs, off X11, or when it did not answer in time.
bool X11HandOverClipboard(SDL_Window* window, Uint32 timeoutMs);

}  // namespace plat::sdl
