#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_layout.h"

namespace plat::sdl {

// Every glyph of one font at one pixel size (and, where colour modulation is slow, one
// colour), rendered once into a few shared textures. Texts are drawn glyph by glyph from
// here, so a label holds no pixels of its own.
class GlyphAtlas {
public:
    struct Glyph {
        GlyphBox box;
        SDL_Texture* page = nullptr;  // nullptr: nothing to draw (a blank)
        SDL_Rect source{};
    };

    explicit GlyphAtlas(SDL_Color colour) : colour_(colour) {}

    // Renders the glyph on first use.
    const Glyph& Get(SDL_Renderer* renderer, TTF_Font* font, char32_t code);
    std::size_t Pages() const { return pages_.size(); }
    std::size_t Bytes() const;
    std::uint64_t Renders() const { return renders_; }

private:
    struct Page {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        int x = 0;      // the shelf being filled
        int y = 0;
        int shelf = 0;  // its height
    };
    bool Place(SDL_Renderer* renderer, const SDL_Surface& pixels, Glyph& glyph);

    SDL_Color colour_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::uint64_t renders_ = 0;
};

}  // namespace plat::sdl
