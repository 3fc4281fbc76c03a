#pragma once

#include <string>

#include "platform/element.h"
#include "platform/sdl/sdl_handles.h"

namespace plat::sdl {

// A rendering of some text at its final pixel size: white and recoloured at draw time, or,
// where colour modulation is slow (software renderers), already in its colour.
struct TextTexture {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    bool baked = false;  // rendered in its colour: drawn without modulation
};

// Lines break at '\n' and, when wrapWidth > 0, between words to fit that many pixels.
// An empty result (no texture) for text with nothing to draw.
TextTexture RenderWhiteText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                            int wrapWidth, TextAlign align);
TextTexture RenderColouredText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                               int wrapWidth, TextAlign align, SDL_Color colour);

// Draws a cached text texture at whole pixels in a colour, without touching its pixels.
void CopyTinted(SDL_Renderer* renderer, const TextTexture& text, int x, int y, const Colour& colour);

}  // namespace plat::sdl
