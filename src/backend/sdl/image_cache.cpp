/*
 * Finds, checks and decodes pictures by resource name, and keeps the results as textures and as
 * decoded surfaces. Get, Pixels and Check look among the names already known, then go through
 * Open, which turns away a bad name, a missing file or an unfit header before any decoding. A
 * failure puts the name in failed_, so a later load of it ends there without touching the file,
 * until Retry or ForgetFailures takes the name out.
 */
#include "backend/sdl/image_cache.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "backend/sdl/png_file.h"
#include "backend/sdl/rw_file.h"
#include "sys/log.h"
#include "sys/resources.h"

namespace plat::sdl {

namespace {

// Width and height from a PNG's signature and header chunk, read without decoding anything;
// the file is left where it was. Nothing for a file that is not a PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(SDL_RWops* rw) {
    // The eight signature bytes, then the first chunk's length (13, big-endian) and its type.
    // Width and height follow directly, at offsets 16 and 20, which is why 24 bytes are enough.
    static constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                  0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    unsigned char head[24] = {};
    const Sint64 start = SDL_RWtell(rw);
    const std::size_t got = SDL_RWread(rw, head, 1, sizeof head);
    // Back to where reading began, because Open hands this same handle on and the decoder needs
    // the signature too.
    SDL_RWseek(rw, start, RW_SEEK_SET);
    if (got != sizeof head || std::memcmp(head, SIGNATURE, sizeof SIGNATURE) != 0) return std::nullopt;
    // PNG numbers are big-endian: the bytes 00 00 04 B0 give 0x04B0, a width of 1200. Each byte is
    // widened before its shift so that the top one cannot overflow a signed int.
    auto big = [&](int at) {
        return std::uint32_t{head[at]} << 24u | std::uint32_t{head[at + 1]} << 16u | std::uint32_t{head[at + 2]} << 8u |
               std::uint32_t{head[at + 3]};
    };
    return std::pair{big(16), big(20)};
}

}  // namespace

bool ImageCache::Check(const std::string& name) {
    if (textures_.contains(name) || checked_.contains(name)) return true;
    if (failed_.contains(name)) return false;
    SDL_RWops* rw = Open(name);
    if (!rw) return false;
    SDL_RWclose(rw);
    checked_.insert(name);
    return true;
}

SDL_Texture* ImageCache::Get(SDL_Renderer* renderer, const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (failed_.contains(name)) return nullptr;
    SDL_RWops* rw = Open(name);
    if (!rw) return nullptr;
    std::string error;
    // Both a failed decode and a failed upload leave texture null, and whether pixels is set tells
    // the log which error text applies.
    const SurfacePtr pixels = LoadPng(rw, error);
    TexturePtr texture(pixels ? SDL_CreateTextureFromSurface(renderer, pixels.get()) : nullptr);
    if (!texture) {
        failed_.insert(name);
        Log::Warn("Damaged image '" + name + "' (" + Resources::PathOf(name) +
                  "): " + (pixels ? SDL_GetError() : error));
        return nullptr;
    }
    ++loads_;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // The cache keeps ownership; the returned pointer holds until Clear empties textures_.
    return textures_.emplace(name, std::move(texture)).first->second.get();
}

SDL_Surface* ImageCache::Pixels(const std::string& name) {
    if (auto it = pixels_.find(name); it != pixels_.end()) return it->second.get();
    if (failed_.contains(name)) return nullptr;
    SDL_RWops* rw = Open(name);
    if (!rw) return nullptr;
    std::string error;
    SurfacePtr pixels = LoadPng(rw, error);
    if (!pixels) {
        failed_.insert(name);
        Log::Warn("Damaged image '" + name + "' (" + Resources::PathOf(name) + "): " + error);
        return nullptr;
    }
    ++loads_;
    // Decoded pixels prove the picture fit, so Check can answer without opening the file again.
    checked_.insert(name);
    return pixels_.emplace(name, std::move(pixels)).first->second.get();
}

SDL_RWops* ImageCache::Open(const std::string& name) {
    const std::string path = Resources::PathOf(name);
    // The name is judged before the path is opened, and an unsafe one ends like a missing file.
    SDL_RWops* rw = Resources::SafeName(name) ? OpenFile(path) : nullptr;
    if (!rw) {
        failed_.insert(name);
        if (!awaiting_) Log::Warn("Missing image '" + name + "' (looked in " + path + ")");
        return nullptr;
    }
    // Refused before decoding: a few bytes can claim a picture that would take gigabytes.
    const auto size = PngSize(rw);
    // A side of 4096 passes and 4097 is refused. The empty optional is tested first, so size is
    // not read for a file that is no PNG.
    if (!size || size->first == 0 || size->second == 0 || size->first > MAX_IMAGE_SIDE ||
        size->second > MAX_IMAGE_SIDE) {
        SDL_RWclose(rw);
        failed_.insert(name);
        Log::Warn("Refused image '" + name + "' (" + path + "): " +
                  (size ? std::to_string(size->first) + "x" + std::to_string(size->second) + " is beyond " +
                              std::to_string(MAX_IMAGE_SIDE) + " pixels a side"
                        : std::string("not a PNG")));
        return nullptr;
    }
    return rw;
}

std::vector<std::string> ImageCache::Failures() const {
    // A sorted copy: the set has no order of its own, and a caller may call Retry, which changes
    // failed_, while walking the list.
    std::vector<std::string> names(failed_.begin(), failed_.end());
    std::sort(names.begin(), names.end());
    return names;
}

SDL_Texture* ImageCache::Retry(SDL_Renderer* renderer, const std::string& name) {
    awaiting_ = false;
    // Both entries must go before Get: it returns null for a name in failed_, and Check trusts
    // checked_ before it looks at failures.
    failed_.erase(name);
    checked_.erase(name);
    return Get(renderer, name);
}

}  // namespace plat::sdl
