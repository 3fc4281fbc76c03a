#pragma once

#include <optional>
#include <string>

namespace plat::sdl {

// The whole file through SDL's file calls, which also reach an Android package's assets.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace plat::sdl
