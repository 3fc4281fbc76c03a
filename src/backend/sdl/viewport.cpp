#include "backend/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace plat::sdl {
namespace {
constexpr float OUTSIDE = -1.0e9f;
constexpr float PIXEL_LIMIT = 1.0e7f;

// Start of a span of `size` on an output of `total`: centred, unless that leaves the safe
// span [safeStart, safeStart + safeSize]. Not std::clamp: rounding may cross the bounds.
float Place(float total, float size, float safeStart, float safeSize) {
    return std::max(safeStart, std::min((total - size) / 2.0f, safeStart + safeSize - size));
}
}  // namespace

int RoundPixel(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -PIXEL_LIMIT, PIXEL_LIMIT)));
}

Viewport Viewport::Fit(int pixelWidth, int pixelHeight, float referenceWidth, float referenceHeight,
                       const SafeInsets& keepClear) {
    Viewport v;
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(referenceWidth > 0.0f) || !(referenceHeight > 0.0f)) return v;
    SafeInsets clear{std::max(keepClear.left, 0), std::max(keepClear.top, 0), std::max(keepClear.right, 0),
                     std::max(keepClear.bottom, 0)};
    // Insets that leave no room are not believed: a layout under a notch beats no layout.
    const long long across = static_cast<long long>(clear.left) + clear.right;
    const long long down = static_cast<long long>(clear.top) + clear.bottom;
    if (across >= pixelWidth || down >= pixelHeight) clear = {};
    const float w = static_cast<float>(pixelWidth);
    const float h = static_cast<float>(pixelHeight);
    const float left = static_cast<float>(clear.left);
    const float top = static_cast<float>(clear.top);
    const float safeW = w - left - static_cast<float>(clear.right);
    const float safeH = h - top - static_cast<float>(clear.bottom);
    v.scale = std::min(safeW / referenceWidth, safeH / referenceHeight);
    v.offsetX = Place(w, referenceWidth * v.scale, left, safeW);
    v.offsetY = Place(h, referenceHeight * v.scale, top, safeH);
    return v;
}

Vec2 Viewport::ToReference(Vec2 pixel) const {
    if (!Visible()) return {OUTSIDE, OUTSIDE};
    return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale};
}

Vec2 Viewport::ToPixels(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }

PixelRect Viewport::Snap(const Rect& reference) const {
    const Vec2 a = ToPixels({reference.x, reference.y});
    const Vec2 b = ToPixels({reference.x + reference.w, reference.y + reference.h});
    const int x0 = RoundPixel(a.x);
    const int y0 = RoundPixel(a.y);
    return {x0, y0, RoundPixel(b.x) - x0, RoundPixel(b.y) - y0};
}

}  // namespace plat::sdl
