// Pixels of real offscreen screenshots in each palette.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "sdl/game_run.h"

namespace {

// Runs the game with a chosen prefs file and input script, then checks single pixels of the PNG
// screenshots it saves. Each case writes its prefs before the run, asserts a clean exit and the
// expected state, and only then loads the pictures, so a wrong colour isn't confused with a run
// that went astray. Expected colours are compared exactly, with no tolerance.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Lets a failed colour comparison print the channels as numbers, such as (55,55,55).
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// Owns the loaded surface and frees it on destruction. A failed load leaves it null, so check Ok()
// before calling At().
class Picture {
public:
    explicit Picture(const std::string& file) : surface_(IMG_Load(file.c_str())) {}
    ~Picture() { SDL_FreeSurface(surface_); }
    bool Ok() const { return surface_ != nullptr; }
    // Converts the whole surface on each call so that the bytes are in R, G, B, A order whatever
    // format the PNG loaded as. Rows are stepped by pitch, since they may be padded. The
    // coordinates aren't checked and must lie inside the picture.
    Rgb At(int x, int y) const {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        const Rgb c{p[0], p[1], p[2]};
        SDL_FreeSurface(s);
        return c;
    }

private:
    SDL_Surface* surface_;
};

const Rgb DARK{55, 55, 55};
const Rgb LIGHT{231, 231, 231};

}  // namespace

TEST(ThemePixels, BackgroundAndCellsInADarkAndTheLightPalette) {
    struct Case {
        int palette;
        Rgb fore, back;
    };
    // Palette 5 is dark on light, the reverse of the other two, so a fixed background colour would
    // fail a case.
    for (const Case& c : {Case{0, {255, 78, 78}, DARK}, Case{2, {78, 255, 86}, DARK}, Case{5, DARK, LIGHT}}) {
        SCOPED_TRACE(c.palette);
        GameDriver game;
        std::filesystem::create_directories(game.File("data"));
        // The temporary stream closes at the end of this statement, so the prefs are on disk
        // before the game starts.
        std::ofstream(game.File("data/prefs.txt"))
            << "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\nint THEME_KEY " << c.palette << "\n";
        // Cell 57 is hovered (highlighted); cell 80 rests.
        const GameRun run = game.Run("frames 2\n" + StartGame("freePlayMedium") +
                                     "move cell:57\nframes 1\nscreenshot " + game.File("shot.png").string() + "\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto& hovered = run.state["cells"][57];
        const auto& resting = run.state["cells"][80];
        ASSERT_TRUE(hovered["highlighted"]);
        ASSERT_FALSE(resting["highlighted"]);

        Picture shot(game.File("shot.png").string());
        ASSERT_TRUE(shot.Ok());
        // The rectangle's x and y serve directly as screenshot pixels: a left edge of 100.7
        // truncates to 100 and samples at 102.
        auto corner = [](const nlohmann::json& cell) {  // inside the cell, clear of its glyph
            return std::pair<int, int>{static_cast<int>(cell["rect"][0].get<float>()) + 2,
                                       static_cast<int>(cell["rect"][1].get<float>()) + 2};
        };
        EXPECT_EQ(shot.At(2, 890), c.back);  // the camera colour in a margin of the layout
        const auto [hx, hy] = corner(hovered);
        EXPECT_EQ(shot.At(hx, hy), c.fore);
        const auto [rx, ry] = corner(resting);
        EXPECT_EQ(shot.At(rx, ry), c.back);
    }
}

TEST(ThemePixels, TheFocusRingIsDrawnInThePaletteOnlyAfterAKey) {
    // Around a text button the ring takes the button's text colour.
    struct Case {
        int palette;
        Rgb text, back;
    };
    for (const Case& c : {Case{0, LIGHT, DARK}, Case{5, DARK, LIGHT}}) {
        SCOPED_TRACE(c.palette);
        GameDriver game;
        std::filesystem::create_directories(game.File("data"));
        std::ofstream(game.File("data/prefs.txt"))
            << "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\nint THEME_KEY " << c.palette << "\n";
        // Both pictures come from one run, with the Tab press as the only input between them.
        const GameRun run = game.Run("frames 2\ntap freePlay\nframes 2\nscreenshot " + game.File("plain.png").string() +
                                     "\nkey tab\nframes 1\nscreenshot " + game.File("ring.png").string() + "\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.state["focus"], "freePlayEasy");
        // Just above EASY's rectangle (160, 276, 600 x 130), where the ring's top edge runs.
        Picture plain(game.File("plain.png").string());
        Picture ring(game.File("ring.png").string());
        ASSERT_TRUE(plain.Ok() && ring.Ok());
        // x 460 is the button's middle, 160 + 600 / 2. y 268 is 8 pixels above its top edge at
        // 276, and 274 is 2 above.
        EXPECT_EQ(plain.At(460, 268), c.back);
        EXPECT_EQ(ring.At(460, 268), c.text);
        EXPECT_EQ(ring.At(460, 274), c.back);  // a gap between the ring and the button
    }
}

TEST(ThemePixels, TheLeaderboardOverlayDimsTheWholeWindowMarginsIncluded) {
    // A window wider and one taller than any layout leave margins beside or around it: the
    // middle of each edge is in one where there is one.
    struct Case {
        const char* size;
        int w, h;
    };
    for (const Case& c : {Case{"1280x360", 1280, 360}, Case{"640x641", 640, 641}}) {
        SCOPED_TRACE(c.size);
        GameDriver game;
        std::filesystem::create_directories(game.File("data"));
        // No theme is stored here, so the DARK checks below also rely on the default palette.
        std::ofstream(game.File("data/prefs.txt"))
            << "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";
        const GameRun run =
            game.Run("frames 2\ntap freePlay\nframes 2\nscreenshot " + game.File("plain.png").string() +
                         "\ntap freeTrophyIcon\nframes 2\nscreenshot " + game.File("shaded.png").string() + "\n",
                     7, {"--size", c.size});
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_TRUE(run.state["panels"]["leaderboard"]);
        Picture plain(game.File("plain.png").string());
        Picture shaded(game.File("shaded.png").string());
        ASSERT_TRUE(plain.Ok() && shaded.Ok());
        // The shade is sampled from the picture itself, so the test demands an even dimming
        // without fixing its strength.
        const Rgb shade = shaded.At(c.w / 2, 1);
        EXPECT_NE(shade, DARK);
        // Middles of the left, right and bottom edges; for 1280x360 these are (1,180), (1278,180)
        // and (640,358).
        for (const auto& [x, y] : {std::pair{1, c.h / 2}, std::pair{c.w - 2, c.h / 2}, std::pair{c.w / 2, c.h - 2}}) {
            EXPECT_EQ(plain.At(x, y), DARK) << x << "," << y;
            EXPECT_EQ(shaded.At(x, y), shade) << x << "," << y;
        }
    }
}
