/*
 * Reads a file in chunks of 16 KiB until a read returns nothing, and gives nullopt if it cannot be
 * opened.
 */
#include "platform/sdl/rw_file.h"

#include <SDL.h>

#include <array>

namespace plat::sdl {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string data;
    const Sint64 size = SDL_RWsize(rw);
    // The size is only a hint; SDL reports a negative one when it is unknown.
    if (size > 0) data.reserve(static_cast<std::size_t>(size));
    std::array<char, 16384> chunk{};
    for (;;) {
        const std::size_t n = SDL_RWread(rw, chunk.data(), 1, chunk.size());
        if (n == 0) break;
        data.append(chunk.data(), n);
    }
    SDL_RWclose(rw);
    return data;
}

}  // namespace plat::sdl
