#pragma once

#include <optional>
#include <string>

struct SDL_RWops;

namespace plat::sdl {

// Opens a packaged file through SDL's file calls, which also reach an Android package's
// assets; null for anything that is not a readable regular file (a folder would "open").
SDL_RWops* OpenFile(const std::string& path);

// The whole file, or nothing when it cannot be opened or is beyond any resource's size.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace plat::sdl
