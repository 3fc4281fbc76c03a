/*
 * Fits a reference-space layout into a pixel area with one uniform scale and centres it, then maps
 * points and rectangles between the two spaces. Fit sets the scale and offsets that the other
 * methods read.
 */
#include "platform/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace plat::sdl {
namespace {
constexpr float OUTSIDE = -1.0e9f;
constexpr float PIXEL_LIMIT = 1.0e7f;
}  // namespace

int RoundPixel(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -PIXEL_LIMIT, PIXEL_LIMIT)));
}

Viewport Viewport::Fit(int pixelWidth, int pixelHeight, float referenceWidth, float referenceHeight) {
    Viewport v;
    // Written as !(x > 0) so a NaN reference size is refused too. A 200x100 area with a 100x100
    // reference gets scale 1 and offsetX 50.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(referenceWidth > 0.0f) || !(referenceHeight > 0.0f))
        return v;
    const float w = static_cast<float>(pixelWidth);
    const float h = static_cast<float>(pixelHeight);
    v.scale = std::min(w / referenceWidth, h / referenceHeight);
    v.offsetX = (w - referenceWidth * v.scale) / 2.0f;
    v.offsetY = (h - referenceHeight * v.scale) / 2.0f;
    return v;
}

Vec2 Viewport::ToReference(Vec2 pixel) const {
    if (!Visible()) return {OUTSIDE, OUTSIDE};
    return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale};
}

Vec2 Viewport::ToPixels(Vec2 reference) const {
    return {offsetX + reference.x * scale, offsetY + reference.y * scale};
}

PixelRect Viewport::Snap(const Rect& reference) const {
    const Vec2 a = ToPixels({reference.x, reference.y});
    const Vec2 b = ToPixels({reference.x + reference.w, reference.y + reference.h});
    const int x0 = RoundPixel(a.x);
    const int y0 = RoundPixel(a.y);
    // Sizes come from the rounded edges, so rectangles that touch in reference space still touch
    // in pixels.
    return {x0, y0, RoundPixel(b.x) - x0, RoundPixel(b.y) - y0};
}

}  // namespace plat::sdl
