#include "backend/sdl/rw_file.h"

#include <SDL.h>
#include <sys/stat.h>

#include <array>
#include <string>

#include "sys/resources.h"

namespace plat::sdl {
namespace {
// Far above any asset; a reader that trusted a folder's or a device's size would try 2^63.
constexpr std::size_t MAX_RESOURCE_BYTES = Resources::MAX_BYTES;
}  // namespace

SDL_RWops* OpenFile(const std::string& path) {
    // Android's packaged assets are no files of the file system: only SDL can tell.
    struct stat info {};
    const bool onDisk = ::stat(path.c_str(), &info) == 0;
#ifdef __ANDROID__
    if (onDisk && !S_ISREG(info.st_mode)) return nullptr;
#else
    if (!onDisk || !S_ISREG(info.st_mode)) return nullptr;
#endif
    return SDL_RWFromFile(path.c_str(), "rb");
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    SDL_RWops* rw = OpenFile(path);
    if (!rw) return std::nullopt;
    std::string data;
    // Room for the whole file at once: a font read by doubling would hold half as much again.
    if (const Sint64 size = SDL_RWsize(rw); size > 0 && static_cast<std::uint64_t>(size) <= MAX_RESOURCE_BYTES)
        data.reserve(static_cast<std::size_t>(size));
    std::array<char, 16384> chunk{};
    for (;;) {
        const std::size_t n = SDL_RWread(rw, chunk.data(), 1, chunk.size());
        if (n == 0) break;
        if (data.size() + n > MAX_RESOURCE_BYTES) {
            SDL_RWclose(rw);
            Resources::SayWhy("larger than " + std::to_string(MAX_RESOURCE_BYTES >> 20) + " MiB");
            return std::nullopt;
        }
        data.append(chunk.data(), n);
    }
    SDL_RWclose(rw);
    return data;
}

}  // namespace plat::sdl
