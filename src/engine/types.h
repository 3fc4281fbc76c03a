#pragma once

#include <cstdint>

namespace plat {

// Colour components in 0..1, as the palettes and the renderer use them.
struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Colour FromBytes(int r8, int g8, int b8, int a8 = 255) {
        return {static_cast<float>(r8) / 255.0f, static_cast<float>(g8) / 255.0f, static_cast<float>(b8) / 255.0f,
                static_cast<float>(a8) / 255.0f};
    }
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The colour a share of the way from one colour to another, keeping the first's opacity.
constexpr Colour Mix(const Colour& from, const Colour& to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share,
            from.a};
}

// Nearest 8-bit value of a 0..1 component, clamped.
std::uint8_t ToByte(float component);

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A rectangle in reference units: x, y is the top-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 Centre() const { return {x + w / 2.0f, y + h / 2.0f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// How far a touch target reaches past each edge of what it draws.
struct Margins {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const Margins&, const Margins&) = default;
};

}  // namespace plat
