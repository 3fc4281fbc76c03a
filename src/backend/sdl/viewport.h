#pragma once

#include "backend/sdl/safe_area.h"
#include "engine/types.h"

namespace plat::sdl {

// A rectangle snapped to whole output pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where the reference layout sits in the output: one uniform scale, centred, so the
// margins left over at other aspect ratios belong to no element. The layout keeps clear of
// the display's insets: it stays centred on the whole output where the margins already
// cover them, and moves or shrinks only as far as they need.
struct Viewport {
    float scale = 0.0f;  // output pixels per reference unit; 0 when nothing can be drawn
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    static Viewport Fit(int pixelWidth, int pixelHeight, float referenceWidth, float referenceHeight,
                        const SafeInsets& keepClear = {});
    bool Visible() const { return scale > 0.0f; }

    // A point of the output in reference units; far outside any layout when not visible.
    Vec2 ToReference(Vec2 pixel) const;
    Vec2 ToPixels(Vec2 reference) const;
    // Edges are snapped, not sizes, so neighbouring rectangles tile without gaps.
    PixelRect Snap(const Rect& reference) const;
};

// Nearest int of a pixel coordinate, clamped so damaged layouts cannot overflow.
int RoundPixel(float v);

}  // namespace plat::sdl
