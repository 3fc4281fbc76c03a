// Whole games upright through the game binary, on a phone and a tablet, with the pictures kept
// for looking at: the board is drawn where the dump says, and the dump names what it names
// sideways.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <set>
#include <string>

#include "sdl/game_run.h"

using nlohmann::json;

namespace {

// Gathers only the keys under layout.elements and drops their rectangles. The set sorts them, so
// two dumps compare equal whatever order they list their elements in.
std::set<std::string> Names(const json& state) {
    std::set<std::string> out;
    for (const auto& [name, rect] : state["layout"]["elements"].items()) out.insert(name);
    return out;
}

// Whether any pixel inside a rectangle of the layout differs from the one at its top-left corner.
bool DrawnIn(const std::string& png, const json& layout, const json& rect) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // A picture that can't be loaded counts as nothing drawn, so a missing screenshot fails the
    // caller's EXPECT_TRUE.
    if (!loaded) return false;
    // The reader below steps four bytes a pixel, so whatever format the PNG loaded as is first
    // brought to 32 bits.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const float w = layout["width"];
    const float h = layout["height"];
    // The smaller ratio fits the whole layout into the picture, and the other axis gets equal
    // margins. A 900-wide layout across 1170 pixels, with the width the tighter fit, gives 1170 /
    // 900 = 1.3 and ox = 0.
    const float scale = std::min(static_cast<float>(s->w) / w, static_cast<float>(s->h) / h);
    const float ox = (static_cast<float>(s->w) - w * scale) / 2.0f;
    const float oy = (static_cast<float>(s->h) - h * scale) / 2.0f;
    auto at = [&](int x, int y) {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    };
    // A rect holds x, y, width and height in layout units. Each side is pulled in by a pixel so
    // that a neighbour's edge or a rounded border isn't taken for content. At scale 1.3 without a
    // margin, x 50 and width 200 span 65 to 325, and columns 66 to 323 are scanned.
    const int x0 = static_cast<int>(ox + rect[0].get<float>() * scale) + 1;
    const int y0 = static_cast<int>(oy + rect[1].get<float>() * scale) + 1;
    const int x1 = static_cast<int>(ox + (rect[0].get<float>() + rect[2].get<float>()) * scale) - 1;
    const int y1 = static_cast<int>(oy + (rect[1].get<float>() + rect[3].get<float>()) * scale) - 1;
    bool drawn = false;
    // The scan stops at the first pixel unlike the corner. One flat colour, or a rect too small to
    // leave any pixels, gives false.
    for (int y = y0; y < y1 && !drawn; ++y)
        for (int x = x0; x < x1 && !drawn; ++x) drawn = at(x, y) != at(x0, y0);
    SDL_FreeSurface(s);
    return drawn;
}

}  // namespace

// Plays each size twice: a first run dumps the board to learn which cells to tap, then a second
// repeats the same opening and taps them.
TEST(PortraitEndToEnd, AWholeGameUprightOnAPhoneAndATabletDrawsTheBoardWhereTheDumpSays) {
    struct Case {
        const char* size;
        float width;
    };
    for (const Case& c : {Case{"1170x2532", 900}, Case{"1536x2048", 1200}}) {
        SCOPED_TRACE(c.size);
        GameDriver game;
        const std::string start = FIRST_LAUNCH + StartGame("freePlayMedium") + "frames 120\n";
        const GameRun look =
            game.Run(start + "dump " + game.File("board.json").string() + "\n", 11, {"--size", c.size});
        ASSERT_EQ(look.status, 0) << look.errors;
        const json board = GameDriver::ReadJson(game.File("board.json"));
        ASSERT_EQ(board["layout"]["shape"], "portrait");
        ASSERT_EQ(board["layout"]["width"], c.width);
        const std::vector<int> wrong = WrongWordCells(board);
        const std::vector<int> password = CellsOfWord(board, board["password"]);
        // Both lists are indexed at 0 for the taps below, so an empty one must end the test here.
        ASSERT_FALSE(wrong.empty());
        ASSERT_FALSE(password.empty());

        GameDriver play;
        const std::string shot = std::string(ZB_TEST_OUTPUT) + "/portrait-" + c.size;
        // The dump follows the guess screenshot with no frames between, so its rectangles describe
        // that picture. The password is tapped only afterwards, which leaves run.state to tell how
        // the game ended.
        const GameRun run = play.Run(start + "tap cell:" + std::to_string(wrong[0]) + "\nframes 30\nscreenshot " +
                                         shot + "-guess.png\ndump " + play.File("mid.json").string() +
                                         "\ntap cell:" + std::to_string(password[0]) + "\nframes 30\nscreenshot " +
                                         shot + "-won.png\nwait 12\nscreenshot " + shot + "-after.png\n",
                                     11, {"--size", c.size});
        ASSERT_EQ(run.status, 0) << run.errors;
        const json mid = GameDriver::ReadJson(play.File("mid.json"));
        ASSERT_EQ(mid["guesses"].size(), 1u);
        EXPECT_EQ(mid["lives"], 2);
        EXPECT_EQ(run.state["page"], "freeplay");
        EXPECT_GT(run.state["score"]["overall"].get<int>(), 0);
        // The address of the first row, the wrong word and its listed guess are drawn where the dump puts them.
        EXPECT_TRUE(DrawnIn(shot + "-guess.png", mid["layout"], mid["cells"][0]["rect"]));
        EXPECT_TRUE(DrawnIn(shot + "-guess.png", mid["layout"], mid["cells"][wrong[0]]["rect"]));
        EXPECT_TRUE(DrawnIn(shot + "-guess.png", mid["layout"], mid["layout"]["elements"]["guessHeading"]));
    }
}

TEST(PortraitEndToEnd, TheDumpNamesTheSameElementsEitherWayUp) {
    GameDriver game;
    const std::string script = FIRST_LAUNCH + StartGame("freePlayHard") + "frames 60\n";
    const GameRun sideways = game.Run(script, 3, {"--size", "2532x1170"});
    const GameRun upright = game.Run(script, 3, {"--size", "1170x2532"});
    ASSERT_EQ(sideways.status, 0) << sideways.errors;
    ASSERT_EQ(upright.status, 0) << upright.errors;
    EXPECT_EQ(sideways.state["layout"]["shape"], "landscape");
    EXPECT_EQ(upright.state["layout"]["shape"], "portrait");
    EXPECT_EQ(Names(sideways.state), Names(upright.state));
    // Two empty sets would also be equal, so the comparison above needs a floor on the count.
    EXPECT_GT(Names(upright.state).size(), 10u);
    // The same board, cell by cell: the layout draws nothing from the random source.
    ASSERT_EQ(sideways.state["cells"].size(), 250u);
    for (std::size_t i = 0; i < 250; ++i) {
        EXPECT_EQ(sideways.state["cells"][i]["label"], upright.state["cells"][i]["label"]) << i;
        EXPECT_EQ(sideways.state["cells"][i]["group"], upright.state["cells"][i]["group"]) << i;
    }
}
