// Whole games played through the real binary with keys only and with the controller path.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdl/game_run.h"

using nlohmann::json;

namespace {

// The first launch answered and the easy game started without a pointer: the consent panels,
// the tutorial, the main menu and the free-play page, with keys or with the pad.
// On each new screen the first key only shows the focus.
const std::string KEYS_TO_GAME =
    "frames 2\n"
    "key tab\nkey tab\nkey return\n"  // the relevant-adverts panel: show the focus, on to I AGREE
    "key end\nkey end\nkey enter\n"   // the age panel: the last group
    "frames 2\n"
    "key end\nkey end\nkey space\n"  // the tutorial's return button
    "frames 2\n"
    "key down\nkey down\nkey return\n"  // the menu's second word, FREE PLAY
    "frames 2\n"
    "key return\nkey return\n"  // EASY
    "frames 2\n";
const std::string PAD_TO_GAME =
    "frames 2\n"
    "pad down\npad down\npad a\n"
    "pad right\npad right\npad right\npad right\npad a\n"
    "frames 2\n"
    "pad right\npad down\npad a\n"  // from the tutorial's first focus, NEXT, down to its return button
    "frames 2\n"
    "pad down\npad down\npad a\n"
    "frames 2\n"
    "pad a\npad a\n"
    "frames 2\n";

int GroupOf(const json& board, int cell) { return board["cells"][static_cast<std::size_t>(cell)]["group"]; }

// The cell a Right press takes the cursor to: past every cell of its group, over the content columns.
int StepRight(const json& board, int cell) {
    int next = cell;
    do {
        ++next;
        if (next % 25 < 7) next += 7 - next % 25;
    } while (next < 250 && GroupOf(board, next) == GroupOf(board, cell));
    return next < 250 ? next : cell;
}

// Presses of `key` (a script line without the name) that walk the cursor from `from` to the group of
// `target`, which lies later on the board. Returns the cell reached.
int WalkRight(const json& board, int from, int target, const std::string& press, std::string& script) {
    int at = from;
    while (GroupOf(board, at) != GroupOf(board, target)) {
        const int next = StepRight(board, at);
        if (next == at) break;
        at = next;
        script += press + "\n";
    }
    return at;
}

json BoardAfter(const std::string& prefix, std::uint64_t seed = 7) {
    GameDriver scout;
    return scout.Run(prefix, seed).state;
}

}  // namespace

TEST(KeysOnly, AGameIsWonWithKeys) {
    const json board = BoardAfter(KEYS_TO_GAME);
    ASSERT_EQ(board["page"], "game");
    EXPECT_TRUE(board["focus"].is_null());  // nothing lit until the game's first key
    const std::string password = board["password"];
    const auto cells = CellsOfWord(board, password);
    ASSERT_FALSE(cells.empty());

    GameDriver game;
    std::string play = KEYS_TO_GAME + "key right\n";  // shows the cursor on the first content cell
    const int at = WalkRight(board, 7, cells.front(), "key right", play);
    ASSERT_EQ(GroupOf(board, at), GroupOf(board, cells.front()));
    play += "frames 1\ndump " + game.File("on.json").string() + "\nkey return\nframes 1\ndump " +
            game.File("won.json").string() + "\nwait 10\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json on = GameDriver::ReadJson(game.File("on.json"));
    EXPECT_EQ(on["focus"], "cell:" + std::to_string(at));
    EXPECT_EQ(on["prompt"], ">" + password);
    for (int c : cells) EXPECT_TRUE(on["cells"][static_cast<std::size_t>(c)]["highlighted"]);
    const json won = GameDriver::ReadJson(game.File("won.json"));
    EXPECT_EQ(won["banner"]["text"], "TERMINAL ACCESSED");
    EXPECT_TRUE(won["focus"].is_null());  // the cells are disabled: no cursor stands on them
    EXPECT_EQ(run.state["page"], "freeplay");
    EXPECT_GE(run.state["prefs"]["SCORE_KEY"].get<int>(), 80);
    EXPECT_EQ(run.state["focus"], "freePlayEasy");  // the focus followed the page change
}

