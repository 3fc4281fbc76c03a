#include "backend/sdl/png_plain.h"

#if defined(ZB_LIBPNG)

#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plat::sdl {
namespace {

constexpr Uint8 SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Beyond this the picture is left to libpng (the game refuses far smaller ones before decoding).
constexpr std::uint32_t MAX_PIXELS = 4096u * 4096u;

std::uint32_t Big(const Uint8* p) {
    return std::uint32_t{p[0]} << 24u | std::uint32_t{p[1]} << 16u | std::uint32_t{p[2]} << 8u | std::uint32_t{p[3]};
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The PNG predictor of a byte from its left, upper and upper-left neighbours.
Uint8 Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<Uint8>(a);
    return static_cast<Uint8>(pb <= pc ? b : c);
}

// One row's filter undone into `out`; `up` is the row above (zeros for the first). The first
// pixel has no left neighbour (nor upper-left), which PNG counts as zeros. False for a filter
// type PNG does not have.
bool Unfilter(int filter, const Uint8* in, const Uint8* up, Uint8* out, std::size_t bytes, std::size_t bpp) {
    const std::size_t first = bpp < bytes ? bpp : bytes;
    switch (filter) {
        case 0:
            std::memcpy(out, in, bytes);
            return true;
        case 1:
            std::memcpy(out, in, first);
            for (std::size_t i = first; i < bytes; ++i) out[i] = static_cast<Uint8>(in[i] + out[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<Uint8>(in[i] + up[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<Uint8>(in[i] + (up[i] >> 1));
            for (std::size_t i = first; i < bytes; ++i)
                out[i] = static_cast<Uint8>(in[i] + ((out[i - bpp] + up[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < first; ++i) out[i] = static_cast<Uint8>(in[i] + up[i]);
            for (std::size_t i = first; i < bytes; ++i)
                out[i] = static_cast<Uint8>(in[i] + Paeth(out[i - bpp], up[i], up[i - bpp]));
            return true;
        default:
            return false;
    }
}

}  // namespace

SurfacePtr ReadPlainPng(const std::vector<Uint8>& file) {
    if (file.size() < sizeof SIGNATURE || std::memcmp(file.data(), SIGNATURE, sizeof SIGNATURE) != 0) return nullptr;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    std::size_t channels = 0;
    std::vector<Uint8> data;
    bool ended = false;
    for (std::size_t at = sizeof SIGNATURE; !ended;) {
        if (file.size() - at < 12) return nullptr;  // cut short
        const Uint8* chunk = file.data() + at;
        const std::uint32_t length = Big(chunk);
        if (length > file.size() - at - 12) return nullptr;
        const Uint8* type = chunk + 4;
        const Uint8* body = chunk + 8;
        if (libdeflate_crc32(0, type, length + 4u) != Big(body + length)) return nullptr;
        at += 12u + length;
        const bool header = std::memcmp(type, "IHDR", 4) == 0;
        if (header != (channels == 0)) return nullptr;  // the header first, and once
        if (header) {
            // 8 bits a channel, RGB (2) or RGBA (6), deflate, adaptive filters, not interlaced.
            w = Big(body);
            h = Big(body + 4);
            if (length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 || body[11] != 0 ||
                body[12] != 0 || w == 0 || h == 0 || w > MAX_PIXELS / h)
                return nullptr;
            channels = body[9] == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            data.insert(data.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0 || ((type[0] & 0x20u) == 0 && std::memcmp(type, "PLTE", 4) != 0)) {
            return nullptr;  // a transparent colour, or a critical chunk this reader does not know
        }
    }
    if (data.empty()) return nullptr;
    const std::size_t rowBytes = std::size_t{w} * channels;
    // Not zeroed first: the inflater fills it to the last byte or fails.
    const std::size_t rawBytes = std::size_t{h} * (rowBytes + 1);
    const std::unique_ptr<Uint8[]> raw(new Uint8[rawBytes]);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    // Exactly the picture's size, its Adler-32 checked.
    if (!inflater || libdeflate_zlib_decompress(inflater.get(), data.data(), data.size(), raw.get(), rawBytes,
                                                nullptr) != LIBDEFLATE_SUCCESS)
        return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 0,
                                                      channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
    if (!surface) return nullptr;
    const std::vector<Uint8> zeros(rowBytes, 0);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    for (std::size_t y = 0; y < h; ++y) {
        const Uint8* in = raw.get() + y * (rowBytes + 1);
        Uint8* out = pixels + y * static_cast<std::size_t>(surface->pitch);
        const Uint8* up = y == 0 ? zeros.data() : out - surface->pitch;
        if (!Unfilter(in[0], in + 1, up, out, rowBytes, channels)) return nullptr;
    }
    return surface;
}

}  // namespace plat::sdl

#endif
