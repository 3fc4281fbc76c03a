#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backend/sdl/sdl_handles.h"
#include "backend/sdl/text_layout.h"

namespace plat::sdl {

// Every glyph of one font at one pixel size (and, where colour modulation is slow, one
// colour), rendered once into a few shared textures. Texts are drawn glyph by glyph from
// here, so a label holds no pixels of its own. Laying out a text needs only the glyphs'
// boxes; a glyph is rendered the first time it is drawn, so text that is covered costs no
// rendering.
class GlyphAtlas {
public:
    struct Glyph {
        GlyphBox box;
        SDL_Texture* page = nullptr;  // nullptr: nothing to draw (a blank)
        SDL_Rect source{};
        bool rendered = false;
    };

    // Staged, new glyphs gather in memory and reach their page in one upload (Upload): a GPU
    // pays per upload, a software renderer only per pixel.
    explicit GlyphAtlas(SDL_Color colour, bool staged = false) : colour_(colour), staged_(staged) {}

    // The glyph's box, the size of its rendering, without rendering it.
    const GlyphBox& Box(TTF_Font* font, char32_t code);
    // Renders the glyph on first use; staged, it can be drawn once Upload has run.
    const Glyph& Get(SDL_Renderer* renderer, TTF_Font* font, char32_t code);
    void Upload();
    std::size_t Pages() const { return pages_.size(); }
    std::size_t Bytes() const;
    std::uint64_t Renders() const { return renders_; }

private:
    static constexpr int PAGE_BYTES = 64 << 10;
    struct Page {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        int x = 0;  // the shelf being filled
        int y = 0;
        int shelf = 0;                       // its height
        std::vector<std::uint32_t> staging;  // staged atlases: the page's pixels
        SDL_Rect pending{};                  // what staging holds that the texture lacks
    };
    Glyph& Measured(TTF_Font* font, char32_t code);
    bool Place(SDL_Renderer* renderer, const SDL_Surface& pixels, Glyph& glyph);

    SDL_Color colour_;
    bool staged_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::uint64_t renders_ = 0;
};

}  // namespace plat::sdl