TEST(KeysOnly, AGameIsLostWithKeys) {
    const json board = BoardAfter(KEYS_TO_GAME);
    std::vector<int> wrong = WrongWordCells(board);
    std::sort(wrong.begin(), wrong.end());
    ASSERT_GE(wrong.size(), 3u);
    GameDriver game;
    std::string play = KEYS_TO_GAME + "key right\n";
    int at = 7;
    for (int i = 0; i < 3; ++i) {
        at = WalkRight(board, at, wrong[static_cast<std::size_t>(i)], "key right", play);
        play += "key return\nframes 1\n";
    }
    play += "dump " + game.File("lost.json").string() + "\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json lost = GameDriver::ReadJson(game.File("lost.json"));
    EXPECT_EQ(lost["lives"], 0);
    EXPECT_EQ(lost["guesses"].size(), 3u);
    EXPECT_EQ(lost["banner"]["text"], "TERMINAL LOCKED");
}

TEST(KeysOnly, AGameIsPlayedWithThePad) {
    const json board = BoardAfter(PAD_TO_GAME);
    ASSERT_EQ(board["page"], "game");
    const auto cells = CellsOfWord(board, board["password"]);
    ASSERT_FALSE(cells.empty());
    GameDriver game;
    std::string play = PAD_TO_GAME + "pad start\nframes 1\ndump " + game.File("paused.json").string() +
                       "\npad b\nframes 1\npad right\n";
    WalkRight(board, 7, cells.front(), "pad right", play);
    play += "pad a\nwait 10\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json paused = GameDriver::ReadJson(game.File("paused.json"));
    EXPECT_TRUE(paused["pauseOverlay"]);
    EXPECT_TRUE(paused["focus"].is_null());  // until a key shows it on CONTINUE
    EXPECT_EQ(run.state["page"], "freeplay");
    EXPECT_GE(run.state["score"]["overall"].get<int>(), 80);
}

TEST(KeysOnly, KeysDuringTheEndSequenceAndInBurstsChangeNothing) {
    const json board = BoardAfter(KEYS_TO_GAME);
    const auto cells = CellsOfWord(board, board["password"]);
    GameDriver game;
    std::string play = KEYS_TO_GAME + "key right\n";
    WalkRight(board, 7, cells.front(), "key right", play);
    // Return and Space twice in one frame: only one guess, one win.
    play += "key return\nkey space\nkey return\n";
    for (const char* k : {"return", "space", "enter", "right", "left", "tab", "home", "end", "escape"})
        play += std::string("key ") + k + "\n";
    for (const char* p : {"a", "start", "b", "down"}) play += std::string("pad ") + p + "\n";
    play += "frames 1\ndump " + game.File("end.json").string() + "\nwait 10\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json end = GameDriver::ReadJson(game.File("end.json"));
    ExpectLeftWithoutScoring(run, end);
}

TEST(KeysOnly, TheLineSaysWhatABonusDid) {
    // Seeds are scanned for a board holding each kind of bonus.
    for (const std::string kind : {"extraLife", "removeDud"}) {
        SCOPED_TRACE(kind);
        bool found = false;
        for (std::uint64_t seed = 1; seed < 40 && !found; ++seed) {
            const json board = BoardAfter(FIRST_LAUNCH + StartGame("freePlayHard"), seed);
            for (const auto& [id, group] : board["groups"].items()) {
                if (group["bonus"] != kind || group["cells"].empty()) continue;
                found = true;
                GameDriver game;
                const std::string cell = "cell:" + std::to_string(group["cells"][0].get<int>());
                const GameRun run =
                    game.Run(FIRST_LAUNCH + StartGame("freePlayHard") + "tap " + cell + "\nframes 1\ndump " +
                                 game.File("said.json").string() + "\nwait 2.1\nmove " + cell + "\nframes 1\n",
                             seed);
                ASSERT_EQ(run.status, 0) << run.errors;
                EXPECT_EQ(GameDriver::ReadJson(game.File("said.json"))["prompt"],
                          kind == "extraLife" ? ">ATTEMPT RESTORED" : ">DUD REMOVED");
                // After about two seconds the line shows what is lit again.
                const int lit = run.state["cells"][group["cells"][0].get<std::size_t>()]["group"];
                EXPECT_EQ(run.state["prompt"],
                          ">" + run.state["groups"][std::to_string(lit)]["contents"].get<std::string>());
                break;
            }
        }
        EXPECT_TRUE(found) << "no board with a " << kind << " bonus in the seeds tried";
    }
}
