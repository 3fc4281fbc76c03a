// The daily terminal through the real binary: one board a date whatever ran before, one game a
// day, a streak over scripted days, and pictures of the record page.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <variant>

#include "sdl/game_run.h"
#include "sys/folder_lock.h"
#include "sys/prefs.h"

using nlohmann::json;

namespace {

constexpr const char* DAY = "2026-12-23";
// The board of DAY, pinned: the web page's test expects the same, and a change to the deal
// would give every player a different puzzle from the one already shared.
constexpr const char* DAY_PASSWORD = "FORTE";
const std::vector<std::string> DAY_CANDIDATES{"SHIPS", "FORTE", "GUISE", "CURLY", "GRAPH", "SKILL", "CRAVE", "YOKEL"};

const std::string SETTLED_PREFS = "int FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";

void Settle(const GameDriver& game, const std::string& extra = "") {
    std::filesystem::create_directories(game.File("data"));
    std::ofstream(game.File("data/prefs.txt")) << SETTLED_PREFS << extra;
}

const std::string OPEN_DAILY = "tap freePlay\nframes 2\ntap freePlayDaily\nframes 2\n";

// What makes a board: the password, the candidates and every cell's label.
json Board(const json& state) {
    json labels = json::array();
    for (const json& cell : state["cells"]) labels.push_back(cell["label"]);
    return {{"password", state["password"]}, {"candidates", state["candidates"]}, {"labels", labels}};
}

// The daily board after `before`, which ends on the main menu, or on free play when `onFreePlay`.
json DailyBoard(const std::string& before, std::uint64_t seed, const std::string& date = DAY, bool onFreePlay = false) {
    GameDriver game;
    Settle(game);
    const std::string open = onFreePlay ? "tap freePlayDaily\nframes 2\n" : OPEN_DAILY;
    const GameRun run = game.Run("frames 2\n" + before + open, seed, {"--date", date});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["page"], "game");
    EXPECT_EQ(run.state["daily"]["inGame"], true);
    if (onFreePlay) {
        EXPECT_EQ(run.state["record"]["free"]["played"], 1) << "the free game did not finish";
    }
    return Board(run.state);
}

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

std::string TapCell(int cell) { return "tap cell:" + std::to_string(cell) + "\nframes 1\n"; }

}  // namespace

TEST(DailyEndToEnd, TheBoardOfADateIsTheSameWhateverRanBefore) {
    const json first = DailyBoard("", 7);
    EXPECT_EQ(first["password"], DAY_PASSWORD);
    EXPECT_EQ(first["candidates"], DAY_CANDIDATES);
    EXPECT_EQ(DailyBoard("", 7), first) << "a second launch";
    EXPECT_EQ(DailyBoard("wait 6\n", 8), first) << "after the title effect and another seed";

    // A free game played to its end first, on a board of its own.
    GameDriver scout;
    Settle(scout);
    const json free = scout.Run("frames 2\n" + StartGame("freePlayEasy"), 9).state;
    const auto password = CellsOfWord(free, free["password"]);
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(DailyBoard(StartGame("freePlayEasy") + TapCell(password[0]) + "wait 8\n", 9, DAY, true), first)
        << "after a free game";

    EXPECT_NE(DailyBoard("", 7, "2026-12-24")["password"], DAY_PASSWORD) << "the next day";
}

TEST(DailyEndToEnd, AStreakOverThreeDaysEndsWithALossAndASecondGameIsRefused) {
    GameDriver game;
    Settle(game);
    struct Day {
        const char* date;
        bool win;
        int streak, best, played;
    };
    const Day days[] = {
        {"2026-12-20", true, 1, 1, 1},
        {"2026-12-21", true, 2, 2, 2},
        {"2026-12-22", true, 3, 3, 3},
        {"2026-12-23", false, 0, 3, 4},
    };
    for (const Day& day : days) {
        SCOPED_TRACE(day.date);
        GameDriver scout;  // reads the day's board without spending the day
        Settle(scout);
        const json board = scout.Run("frames 2\n" + OPEN_DAILY, 7, {"--date", day.date}).state;
        const auto password = CellsOfWord(board, board["password"]);
        ASSERT_FALSE(password.empty());
        const std::string play = day.win
                                     ? TapCell(password[0]) + "wait 8\n"
                                     : "tap pauseButton\nframes 1\ntap pauseExit\nframes 1\ntap pauseExit\nframes 1\n";
        const GameRun run = game.Run("frames 2\n" + OPEN_DAILY + play, 7, {"--date", day.date});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["page"], "record");
        EXPECT_EQ(run.state["record"]["streak"], day.streak);
        EXPECT_EQ(run.state["record"]["bestStreak"], day.best);
        EXPECT_EQ(run.state["record"]["daily"]["played"], day.played);
        EXPECT_EQ(run.state["daily"]["result"], day.win ? "won" : "lost");
        EXPECT_EQ(run.state["daily"]["entry"], day.win ? "DAILY: WON IN 1" : "DAILY: LOCKED");
    }

    // The same day again: the entry opens the record and deals nothing.
    const GameRun again = game.Run("frames 2\n" + OPEN_DAILY, 8, {"--date", "2026-12-23"});
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.state["page"], "record");
    EXPECT_EQ(again.state["password"], "");
    EXPECT_EQ(again.state["record"]["daily"]["played"], 4);
    EXPECT_EQ(again.state["prefs"]["DAILY_BEST_STREAK_KEY"], 3);

    const GameRun bad = game.Run("frames 1\n", 7, {"--date", "2026-02-30"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.errors.find("--date needs a day as YYYY-MM-DD"), std::string::npos) << bad.errors;
}

