#pragma once

#include <SDL.h>

#include <vector>

#include "backend/sdl/sdl_handles.h"

namespace plat::sdl {

// The game's own kind of PNG, read fast: 8-bit RGBA or RGB, not interlaced, no transparency
// chunk. Its data is inflated by libdeflate, an order of magnitude faster than zlib on the
// pictures' long runs of transparent pixels, and unfiltered here. Null for any other file, and
// for one that is cut or damaged (a chunk's CRC, the data's Adler-32, its size): libpng then
// reads it, or says what is wrong with it.
SurfacePtr ReadPlainPng(const std::vector<Uint8>& file);

}  // namespace plat::sdl
