#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/element.h"

namespace plat::sdl {

// What layout needs of one glyph at one size: its pen advance, its left bearing and the
// size of its rendering (the box a one-character text would have).
struct GlyphBox {
    int advance = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    int top = 0;  // rows of its rendering above the font's ascent (tall glyphs push a line down)
};

struct PlacedGlyph {
    char32_t code = 0;
    int x = 0;  // top-left of the glyph's box inside the text's box
    int y = 0;
};

// A text laid out the way SDL_ttf renders it (lines at the font's line skip, broken at
// '\n' and, with a wrap width, between words; aligned inside the text's box).
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
    int height = 0;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

TextLayout LayOut(std::u32string_view text, int wrapWidth, TextAlign align, int lineSkip,
                  const std::function<GlyphBox(char32_t)>& box);

}  // namespace plat::sdl
