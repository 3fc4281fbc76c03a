// Where the reference layout lands in the output, with and without the display's insets.
#include <gtest/gtest.h>

#include "backend/sdl/viewport.h"

namespace {

using plat::sdl::SafeInsets;
using plat::sdl::Viewport;

struct FitCase {
    const char* name;
    int w, h;
    SafeInsets insets;
    float scale, offsetX, offsetY;
};

// The 1600 x 900 layout on a 20:9 phone in landscape has 240-pixel side margins at scale 1.2.
const FitCase CASES[] = {
    {"no insets: centred", 2400, 1080, {}, 1.2f, 240.0f, 0.0f},
    {"cut-out inside the margin: still centred", 2400, 1080, {100, 0, 0, 0}, 1.2f, 240.0f, 0.0f},
    {"cut-out wider than the margin: moved just clear", 2400, 1080, {300, 0, 0, 0}, 1.2f, 300.0f, 0.0f},
    {"cut-out on the right", 2400, 1080, {0, 0, 300, 0}, 1.2f, 180.0f, 0.0f},
    {"both sides: smaller, between them", 2400, 1080, {300, 0, 300, 0}, 1.125f, 300.0f, 33.75f},
    {"top inset on a tall output", 1600, 1000, {0, 80, 0, 0}, 1.0f, 0.0f, 80.0f},
    {"negative insets count as none", 2400, 1080, {-50, -10, 0, 0}, 1.2f, 240.0f, 0.0f},
    {"insets that leave no room are ignored", 2400, 1080, {1200, 0, 1200, 0}, 1.2f, 240.0f, 0.0f},
};

TEST(Viewport, FitKeepsTheLayoutClearOfInsetsAndCentredWhereItCan) {
    for (const FitCase& c : CASES) {
        SCOPED_TRACE(c.name);
        const Viewport v = Viewport::Fit(c.w, c.h, 1600.0f, 900.0f, c.insets);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_NEAR(v.offsetX, c.offsetX, 0.01f);
        EXPECT_NEAR(v.offsetY, c.offsetY, 0.01f);
        // A tap inside a believed inset lands outside the layout.
        if (c.insets.left > 0 && c.insets.left + c.insets.right < c.w) {
            EXPECT_LT(v.ToReference({static_cast<float>(c.insets.left) - 1.0f, 500.0f}).x, 0.0f);
        }
    }
}

TEST(Viewport, NothingToDrawOnAnEmptyOutput) {
    EXPECT_FALSE(Viewport::Fit(0, 1080, 1600.0f, 900.0f).Visible());
    EXPECT_FALSE(Viewport::Fit(2400, 1080, 0.0f, 900.0f, {10, 10, 10, 10}).Visible());
}

}  // namespace