TEST(DailyEndToEnd, RecordPageInADarkAndTheLightPaletteAtDesktopAndPhoneSizes) {
    struct Case {
        int palette;
        const char* size;
        Rgb fore, back;
    };
    const Rgb dark{55, 55, 55};
    const Rgb light{231, 231, 231};
    const Case cases[] = {
        {0, "1600x900", {255, 78, 78}, dark},  {5, "1600x900", dark, light},
        {0, "2400x1080", {255, 78, 78}, dark}, {5, "2400x1080", dark, light},
        {2, "1080x2400", {78, 255, 86}, dark},
    };
    // A record with games in every bucket and today's game won, so SHARE shows.
    const std::string record =
        "int FREE_WON_1_KEY 3\nint FREE_WON_2_KEY 7\nint FREE_WON_3_KEY 5\nint FREE_WON_4_KEY 1\nint FREE_LOST_KEY 4\n"
        "int DAILY_WON_1_KEY 1\nint DAILY_WON_2_KEY 4\nint DAILY_WON_3_KEY 2\nint DAILY_LOST_KEY 1\n"
        "int DAILY_STREAK_KEY 5\nint DAILY_BEST_STREAK_KEY 6\nstr DAILY_LAST_WON_KEY 2026-12-23\n"
        "str DAILY_DATE_KEY 2026-12-23\nint DAILY_RESULT_KEY 2\nstr DAILY_MARKS_KEY 2/5 5/5\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.palette) + " at " + c.size);
        GameDriver game;
        Settle(game, record + "int THEME_KEY " + std::to_string(c.palette) + "\n");
        const std::string shot =
            std::string(ZB_TEST_OUTPUT) + "/record-p" + std::to_string(c.palette) + "-" + c.size + ".png";
        const GameRun run =
            game.Run("frames 2\ntap freePlay\nframes 2\ntap freePlayRecord\nframes 2\nscreenshot " + shot + "\n", 7,
                     {"--date", DAY, "--size", c.size});
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(run.state["page"], "record");
        EXPECT_EQ(run.state["record"]["free"]["played"], 20);
        EXPECT_EQ(run.state["record"]["daily"]["winRate"], 88);
        EXPECT_EQ(run.state["record"]["streak"], 5);
        EXPECT_TRUE(run.state["record"]["shareVisible"]);

        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        // The layout in use scaled uniformly into the picture, centred; the elements where it put them.
        const float w = run.state["layout"]["width"];
        const float h = run.state["layout"]["height"];
        const float scale = std::min(static_cast<float>(s->w) / w, static_cast<float>(s->h) / h);
        const float ox = (static_cast<float>(s->w) - w * scale) / 2.0f;
        const float oy = (static_cast<float>(s->h) - h * scale) / 2.0f;
        auto at = [&](float x, float y) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + static_cast<int>(oy + y * scale) * s->pitch +
                            static_cast<int>(ox + x * scale) * 4;
            return Rgb{p[0], p[1], p[2]};
        };
        auto corner = [&](const char* name) {
            const auto& r = run.state["layout"]["elements"][name];
            return std::pair<float, float>{r[0], r[1]};
        };
        // The longest free-play bar (2 guesses) reaches across; the empty daily "4+" is a sliver.
        const auto [fx, fy] = corner("recordFreeBar1");
        const auto [dx, dy] = corner("recordDailyBar3");
        EXPECT_EQ(at(fx + 430, fy + 15), c.fore);
        EXPECT_EQ(at(dx + 3, dy + 15), c.fore);
        EXPECT_EQ(at(dx + 30, dy + 15), c.back);
        EXPECT_EQ(at(w / 2, h - 20), c.back);
        EXPECT_EQ(run.state["layout"]["shape"], std::string(c.size) == "1080x2400" ? "portrait" : "landscape");
        SDL_FreeSurface(s);
    }
}

