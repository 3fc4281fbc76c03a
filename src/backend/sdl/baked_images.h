#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "backend/sdl/sdl_handles.h"

namespace plat::sdl {

// One channel of a colour packed as 0xRRGGBBAA, as the painter keeps its items' colours: shift
// 24 for red down to 0 for alpha.
inline Uint8 Channel(std::uint32_t rgba, int shift) { return static_cast<Uint8>((rgba >> shift) & 0xFFu); }

// Scales straight-alpha ARGB pixels (rows packed) to w x h as SDL's linear scaling does:
// output pixel centres mapped onto the source's, edges held, bilinear between. dstPitch in
// pixels.
void StretchLinear(const Uint32* src, int sw, int sh, Uint32* dst, int w, int h, int dstPitch);

// `from` (ARGB8888 or ABGR8888) as packed ARGB rows in `to`, each channel modulated by the
// matching one of `rgba` as SDL's blitters modulate (c * m / 255): what a blit with blending
// off and colour and alpha modulation gives, without SDL's general per-pixel blitter.
void Tint(const SDL_Surface& from, Uint32* to, std::uint32_t rgba);

// Pictures as SDL's software renderer draws them fastest: scaled to their size on screen and
// tinted once, then copied pixel for pixel. Drawn as they are, a scaled and tinted picture is
// stretched into a fresh surface and blended with colour modulation at every draw: 47 ms for
// a tutorial slide on a phone-sized canvas against a few for a plain copy.
class BakedImages {
public:
    // Baked pictures kept at once; beyond it those not drawn in the current frame go first.
    static constexpr std::size_t BUDGET_BYTES = 48u << 20u;

    // `source` scaled to w x h and tinted by `rgba`, made once; null where baking gains
    // nothing (no scale, no tint) or cannot be done, and the source is drawn as it is.
    SDL_Texture* Get(SDL_Renderer* renderer, SDL_Texture* source, const std::string& name, int w, int h,
                     std::uint32_t rgba, std::uint64_t frame);
    // The same from the file's decoded pixels, tinted as SDL's software renderer tints a
    // texture of them (the same blit), so no texture of the file is kept.
    SDL_Texture* Make(SDL_Renderer* renderer, SDL_Surface& pixels, const std::string& name, int w, int h,
                      std::uint32_t rgba, std::uint64_t frame);
    // The copy of `name` at that size and tint when one is made already, else null.
    SDL_Texture* Find(const std::string& name, int w, int h, std::uint32_t rgba, std::uint64_t frame);
    // Lets go of pictures until the budget holds, keeping those drawn in `frame`.
    void Trim(std::uint64_t frame);
    // Lets go of every picture not drawn since `frame`.
    void ForgetUnusedSince(std::uint64_t frame);
    void Clear();
    std::size_t Bytes() const { return bytes_; }
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    std::map<std::tuple<std::string, int, int, std::uint32_t>, Entry> entries_;
    std::size_t bytes_ = 0;
};

}  // namespace plat::sdl
