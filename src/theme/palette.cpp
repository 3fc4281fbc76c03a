/*
 * Builds the palettes from an accent and two shared greys; only LightMono has the light grey as
 * background.
 */
#include "theme/palette.h"

namespace {
constexpr plat::Colour C(int r, int g, int b) { return plat::Colour::FromBytes(r, g, b, 255); }
constexpr plat::Colour DARK_GREY = C(55, 55, 55);
constexpr plat::Colour LIGHT_GREY = C(231, 231, 231);
}  // namespace

const Palette Palette::DarkRed{0, C(255, 78, 78), DARK_GREY, LIGHT_GREY};
const Palette Palette::DarkBlue{1, C(78, 160, 255), DARK_GREY, LIGHT_GREY};
const Palette Palette::DarkGreen{2, C(78, 255, 86), DARK_GREY, LIGHT_GREY};
const Palette Palette::DarkYellow{3, C(255, 182, 78), DARK_GREY, LIGHT_GREY};
const Palette Palette::DarkMono{4, LIGHT_GREY, DARK_GREY, LIGHT_GREY};
const Palette Palette::LightMono{5, DARK_GREY, LIGHT_GREY, DARK_GREY};
// Copies the palettes above, so it must follow them. Each index equals the palette's id;
// ThemeManager saves that index.
const std::array<Palette, 6> Palette::palettes{DarkRed, DarkBlue, DarkGreen, DarkYellow, DarkMono, LightMono};