// A second window on a folder another game holds, or a game with no data folder at all: the
// real binary says on its pages that nothing is saved, its daily entry is off, and a won game
// leaves the stored file as it was.
TEST(DailyEndToEnd, AWindowThatSavesNothingSaysSoAndLeavesTheFileAlone) {
    GameDriver game;
    Settle(game, "int SCORE_KEY 680\n");
    const std::string stored = SETTLED_PREFS + "int SCORE_KEY 680\n";
    const std::string shot = std::string(ZB_TEST_OUTPUT) + "/not-saved-phone.png";
    {
        plat::FolderLock first(game.File("data"));  // the first window
        ASSERT_TRUE(first.Held());
        GameDriver scout;
        Settle(scout);
        const json board = scout.Run("frames 2\ntap freePlay\nframes 2\ntap freePlayEasy\nframes 2\n").state;
        const GameRun run = game.Run(
            "frames 2\ntap freePlay\nframes 2\ntap freePlayDaily\nframes 2\n"
            "tap freePlayEasy\nframes 2\n" +
                TapCell(CellsOfWord(board, board["password"]).at(0)) + "wait 8\n",
            7, {"--date", DAY, "--size", "800x450", "--screenshot", shot});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["notSaved"], "Progress is not saved: another window has the game open.");
        EXPECT_EQ(run.state["daily"]["entryEnabled"], false);
        EXPECT_EQ(run.state["daily"]["played"], false);
        EXPECT_GT(run.state["score"]["overall"].get<int>(), 680);
        EXPECT_EQ(run.state["page"], "freeplay");
    }
    std::ifstream in(game.File("data/prefs.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);

    // No folder: HOME and XDG_DATA_HOME unset, a window on SDL's dummy display.
    const std::string dump = game.File("nohome.json").string();
    std::ofstream(game.File("nohome.txt")) << "frames 3\nquit\n";
    const std::string command = "env -u HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                std::string(ZB_GAME_BINARY) + "' --script '" + game.File("nohome.txt").string() +
                                "' --dump-state '" + dump + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const json state = GameDriver::ReadJson(dump);
    EXPECT_EQ(state["notSaved"], "Progress is not saved: there is no data folder to keep it in.");
    EXPECT_EQ(state["daily"]["entryEnabled"], false);
}

// The phone's way out mid-daily: the app goes to the background, where the system ends it
// without a word; the store is on disk, the sound device let go, and a relaunch goes on with the
// day's game.
TEST(DailyEndToEnd, ADailyLeftInTheBackgroundIsStoredSilencedAndResumedAtTheNextLaunch) {
    GameDriver scout;
    Settle(scout);
    const json board = scout.Run("frames 2\n" + OPEN_DAILY, 7, {"--date", DAY}).state;
    const std::vector<int> wrong = WrongWordCells(board);
    ASSERT_FALSE(wrong.empty());

    GameDriver game;
    Settle(game);
    const std::filesystem::path during = game.File("during.json");
    const std::filesystem::path behind = game.File("behind.json");
    // A recording keeps its frames to real time, so the run is still waiting when it is killed.
    const GameRun killed =
        game.Run("frames 2\n" + OPEN_DAILY + TapCell(wrong[0]) + "frames 2\ndump " + during.string() +
                     "\napp background\nframes 2\ndump " + behind.string() + "\nwait 120\n",
                 7, {"--date", DAY}, "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null timeout -s KILL 8");
    EXPECT_EQ(killed.status, 137) << "the run was not the one killed in the background: " << killed.errors;
    const json before = GameDriver::ReadJson(during);
    const json after = GameDriver::ReadJson(behind);
    ASSERT_TRUE(after.is_object()) << "the run did not reach the background before it was killed: " << killed.errors;
    ASSERT_EQ(before["guesses"].size(), 1u);
    EXPECT_EQ(before["audioDevice"], "open");
    EXPECT_EQ(after["audioDevice"], "closed");
    // What the game held in its store when it went behind is what the file holds after the kill.
    const plat::PrefStore onDisk(game.File("data/prefs.txt"));
    json stored = json::object();
    for (const auto& entry : onDisk.Entries())
        std::visit([&](const auto& v) { stored[entry.first] = v; }, entry.second);
    EXPECT_EQ(stored, after["prefs"]);

    const GameRun again = game.Run("frames 2\n", 8, {"--date", DAY});
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.state["page"], "game");
    EXPECT_EQ(again.state["daily"]["inGame"], true);
    EXPECT_EQ(again.state["password"], board["password"]);
    EXPECT_EQ(again.state["guesses"], before["guesses"]);
}
namespace {

// A daily game killed between two guesses (SIGKILL: as the system ending a phone app in the
// background, a crash or a power cut would) is taken up by the next launch where it was: the
// same board, the guesses and their likeness, the lives. Killed again after the next guess,
// and taken up again, it is won as the third guess.
TEST(DailyEndToEnd, AKillBetweenTwoGuessesIsTakenUpByTheNextLaunch) {
    GameDriver game;
    Settle(game);
    // Runs until killed, once the dump says the guess was made.
    const std::string KILL = "timeout -s KILL 8";
    std::string forever;
    for (int i = 0; i < 100; ++i) forever += "wait 3600\n";
    const GameRun first = game.Run(OPEN_DAILY + "dump " + game.File("board.json").string() + "\n", 7, {"--date", DAY});
    ASSERT_EQ(first.status, 0) << first.errors;
    const json board = GameDriver::ReadJson(game.File("board.json"));
    const std::vector<int> wrong = WrongWordCells(board);
    ASSERT_GE(wrong.size(), 2u);
    // That run left the day in play: it is taken up, not counted lost.
    const GameRun killed =
        game.Run("frames 2\n" + TapCell(wrong[0]) + "dump " + game.File("one.json").string() + "\n" + forever, 8,
                 {"--date", DAY}, KILL);
    EXPECT_NE(killed.status, 0) << "the game ended by itself";
    const json one = GameDriver::ReadJson(game.File("one.json"));
    ASSERT_EQ(one["guesses"].size(), 1u);

    const GameRun again = game.Run("frames 2\ndump " + game.File("back.json").string() + "\n" + TapCell(wrong[1]) +
                                       "dump " + game.File("two.json").string() + "\n" + forever,
                                   9, {"--date", DAY}, KILL);
    EXPECT_NE(again.status, 0);
    const json back = GameDriver::ReadJson(game.File("back.json"));
    EXPECT_EQ(back["page"], "game");
    EXPECT_EQ(Board(back)["password"], Board(board)["password"]);
    EXPECT_EQ(back["candidates"], board["candidates"]);
    EXPECT_EQ(back["guesses"], one["guesses"]);
    EXPECT_EQ(back["lives"], one["lives"]);
    EXPECT_EQ(back["daily"]["header"], std::string("DAILY ") + DAY);
    EXPECT_EQ(back["daily"]["likeness"], one["daily"]["likeness"]);
    EXPECT_EQ(back["record"]["daily"]["played"], 0);
    const json two = GameDriver::ReadJson(game.File("two.json"));
    ASSERT_EQ(two["guesses"].size(), 2u);

    const GameRun won =
        game.Run("frames 2\n" + TapCell(CellsOfWord(board, DAY_PASSWORD).at(0)) + "wait 8\n", 10, {"--date", DAY});
    ASSERT_EQ(won.status, 0) << won.errors;
    EXPECT_EQ(won.state["daily"]["result"], "won");
    EXPECT_EQ(won.state["daily"]["entry"], "DAILY: WON IN 3");
    EXPECT_EQ(won.state["record"]["daily"]["guesses"], json::array({0, 0, 1, 0, 0}));
}

// The clock of another age: the year 5000 deals that year's day (no 64-bit nanosecond count
// overflows on the way), and past 9999 there is no daily at all.
TEST(DailyEndToEnd, AClockFarAheadDealsItsOwnDayOrNone) {
    const std::string faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!std::filesystem::exists(faketime)) GTEST_SKIP() << "faketime is not installed (tools/install-deps.sh)";
    // faketime reads no five-digit year: the far clock is 8000 years on from now.
    for (const auto& [clock, date] : {std::pair{"@5000-01-01 12:00:00", "5000-01-01"}, {"+8000y", ""}}) {
        SCOPED_TRACE(clock);
        GameDriver game;
        Settle(game);
        const GameRun run = game.Run("frames 2\n" + OPEN_DAILY, 7, {},
                                     "FAKETIME='" + std::string(clock) + "' LD_PRELOAD='" + faketime +
                                         // A sanitizer build's runtime would refuse a library loaded ahead of it.
                                         "' ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["daily"]["date"], date);
        EXPECT_EQ(run.state["daily"]["inGame"], std::string(date) != "");
        EXPECT_EQ(run.state["daily"]["history"].size(), std::string(date) != "" ? 1u : 0u);
    }
}

// --date with a window and no --data-dir of its own would begin a day in the player's own
// record: refused, with the reason.
TEST(DailyEndToEnd, ADateOnTheRealStoreIsRefused) {
    GameDriver game;
    const std::string err = game.File("err.txt").string();
    const std::string command = "HOME='" + game.Dir().string() + "' XDG_DATA_HOME='" + game.Dir().string() +
                                "' SDL_VIDEODRIVER=dummy '" + std::string(ZB_GAME_BINARY) + "' --date " + DAY +
                                " 2> '" + err + "'";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    std::ifstream in(err);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("--data-dir"), std::string::npos);
    // Nothing was created under the home given.
    EXPECT_TRUE(std::filesystem::is_empty(game.Dir()) || !std::filesystem::exists(game.Dir() / "zorbatin"));
}

}  // namespace
