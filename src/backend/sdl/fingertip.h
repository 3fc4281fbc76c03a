#pragma once

#include <SDL.h>

namespace plat::sdl {

// How wide a fingertip's target must be, in output pixels, on the screen the window is on:
// 44 CSS pixels in a browser, 48 density-independent pixels on a phone. 0 on a desktop, where
// a mouse points at what is drawn.
float FingertipPixels(SDL_Window* window);

}  // namespace plat::sdl
