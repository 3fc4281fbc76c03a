/*
 * Renders text through SDL_ttf into a texture and draws it later with a tint. White text goes
 * through the coloured path, since modulation multiplies and white pixels take on the exact tint.
 * The texture's baked flag tells CopyTinted whether the colour is already in the pixels.
 */
#include "platform/sdl/text_texture.h"

namespace plat::sdl {

TextTexture RenderWhiteText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                            int wrapWidth, TextAlign align) {
    return RenderColouredText(renderer, font, text, wrapWidth, align, SDL_Color{255, 255, 255, 255});
}

TextTexture RenderColouredText(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                               int wrapWidth, TextAlign align, SDL_Color colour) {
    TextTexture out;
    if (!font || text.empty()) return out;
    // Alignment is state of the font, not of the call, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // A negative width becomes 0, as the unsigned cast would turn -1 into a huge one.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour,
                                                      static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0)));
    if (!surface) return out;  // only blanks and line breaks
    out.texture.reset(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!out.texture) return out;
    SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
    out.width = surface->w;
    out.height = surface->h;
    out.baked = colour.r != 255 || colour.g != 255 || colour.b != 255;
    return out;
}

void CopyTinted(SDL_Renderer* renderer, const TextTexture& text, int x, int y, const Colour& colour) {
    if (!text.texture || colour.a <= 0.0f) return;
    // Colour modulation stays on the texture between draws; baked text resets it and takes only
    // the opacity from colour.
    if (text.baked) SDL_SetTextureColorMod(text.texture.get(), 255, 255, 255);
    else SDL_SetTextureColorMod(text.texture.get(), ToByte(colour.r), ToByte(colour.g), ToByte(colour.b));
    SDL_SetTextureAlphaMod(text.texture.get(), ToByte(colour.a));
    const SDL_Rect dst{x, y, text.width, text.height};
    SDL_RenderCopy(renderer, text.texture.get(), nullptr, &dst);
}

}  // namespace plat::sdl
