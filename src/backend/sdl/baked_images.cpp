#include "backend/sdl/baked_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace plat::sdl {

namespace {

// Draws `from` over the whole of `to`, replacing its pixels, alpha and all, tinted by `rgba`.
// SDL keeps the window's clip and viewport while another target is drawn on.
bool Copy(SDL_Renderer* renderer, SDL_Texture* from, SDL_Texture* to, std::uint32_t rgba) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, to) != 0) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(from, &mode);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8));
    SDL_SetTextureAlphaMod(from, Channel(rgba, 0));
    const bool drawn = SDL_RenderCopy(renderer, from, nullptr, nullptr) == 0;
    SDL_SetTextureBlendMode(from, mode);
    SDL_SetRenderTarget(renderer, target);
    return drawn;
}

// The pixels of a texture that can be drawn on, as ARGB rows `pitch` bytes apart.
bool Read(SDL_Renderer* renderer, SDL_Texture* from, Uint32* pixels, int pitch) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, from) != 0) return false;
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    SDL_SetRenderTarget(renderer, target);
    return read;
}

}  // namespace

void StretchLinear(const Uint32* src, int sw, int sh, Uint32* dst, int w, int h, int dstPitch) {
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
    // Where each output pixel's centre falls between two source pixels, and how far, in 256ths.
    struct Tap {
        int near = 0;
        int far = 0;
        Uint32 weight = 0;
    };
    const auto taps = [](int from, int to) {
        std::vector<Tap> list(static_cast<std::size_t>(to));
        for (int i = 0; i < to; ++i) {
            const double at = (i + 0.5) * from / to - 0.5;
            Tap& t = list[static_cast<std::size_t>(i)];
            if (at <= 0.0) {
                t = {0, 0, 0};
            } else if (at >= from - 1) {
                t = {from - 1, from - 1, 0};
            } else {
                t.near = static_cast<int>(at);
                t.far = t.near + 1;
                t.weight = static_cast<Uint32>(std::lround((at - t.near) * 256.0));
            }
        }
        return list;
    };
    // Two channels at a time, each in 16 bits of a word: 255 x 256 never carries into the next.
    const auto mix = [](Uint32 a, Uint32 b, Uint32 f) {
        const Uint32 g = 256u - f;
        const Uint32 rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8u) & 0x00FF00FFu;
        const Uint32 ag = (((a >> 8u) & 0x00FF00FFu) * g + ((b >> 8u) & 0x00FF00FFu) * f) & 0xFF00FF00u;
        return rb | ag;
    };
    const std::vector<Tap> across = taps(sw, w);
    const std::vector<Tap> down = taps(sh, h);
    // Each source row is mixed across once and kept while the output rows it serves come:
    // enlarged, several rows in turn fall between the same two.
    std::vector<Uint32> rows[2] = {std::vector<Uint32>(static_cast<std::size_t>(w)),
                                   std::vector<Uint32>(static_cast<std::size_t>(w))};
    int held[2] = {-1, -1};
    const auto across_of = [&](int row) -> const Uint32* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == row) return rows[i].data();
        // The row not in use for the other end of this output row is replaced.
        const int slot = held[0] == -1 ? 0 : held[1] == -1 ? 1 : (held[0] < held[1] ? 0 : 1);
        const Uint32* line = src + static_cast<std::ptrdiff_t>(row) * sw;
        Uint32* out = rows[slot].data();
        for (int x = 0; x < w; ++x) {
            const Tap& tx = across[static_cast<std::size_t>(x)];
            out[x] = mix(line[tx.near], line[tx.far], tx.weight);
        }
        held[slot] = row;
        return out;
    };
    // Down, the same sums a byte at a time ((a * (256 - f) + b * f) >> 8 is what mix gives each
    // channel), which compilers turn into vector code: rows are mixed whole.
    const auto down_mix = [w](const Uint32* top, const Uint32* bottom, Uint32 f, Uint32* out) {
        const auto* a = reinterpret_cast<const Uint8*>(top);
        const auto* b = reinterpret_cast<const Uint8*>(bottom);
        auto* o = reinterpret_cast<Uint8*>(out);
        const auto g = static_cast<std::uint16_t>(256u - f);
        const auto ff = static_cast<std::uint16_t>(f);
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * 4u; ++i)
            o[i] = static_cast<Uint8>((a[i] * g + b[i] * ff) >> 8u);
    };
    for (int y = 0; y < h; ++y) {
        const Tap& ty = down[static_cast<std::size_t>(y)];
        Uint32* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        if (ty.near == ty.far) {
            const Uint32* only = across_of(ty.near);
            std::copy_n(only, w, out);  // mix of a pixel with itself
            continue;
        }
        down_mix(across_of(ty.near), across_of(ty.far), ty.weight, out);
    }
}

