/*
 * Keeps ready-made copies of pictures, each scaled to one size and tinted in one colour, so that
 * drawing one again is a lookup. Get renders a copy into a target texture on the first request and
 * stamps it with the frame number then and on each hit; Trim uses the stamps to drop the longest
 * unused copies once the total passes the budget. bytes_ must stay the sum of the entries' sizes,
 * so entries_ and bytes_ change together.
 */
#include "platform/sdl/baked_images.h"

#include <algorithm>
#include <vector>

namespace plat::sdl {

namespace {

// Red sits in the top byte: for 0x11223344 a shift of 24 gives 0x11, and a shift of 0 gives the
// alpha, 0x44.
Uint8 Channel(std::uint32_t rgba, int shift) { return static_cast<Uint8>((rgba >> shift) & 0xFFu); }

}  // namespace

SDL_Texture* BakedImages::Get(SDL_Renderer* renderer, SDL_Texture* source, const std::string& name, int w, int h,
                              std::uint32_t rgba, std::uint64_t frame) {
    if (w <= 0 || h <= 0) return nullptr;
    const auto key = std::make_tuple(name, w, h, rgba);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = frame;
        return it->second.texture.get();
    }
    int sw = 0;
    int sh = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &sw, &sh) != 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    // nullptr where a copy would equal the source (same size, opaque white tint) or take over half
    // the budget; 200 by 100 pixels need 80,000 bytes.
    if ((sw == w && sh == h && rgba == 0xFFFFFFFFu) || bytes > BUDGET_BYTES / 2) return nullptr;

    TexturePtr baked(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!baked) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, baked.get()) != 0) return nullptr;
    // The tinted picture replaces the baked texture's pixels, alpha and all; SDL keeps the
    // window's clip and viewport while another target is drawn on.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &mode);
    // Without blending, the source's alpha is copied as it is, not mixed with the cleared pixels.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, Channel(rgba, 24), Channel(rgba, 16), Channel(rgba, 8));
    SDL_SetTextureAlphaMod(source, Channel(rgba, 0));
    const bool drawn = SDL_RenderCopy(renderer, source, nullptr, nullptr) == 0;
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetRenderTarget(renderer, target);
    if (!drawn) return nullptr;
    SDL_SetTextureBlendMode(baked.get(), SDL_BLENDMODE_BLEND);
    bytes_ += bytes;
    return entries_.emplace(key, Entry{std::move(baked), bytes, frame}).first->second.texture.get();
}

void BakedImages::Trim(std::uint64_t frame) {
    if (bytes_ <= BUDGET_BYTES) return;
    std::vector<decltype(entries_)::iterator> old;
    // Copies used in this frame are no candidates, so the total can stay over the budget.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUse != frame) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    for (auto it : old) {
        if (bytes_ <= BUDGET_BYTES) break;
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

void BakedImages::Clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace plat::sdl
