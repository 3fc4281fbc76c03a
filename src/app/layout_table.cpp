#include "app/layout_table.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float SIDEWAYS_W = 1600.0f;
constexpr float SIDEWAYS_H = 900.0f;
constexpr float PORTRAIT_MIN_WIDTH = SIDEWAYS_H;
constexpr float PORTRAIT_MAX_WIDTH = 1200.0f;
constexpr float PORTRAIT_MIN_HEIGHT = SIDEWAYS_W;
constexpr float PORTRAIT_MAX_HEIGHT = 2400.0f;
// Width over height: from 3:2 across the sideways table; taller than wide the upright one.
constexpr float LANDSCAPE_FROM = 1.5f;
constexpr float PORTRAIT_BELOW = 1.0f;
}  // namespace

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::Portrait:
            return "portrait";
        case Shape::Square:
            return "square";
        case Shape::Landscape:
            break;
    }
    return "landscape";
}

LayoutSize LayoutFor(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {};
    const float across = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
    if (across >= LANDSCAPE_FROM) return {};
    if (across >= PORTRAIT_BELOW) {
        // The sideways scale (bound by the width below 16:9) over the whole screen.
        return {Shape::Square, SIDEWAYS_W, std::floor(SIDEWAYS_W / across)};
    }
    const float aspect = 1.0f / across;
    // Turned sideways the same screen shows 1600 x 900 at min(h / 1600, w / 900) pixels a unit;
    // upright, a width of at most 1600 / aspect and a height of at most 900 * aspect keep that.
    const float w = std::clamp(std::floor(PORTRAIT_MIN_HEIGHT / aspect), PORTRAIT_MIN_WIDTH, PORTRAIT_MAX_WIDTH);
    const float h = std::clamp(std::floor(PORTRAIT_MIN_WIDTH * aspect), PORTRAIT_MIN_HEIGHT, PORTRAIT_MAX_HEIGHT);
    return {Shape::Portrait, w, h};
}

LayoutTable TableFor(const LayoutSize& size, const SceneParts& parts) {
    switch (size.shape) {
        case Shape::Portrait:
            return PortraitTable(size, parts);
        case Shape::Square:
            return SquareTable(size, parts);
        case Shape::Landscape:
            break;
    }
    return LandscapeTable(parts);
}
