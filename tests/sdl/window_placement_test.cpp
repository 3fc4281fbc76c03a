// Where the first window opens and where a kept one goes back, as pure functions of the
// displays; RealWindow* tests check the same on a real X server.
#include <gtest/gtest.h>

#include "backend/sdl/window_placement.h"
#include "sys/prefs.h"

using plat::sdl::Box;
using plat::sdl::WindowSize;

TEST(WindowPlacement, FirstWindowFitsEveryScreenWithItsTitleBarInSight) {
    struct Case {
        Box usable, display, expected;
    };
    const Case cases[] = {
        // A bare screen: the whole display is usable.
        {{0, 0, 1280, 720}, {0, 0, 1280, 720}, {64, 36, 1152, 648}},
        {{0, 0, 1366, 768}, {0, 0, 1366, 768}, {75, 42, 1216, 684}},
        {{0, 0, 1600, 900}, {0, 0, 1600, 900}, {80, 45, 1440, 810}},
        {{0, 0, 3840, 2160}, {0, 0, 3840, 2160}, {192, 108, 3456, 1944}},
        // A panel along the top or the bottom takes its share first.
        {{0, 30, 1280, 690}, {0, 0, 1280, 720}, {88, 64, 1104, 621}},
        {{0, 0, 1600, 860}, {0, 0, 1600, 900}, {112, 43, 1376, 774}},
        // A second display to the right.
        {{1920, 0, 1366, 768}, {1920, 0, 1366, 768}, {1995, 42, 1216, 684}},
        // A usable area reported larger than the display is not believed.
        {{0, 0, 2000, 1200}, {0, 0, 1280, 720}, {424, 276, 1152, 648}},
        // An upright monitor opens an upright window, 9:16.
        {{0, 0, 1080, 1920}, {0, 0, 1080, 1920}, {54, 96, 972, 1728}},
        {{0, 0, 1080, 1880}, {0, 0, 1080, 1920}, {67, 100, 945, 1680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.w) + "x" + std::to_string(c.display.h));
        const Box box = plat::sdl::FirstWindow(c.usable, c.display);
        EXPECT_EQ(box, c.expected);
        EXPECT_TRUE(c.usable.Contains(box));
        EXPECT_EQ(c.display.w > c.display.h ? box.w * 9 : box.w * 16,
                  c.display.w > c.display.h ? box.h * 16 : box.h * 9);  // 16:9 or 9:16 exactly
        // The margin above the window holds a title bar.
        EXPECT_GE(box.y - c.usable.y, 30);
    }
}

TEST(WindowPlacement, ANearSquareDisplayGetsAWindowOfItsOwnShape) {
    // 4:3, 5:4 and square displays: the usable area less the margin, which the square layout fills.
    for (const Box& display : {Box{0, 0, 1024, 768}, Box{0, 0, 1280, 1024}, Box{0, 0, 1200, 1200}}) {
        const Box box = plat::sdl::FirstWindow(display, display);
        EXPECT_TRUE(display.Contains(box));
        EXPECT_NEAR(static_cast<double>(box.w) / box.h, static_cast<double>(display.w) / display.h, 0.01);
        EXPECT_GE(box.y, 30);
        EXPECT_GE(box.w, display.w * 85 / 100);
    }
}

TEST(WindowPlacement, MinimumKeepsTextReadableUnlessAnExactSizeOrTheScreenIsSmaller) {
    const Box screen{0, 0, 1920, 1080};
    EXPECT_EQ(plat::sdl::MinimumWindow(std::nullopt, screen), (WindowSize{640, 360}));
    EXPECT_EQ(plat::sdl::MinimumWindow(WindowSize{1600, 900}, screen), (WindowSize{640, 360}));
    EXPECT_EQ(plat::sdl::MinimumWindow(WindowSize{200, 150}, screen), (WindowSize{200, 150}));
    EXPECT_EQ(plat::sdl::MinimumWindow(std::nullopt, {0, 0, 600, 1000}), (WindowSize{600, 360}));
}

TEST(WindowPlacement, AKeptWindowGoesBackOnlyWhereItStillFits) {
    const std::vector<Box> two{{0, 0, 1920, 1050}, {1920, 0, 1280, 690}};
    const WindowSize minimum{640, 360};
    struct Case {
        const char* what;
        Box kept;
        std::optional<Box> expected;
    };
    const Case cases[] = {
        {"where it was", {100, 80, 1200, 700}, Box{100, 80, 1200, 700}},
        {"on the second display", {2000, 50, 1000, 600}, Box{2000, 50, 1000, 600}},
        {"its display is gone: centred on the first", {3400, 50, 1000, 600}, Box{460, 225, 1000, 600}},
        {"partly off the screen: centred", {-300, 500, 1200, 700}, Box{360, 175, 1200, 700}},
        {"larger than any display: a first window instead", {0, 0, 3456, 1944}, std::nullopt},
        {"below the minimum", {10, 10, 200, 150}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::sdl::PutBack(c.kept, two, minimum), c.expected) << c.what;
    EXPECT_EQ(plat::sdl::PutBack({0, 0, 800, 600}, {}, minimum), std::nullopt);
}

TEST(WindowPlacement, KeptWindowRoundTripsThroughTheStoreAndOddValuesAreIgnored) {
    plat::PrefStore store;
    EXPECT_EQ(plat::sdl::ReadKeptWindow(store), std::nullopt);
    const plat::sdl::KeptWindow kept{{-20, 40, 1280, 720}, true, false};
    plat::sdl::WriteKeptWindow(store, kept);
    EXPECT_EQ(plat::sdl::ReadKeptWindow(store), kept);
    EXPECT_EQ(store.GetInt(plat::sdl::WINDOW_MAXIMISED_KEY, -1), 1);
    store.SetInt(plat::sdl::WINDOW_WIDTH_KEY, 0);
    EXPECT_EQ(plat::sdl::ReadKeptWindow(store), std::nullopt);
}
