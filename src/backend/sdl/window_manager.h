#pragma once

#include <SDL.h>

#include <optional>

namespace plat::sdl {

// Whether a window manager runs on the X display of this window (one that follows the desktop
// conventions names itself on the root window). Nothing off X11, where the system always
// places windows. Without one, SDL's fullscreen request reaches nobody and changes nothing.
std::optional<bool> X11WindowManagerRuns(SDL_Window* window);

}  // namespace plat::sdl