void Tint(const SDL_Surface& from, Uint32* to, std::uint32_t rgba) {
    // Each channel's 256 results looked up, already in their place in an ARGB pixel.
    std::array<std::array<Uint32, 256>, 4> table{};  // alpha, red, green, blue
    for (Uint32 v = 0; v < 256; ++v) {
        table[0][v] = (v * Channel(rgba, 0) / 255u) << 24u;
        table[1][v] = (v * Channel(rgba, 24) / 255u) << 16u;
        table[2][v] = (v * Channel(rgba, 16) / 255u) << 8u;
        table[3][v] = v * Channel(rgba, 8) / 255u;
    }
    // 0xAARRGGBB, or 0xAABBGGRR: red and blue trade places.
    const bool abgr = from.format->format == SDL_PIXELFORMAT_ABGR8888;
    const auto& high = abgr ? table[3] : table[1];
    const auto& low = abgr ? table[1] : table[3];
    for (int y = 0; y < from.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * from.pitch);
        Uint32* out = to + static_cast<std::ptrdiff_t>(y) * from.w;
        for (int x = 0; x < from.w; ++x) {
            const Uint32 p = row[x];
            out[x] = table[0][p >> 24u] | high[(p >> 16u) & 0xFFu] | table[2][(p >> 8u) & 0xFFu] | low[p & 0xFFu];
        }
    }
}

SDL_Texture* BakedImages::Get(SDL_Renderer* renderer, SDL_Texture* source, const std::string& name, int w, int h,
                              std::uint32_t rgba, std::uint64_t frame) {
    if (w <= 0 || h <= 0) return nullptr;
    if (SDL_Texture* made = Find(name, w, h, rgba, frame)) return made;
    const auto key = std::make_tuple(name, w, h, rgba);
    int sw = 0;
    int sh = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &sw, &sh) != 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    if ((sw == w && sh == h && rgba == 0xFFFFFFFFu) || bytes > BUDGET_BYTES / 2) return nullptr;

    // Tinted by SDL at the file's size, then stretched here: SDL's own linear stretch costs
    // four times as much.
    TexturePtr baked(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh));
    if (!baked || !Copy(renderer, source, baked.get(), rgba)) return nullptr;
    if (sw != w || sh != h) {
        std::vector<Uint32> tinted(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
        if (!Read(renderer, baked.get(), tinted.data(), sw * 4)) return nullptr;
        baked.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        void* pixels = nullptr;
        int pitch = 0;
        if (!baked || SDL_LockTexture(baked.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
        StretchLinear(tinted.data(), sw, sh, static_cast<Uint32*>(pixels), w, h, pitch / 4);
        SDL_UnlockTexture(baked.get());
    }
    SDL_SetTextureBlendMode(baked.get(), SDL_BLENDMODE_BLEND);
    bytes_ += bytes;
    return entries_.emplace(key, Entry{std::move(baked), bytes, frame}).first->second.texture.get();
}

SDL_Texture* BakedImages::Make(SDL_Renderer* renderer, SDL_Surface& pixels, const std::string& name, int w, int h,
                               std::uint32_t rgba, std::uint64_t frame) {
    if (w <= 0 || h <= 0) return nullptr;
    if (SDL_Texture* made = Find(name, w, h, rgba, frame)) return made;
    const int sw = pixels.w;
    const int sh = pixels.h;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    if ((sw == w && sh == h && rgba == 0xFFFFFFFFu) || bytes > BUDGET_BYTES / 2) return nullptr;
    // The copy a software renderer's draw of a texture of these pixels makes: its blending
    // off, tinted by the colour and alpha modulation (Tint). A texture keeps a file's 32-bit
    // layout as it is; any other is converted to ARGB first, as SDL converts it for a texture.
    SurfacePtr converted;
    SDL_Surface* from = &pixels;
    if (pixels.format->format != SDL_PIXELFORMAT_ABGR8888 && pixels.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return nullptr;
        from = converted.get();
    }
    std::vector<Uint32> tinted(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
    Tint(*from, tinted.data(), rgba);
    converted.reset();
    TexturePtr baked(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    void* out = nullptr;
    int pitch = 0;
    if (!baked || SDL_LockTexture(baked.get(), nullptr, &out, &pitch) != 0) return nullptr;
    if (sw == w && sh == h) {
        for (int y = 0; y < h; ++y)
            std::copy_n(tinted.data() + static_cast<std::ptrdiff_t>(y) * sw, w,
                        static_cast<Uint32*>(out) + static_cast<std::ptrdiff_t>(y) * (pitch / 4));
    } else {
        StretchLinear(tinted.data(), sw, sh, static_cast<Uint32*>(out), w, h, pitch / 4);
    }
    SDL_UnlockTexture(baked.get());
    SDL_SetTextureBlendMode(baked.get(), SDL_BLENDMODE_BLEND);
    bytes_ += bytes;
    return entries_.emplace(std::make_tuple(name, w, h, rgba), Entry{std::move(baked), bytes, frame})
        .first->second.texture.get();
}

SDL_Texture* BakedImages::Find(const std::string& name, int w, int h, std::uint32_t rgba, std::uint64_t frame) {
    const auto it = entries_.find(std::make_tuple(name, w, h, rgba));
    if (it == entries_.end()) return nullptr;
    it->second.lastUse = frame;
    return it->second.texture.get();
}

void BakedImages::Trim(std::uint64_t frame) {
    if (bytes_ <= BUDGET_BYTES) return;
    std::vector<decltype(entries_)::iterator> old;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUse != frame) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    for (auto it : old) {
        if (bytes_ <= BUDGET_BYTES) break;
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

void BakedImages::ForgetUnusedSince(std::uint64_t frame) {
    std::erase_if(entries_, [&](const auto& entry) {
        if (entry.second.lastUse >= frame) return false;
        bytes_ -= entry.second.bytes;
        return true;
    });
}

void BakedImages::Clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace plat::sdl
