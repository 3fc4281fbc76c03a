#pragma once

#include <SDL.h>

#include <string>

#include "backend/sdl/sdl_handles.h"

namespace plat::sdl {

// Reads and writes the game's pictures. On desktop Linux without SDL_image, so it and the JPEG,
// TIFF and WebP libraries it is linked with are not loaded at every start for pictures that
// are all PNG: the game's own kind through ReadPlainPng (png_plain.h), any other and every
// screenshot through libpng, which the font renderer loads anyway. Elsewhere through SDL_image.

// The picture in `rw` (closed here) as 8-bit RGB or RGBA pixels, or nothing with a reason in
// `error`.
SurfacePtr LoadPng(SDL_RWops* rw, std::string& error);

// Writes `surface` to `rw` (left open) as SDL_image's IMG_SavePNG_RW does, byte for byte.
bool SavePng(SDL_Surface* surface, SDL_RWops* rw, std::string& error);

}  // namespace plat::sdl
