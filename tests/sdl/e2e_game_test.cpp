// Whole games played through the real binary: seeded runs, pointer taps, state dumps.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "backend/sdl/font_set.h"
#include "backend/sdl/rw_file.h"
#include "sdl/game_run.h"
#include "sys/folder_lock.h"
#include "sys/log.h"
#include "sys/resources.h"

using nlohmann::json;

namespace {

// Plays scripted games through the built binary and checks the JSON state it dumps, its stored
// prefs, its error output and its screenshots. Many tests first read the board in a scout run,
// then replay the same seed and steps in a run of their own with taps aimed at known cells; this
// holds only while both runs use the same seed and opening script. Mid-game moments are caught by
// `dump` lines in the script, while the end state comes back with the run. Tests of installs,
// missing displays and bad arguments build a shell command themselves and read its exit code and
// error file.
bool AllCellsDisabled(const json& state) {
    return std::all_of(state["cells"].begin(), state["cells"].end(), [](const json& c) { return !c["enabled"]; });
}

// The board the seed gives after a first launch, read in a run of its own: the same seed and
// the same steps give the same board in the next run.
json BoardOf(const std::string& difficulty, std::uint64_t seed = 7) {
    // A driver of its own keeps the scout's score and prefs out of the test's data folder. Callers
    // that then run without naming a seed rely on Run's default being the same 7.
    GameDriver scout;
    return scout.Run(FIRST_LAUNCH + StartGame(difficulty), seed).state;
}

// The frame after the tap lets the game act on it before the script's next line.
std::string TapCell(int cell) { return "tap cell:" + std::to_string(cell) + "\nframes 1\n"; }

}  // namespace

TEST(EndToEnd, FirstLaunchShowsTutorialAndConsentPanels) {
    GameDriver game;
    const GameRun run = game.Run("frames 2\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["page"], "tutorial");
    EXPECT_TRUE(run.state["panels"]["relevant"]);
    EXPECT_TRUE(run.state["panels"]["age"]);
    EXPECT_EQ(run.state["tutorialSlide"], 0);
}

// Follows one win through its stages in a single run, then launches again on the same data folder
// to show that the score and the end of the first launch were both stored.
TEST(EndToEnd, WinScoresStoresAndClearsFirstLaunch) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    ASSERT_EQ(board["page"], "game");
    const auto password = CellsOfWord(board, board["password"]);
    ASSERT_FALSE(password.empty());

    // Waits add up from the guess: the scramble is dumped at about 3.2 s, the count-up at 5.2 s,
    // and the run ends at about 10.2 s, back on the free play page. A change to the end sequence's
    // timing has to be matched here.
    const std::string play = FIRST_LAUNCH + StartGame("freePlayEasy") + TapCell(password[1]) + "dump " +
                             game.File("during.json").string() + "\n" +
                             "wait 3.2\n"  // part-way through the scramble
                             "dump " +
                             game.File("scramble.json").string() + "\n" +
                             "wait 2\n"  // the count-up has begun
                             "dump " +
                             game.File("countup.json").string() + "\n" + "wait 5\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;

    const json during = GameDriver::ReadJson(game.File("during.json"));
    EXPECT_EQ(during["banner"], (json{{"visible", true}, {"text", "TERMINAL ACCESSED"}}));
    EXPECT_TRUE(AllCellsDisabled(during));
    const json scramble = GameDriver::ReadJson(game.File("scramble.json"));
    EXPECT_TRUE(scramble["banner"]["visible"]);
    EXPECT_TRUE(AllCellsDisabled(scramble));

    // The exact score is not pinned, just its floor; the label and the stored value are then
    // compared with whatever was won.
    const int won = run.state["score"]["overall"];
    EXPECT_GE(won, 80);  // the password alone is worth 80 on easy
    EXPECT_EQ(run.state["page"], "freeplay");
    EXPECT_EQ(run.state["scoreLabel"], "Score: " + std::to_string(won));
    EXPECT_EQ(run.state["prefs"]["SCORE_KEY"], won);
    EXPECT_FALSE(run.state["banner"]["visible"]);

    // The count-up shows values between the old and the new score.
    const std::string counting = GameDriver::ReadJson(game.File("countup.json"))["scoreLabel"];
    // Takes the number after the first space: in "Score: 42" the space is at index 6, so the text
    // from index 7, "42", is parsed.
    const int shown = std::stoi(counting.substr(counting.find(' ') + 1));
    // Both bounds are strict, so a dump taken before the count-up starts or after it ends fails
    // the test.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, won);

    // A second launch opens the main menu and reads the stored score.
    const GameRun again = game.Run("frames 2\n", 8);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.state["page"], "mainmenu");
    EXPECT_EQ(again.state["score"]["overall"], won);
    EXPECT_EQ(again.state["scoreLabel"], "Score: " + std::to_string(won));
    EXPECT_FALSE(again.state["panels"]["relevant"]);
    EXPECT_FALSE(again.state["panels"]["age"]);
}

// Spends all three lives on wrong words, dumps the state at the moment of locking, then lets the
// scramble run out and compares the cells with the board read beforehand.
TEST(EndToEnd, LossLeavesPasswordReadableAndHighlighted) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    const auto wrong = WrongWordCells(board);
    ASSERT_GE(wrong.size(), 3u);
    std::string play = FIRST_LAUNCH + StartGame("freePlayEasy");
    // The three cells have to belong to three different words, as the locked dump must list three
    // guesses.
    for (int i = 0; i < 3; ++i) play += TapCell(wrong[static_cast<std::size_t>(i)]);
    play += "dump " + game.File("locked.json").string() + "\nwait 4.5\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;

    const json locked = GameDriver::ReadJson(game.File("locked.json"));
    EXPECT_EQ(locked["lives"], 0);
    EXPECT_EQ(locked["banner"], (json{{"visible", true}, {"text", "TERMINAL LOCKED"}}));
    EXPECT_EQ(locked["guesses"].size(), 3u);

    // After the scramble, only the password is left readable, and it is highlighted.
    const std::string password = board["password"];
    ASSERT_EQ(run.state["page"], "game");
    const auto cells = CellsOfWord(run.state, password);
    ASSERT_EQ(cells.size(), password.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const json& cell = run.state["cells"][static_cast<std::size_t>(cells[i])];
        EXPECT_EQ(cell["label"], password.substr(i, 1));
        EXPECT_TRUE(cell["highlighted"]);
    }
    // Compares with the labels the board was dealt, so a wrong word whose checked cell still shows
    // its old letter fails.
    for (const auto& other : WrongWordCells(board))
        EXPECT_NE(run.state["cells"][static_cast<std::size_t>(other)]["label"],
                  board["cells"][static_cast<std::size_t>(other)]["label"]);
}

TEST(EndToEnd, GuessListShowsLikenessAndCostsALife) {
    GameDriver game;
    const json board = BoardOf("freePlayMedium");
    const auto wrong = WrongWordCells(board);
    ASSERT_FALSE(wrong.empty());
    const GameRun run = game.Run(FIRST_LAUNCH + StartGame("freePlayMedium") + TapCell(wrong[0]));
    ASSERT_EQ(run.status, 0) << run.errors;
    // From the tapped cell to its group, and from the group to its word. Groups are keyed by text
    // in the JSON, so the cell's numeric group id is turned into a string first.
    const std::string guess =
        board["groups"][std::to_string(board["cells"][static_cast<std::size_t>(wrong[0])]["group"].get<int>())]
             ["contents"];
    const std::string password = board["password"];
    int likeness = 0;
    // Likeness is worked out here independently of the game: the letters that match in the same
    // position. FORTE against GUISE gives 1, for the final E. The words must be of equal length
    // for guess[i] to stay in range.
    for (std::size_t i = 0; i < password.size(); ++i) likeness += guess[i] == password[i];
    ASSERT_EQ(run.state["guesses"].size(), 1u);
    EXPECT_EQ(run.state["guesses"][0]["guess"], guess);
    EXPECT_EQ(run.state["guesses"][0]["likeness"], "LIKENESS: " + std::to_string(likeness));
    EXPECT_EQ(run.state["lives"], 2);
    EXPECT_EQ(run.state["difficultyLabel"], "MEDIUM");
}

TEST(EndToEnd, BonusPairsRestoreALifeOrRemoveADud) {
    // Seeds are scanned for a board holding each kind of bonus.
    for (const std::string kind : {"extraLife", "removeDud"}) {
        SCOPED_TRACE(kind);
        bool found = false;
        // Tries seeds 1 to 39 and stops at the first board with the wanted bonus. Every seed costs
        // a launch of the binary, so stopping early matters.
        for (std::uint64_t seed = 1; seed < 40 && !found; ++seed) {
            GameDriver game;
            const json board = BoardOf("freePlayHard", seed);
            for (const auto& [id, group] : board["groups"].items()) {
                // A group without a bonus holds null here, which differs from either kind and is
                // skipped. A group with no cells offers nothing to tap.
                if (group["bonus"] != kind || group["cells"].empty()) continue;
                found = true;
                const auto wrong = WrongWordCells(board);
                ASSERT_FALSE(wrong.empty());
                // A wrong guess first, so there is a life to restore.
                const GameRun run = game.Run(
                    FIRST_LAUNCH + StartGame("freePlayHard") + TapCell(wrong[0]) + TapCell(group["cells"][0]), seed);
                ASSERT_EQ(run.status, 0) << run.errors;
                // The wrong guess takes lives from 3 to 2. An extra life must bring them back to
                // 3; a removed dud leaves them at 2 and the dud list one shorter than on the
                // untouched board.
                if (kind == "extraLife") {
                    EXPECT_EQ(run.state["lives"], 3);
                } else {
                    EXPECT_EQ(run.state["lives"], 2);
                    EXPECT_EQ(run.state["duds"].size() + 1, board["duds"].size());
                }
                // The pair is used up: its cells now hold no bonus.
                EXPECT_TRUE(run.state["groups"][id].is_null() || run.state["groups"][id]["bonus"].is_null());
                // One bonus of the kind is enough; going on would launch the game again for any
                // further group that matches.
                break;
            }
        }
        EXPECT_TRUE(found) << "no board with a " << kind << " bonus in the seeds tried";
    }
}

TEST(EndToEnd, PauseAndExitLeaveTheScoreAlone) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    const auto wrong = WrongWordCells(board);
    // The guess before the pause gives the paused dump something to keep: one guess still listed
    // under the overlay. Exiting then happens in a game already begun, which is where a stray
    // score would show.
    const std::string play = FIRST_LAUNCH + StartGame("freePlayEasy") + TapCell(wrong[0]) +
                             "tap pauseButton\nframes 1\n"
                             "dump " +
                             game.File("paused.json").string() +
                             "\n"
                             "tap cell:0\n"  // under the overlay: no guess
                             "tap pauseExit\nframes 2\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json paused = GameDriver::ReadJson(game.File("paused.json"));
    EXPECT_TRUE(paused["pauseOverlay"]);
    EXPECT_EQ(paused["guesses"].size(), 1u);
    EXPECT_FALSE(run.state["pauseOverlay"]);
    EXPECT_NE(run.state["page"], "game");
    EXPECT_EQ(run.state["score"]["overall"], 0);
    // The key has to be present and 0; a missing key would read as null and fail.
    EXPECT_EQ(run.state["prefs"]["SCORE_KEY"], 0);
}

TEST(EndToEnd, EscapePausesAndResumesAGame) {
    GameDriver game;
    // The state is dumped between the two key presses, because the end state alone would look the
    // same if escape did nothing at all.
    const GameRun run = game.Run(FIRST_LAUNCH + StartGame("freePlayEasy") + "key escape\nframes 1\ndump " +
                                 game.File("paused.json").string() + "\nkey escape\nframes 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(GameDriver::ReadJson(game.File("paused.json"))["pauseOverlay"]);
    EXPECT_FALSE(run.state["pauseOverlay"]);
    EXPECT_EQ(run.state["page"], "game");
}

TEST(EndToEnd, ResetClearsTheStoredScore) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    const auto password = CellsOfWord(board, board["password"]);
    // A game is won first so that there is a score to clear. The wait runs the end sequence out to
    // the free play page, where the return button can be tapped on the way to settings.
    const std::string play = FIRST_LAUNCH + StartGame("freePlayEasy") + TapCell(password[0]) + "wait 10\n" +
                             "tap freePlayReturn\nframes 1\ntap settings\nframes 1\n"
                             "tap settingsResetStats\nframes 1\n"
                             "dump " +
                             game.File("asked.json").string() +
                             "\n"
                             "tap resetAgree\nframes 2\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json asked = GameDriver::ReadJson(game.File("asked.json"));
    EXPECT_TRUE(asked["panels"]["reset"]);
    // With the panel open the score is still there: asking clears nothing until resetAgree is
    // tapped.
    EXPECT_GT(asked["score"]["overall"], 0);
    EXPECT_FALSE(run.state["panels"]["reset"]);
    EXPECT_EQ(run.state["score"]["overall"], 0);
    EXPECT_EQ(run.state["prefs"]["SCORE_KEY"], 0);
    EXPECT_EQ(run.state["scoreLabel"], "Score: 0");
}

TEST(EndToEnd, TapsDuringTheEndSequenceChangeNothing) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    const auto password = CellsOfWord(board, board["password"]);
    const auto wrong = WrongWordCells(board);
    // A double tap on the password, taps on other words and on the disabled pause button.
    std::string play = FIRST_LAUNCH + StartGame("freePlayEasy") + "tap cell:" + std::to_string(password[0]) + "\n" +
                       TapCell(password[0]);
    for (int cell : wrong) play += TapCell(cell);
    // Escape is tried as well as the button, since both can pause a running game. The dump is
    // taken while the end sequence still runs, and the wait then lets it finish.
    play += "tap pauseButton\nframes 1\nkey escape\nframes 1\ndump " + game.File("end.json").string() + "\nwait 10\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json end = GameDriver::ReadJson(game.File("end.json"));
    ExpectLeftWithoutScoring(run, end);
}

TEST(EndToEnd, MenuTapsAfterAGameNeverGuess) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    const auto password = CellsOfWord(board, board["password"]);
    // The game is won and its end sequence over before the return to the main menu, so the taps
    // below fall on a menu shown after a finished board.
    std::string play = FIRST_LAUNCH + StartGame("freePlayEasy") + TapCell(password[0]) + "wait 10\n" +
                       "tap freePlayReturn\nframes 1\n";
    // Taps 14 menu buttons, 0 to 39 in steps of 3. A tap that still reached the old board could
    // change the page or the score, which the checks at the end compare with the menu and the
    // store.
    for (int i = 0; i < 40; i += 3) play += "tap menu:" + std::to_string(i) + "\nframes 1\n";
    play += "move menu:0\nframes 1\n";
    const GameRun run = game.Run(play);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["page"], "mainmenu");
    EXPECT_EQ(run.state["prefs"]["SCORE_KEY"], run.state["score"]["overall"]);
}

TEST(EndToEnd, ScriptErrorsStopWithAMessage) {
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"frames 2\ntap noSuchButton\n", "line 2: unknown target 'noSuchButton'"},
        {"jump cell:3\n", "line 1: unknown command 'jump'"},
        {"tap cell:250\n", "line 1: no cell 250"},
        {"frames -1\n", "line 1: 'frames' needs a whole number"},
        {"key spacebar\n", "line 1: unknown key 'spacebar'"},
        {"pad x\n", "line 1: unknown pad button 'x'"},
        {"tap menu:999\n", "line 1: no menu button 999"},
        {"size 10x10\n", "line 1: 'size' needs WIDTHxHEIGHT from 16x16"},
        {"size 800x\n", "line 1: 'size' needs WIDTHxHEIGHT"},
        {"fullscreen maybe\n", "line 1: 'fullscreen' needs on or off"},
        {"app sleep\n", "line 1: 'app' needs background, foreground or quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameDriver game;
        const GameRun run = game.Run(c.script);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

// The system's quit (a phone's activity destroyed) ends the run as a closed window does: the
// lines after it are never run, and the exit's dump and store are written.
TEST(EndToEnd, TheSystemsQuitEndsTheRunWhereItStands) {
    GameDriver game;
    // The tap on freePlay after the quit would leave the main menu if it ran, so the page in the
    // final dump shows where the run stopped.
    const GameRun run = game.Run(FIRST_LAUNCH + "app background\nframes 2\napp foreground\nframes 2\n" +
                                 "app quit\nframes 2\ntap freePlay\nframes 2\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["page"], "mainmenu");
    EXPECT_TRUE(std::filesystem::exists(game.File("data/prefs.txt")));
}

// A full disk is found when the file is flushed: the run says which file and fails.
TEST(EndToEnd, AScreenshotOrDumpThatCannotBeWrittenFailsTheRun) {
    // /dev/full opens normally and fails on writing with "no space left", which reproduces a full
    // disk without filling one. The first case comes from an option and not from the script, so
    // its message has no line number.
    struct Case {
        std::string script;
        std::vector<std::string> extra;
        std::string message;
    };
    const Case cases[] = {
        {"frames 1\n", {"--screenshot", "/dev/full"}, "could not write the screenshot /dev/full"},
        {"frames 1\nscreenshot /dev/full\n", {}, "line 2: could not write the screenshot /dev/full"},
        {"frames 1\ndump /dev/full\n", {}, "line 2: could not write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameDriver game;
        const GameRun run = game.Run(c.script, 7, c.extra);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

// Headless, a script's size is the offscreen output's: the dump and the screenshot follow it.
TEST(EndToEnd, HeadlessSizeCommandResizesTheOutput) {
    GameDriver game;
    const std::string shot = game.File("small.png").string();
    // `fullscreen on` is accepted although there is no window; the state must go on reporting
    // fullscreen as false.
    const GameRun run = game.Run("frames 2\nsize 800x600\nfullscreen on\nframes 1\nscreenshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(run.state["window"]["present"]);
    EXPECT_EQ(run.state["window"]["pixelWidth"], 800);
    EXPECT_EQ(run.state["window"]["pixelHeight"], 600);
    EXPECT_FALSE(run.state["window"]["fullscreen"]);
    std::ifstream png(shot, std::ios::binary);
    // 24 bytes reach just past the size: 8 of signature, 8 of chunk length and type, then 4 each
    // for width and height at offsets 16 and 20. A width of 800 is stored as 0, 0, 3, 32, and 3 *
    // 256 + 32 = 800.
    std::vector<unsigned char> head(24);
    png.read(reinterpret_cast<char*>(head.data()), 24);
    // The PNG header's width and height, big-endian.
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 800);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 600);
}

TEST(EndToEnd, WithoutADisplayTheGameSaysSoAndNamesHeadless) {
    GameDriver game;
    const std::string err = game.File("err.txt").string();
    // SDL_VIDEODRIVER is unset too: if the test's environment chose the dummy driver, SDL would
    // start without a display and the message would not appear.
    const std::string command = "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(ZB_GAME_BINARY) +
                                "' --data-dir '" + game.File("data").string() + "' 2> '" + err + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. WEXITSTATUS is meaningful only for a
    // process that ended by itself, so a crash is ruled out first.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;  // one line
}

// Without --seed each launch deals its own board and says which seed it used; that seed
// replays the board exactly.
TEST(EndToEnd, LaunchesWithoutASeedDealTheirOwnBoardsAndNameTheSeed) {
    const std::string script = FIRST_LAUNCH + StartGame("freePlayHard");
    // Joins the labels into one string, so whole boards can be compared and kept in a set.
    auto board = [](const json& state) {
        std::string labels;
        for (const json& c : state["cells"]) labels += c["label"].get<std::string>();
        return labels;
    };
    std::set<std::string> boards;
    json first;
    for (int launch = 0; launch < 3; ++launch) {
        GameDriver game;
        const GameRun run = game.Run(script, std::nullopt);
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_TRUE(run.state["seed"].is_number_unsigned()) << run.state["seed"];
        // Read as an unsigned 64-bit value, because a large seed would not survive a narrower or
        // signed type and the log line would not match.
        const std::string line = "Seed " + std::to_string(run.state["seed"].get<std::uint64_t>());
        EXPECT_NE(std::find(run.state["log"].begin(), run.state["log"].end(), line), run.state["log"].end()) << line;
        boards.insert(board(run.state));
        if (launch == 0) first = run.state;
    }
    // Two different boards out of three are enough, so a chance repeat does not fail the test.
    EXPECT_GE(boards.size(), 2u) << "three launches without a seed dealt one board";

    // A new driver starts from a first launch like the runs above, so the same script leads to the
    // same deal.
    GameDriver replay;
    const GameRun again = replay.Run(script, first["seed"].get<std::uint64_t>());
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(board(again.state), board(first));
    EXPECT_EQ(again.state["password"], first["password"]);
}

// The stored data as outside testers left it: the game keeps what it can read, never
// replaces what it cannot, and a second game on the same folder saves nothing.
TEST(EndToEnd, StoreTroublesNeverCostTheScore) {
    // Prefs of a player past the first launch: with these the game opens on the main menu, so the
    // scripts below that start from them leave FIRST_LAUNCH out.
    const std::string good = "int SCORE_KEY 814\nint FIRST_KEY 0\nint SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n";
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    {
        SCOPED_TRACE("an odd line");
        GameDriver game;
        std::filesystem::create_directories(game.File("data"));
        std::ofstream(game.File("data") / "prefs.txt", std::ios::binary) << good << "\x01\x02 junk\n";
        const GameRun run = game.Run("frames 2\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["page"], "mainmenu");
        EXPECT_EQ(run.state["score"]["overall"], 814);
        EXPECT_EQ(run.state["prefs"]["SCORE_KEY"], 814);
    }
    {
        SCOPED_TRACE("a store that cannot be read");
        GameDriver game;
        // A folder stands where the store file should be. Having a child, it cannot be replaced by
        // renaming a file over it, nor removed as an empty folder would be.
        std::filesystem::create_directories(game.File("data") / "prefs.txt" / "inside");
        const GameRun run = game.Run(FIRST_LAUNCH + "frames 2\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["score"]["overall"], 0);
        const auto& log = run.state["log"];
        // Exactly one log line may name the file, so the trouble must be reported but not repeated
        // at later saves.
        EXPECT_EQ(
            std::count_if(log.begin(), log.end(),
                          [](const json& l) { return l.get<std::string>().find("prefs.txt") != std::string::npos; }),
            1);
        EXPECT_TRUE(std::filesystem::is_directory(game.File("data") / "prefs.txt" / "inside"));
    }
    {
        SCOPED_TRACE("a second game on the folder");
        GameDriver game;
        std::filesystem::create_directories(game.File("data"));
        std::ofstream(game.File("data") / "prefs.txt", std::ios::binary) << good;
        // The test itself plays the first game by holding the lock until the end of this block. It
        // has to be taken before either run below starts.
        const plat::FolderLock first(game.File("data"));
        ASSERT_TRUE(first.Held());
        // The scout can share the folder here: with the lock held it stores nothing, so the second
        // run starts from the same prefs.
        const json board = game.Run(StartGame("freePlayEasy")).state;
        const auto password = CellsOfWord(board, board["password"]);
        ASSERT_FALSE(password.empty());
        const GameRun run = game.Run(StartGame("freePlayEasy") + TapCell(password[0]) + "wait 8\n");
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_GT(run.state["score"]["overall"], 814);  // it plays on
        EXPECT_NE(run.errors.find("Another game is using the data folder"), std::string::npos) << run.errors;
        // The whole file is compared byte for byte, so even a rewrite with an unchanged score but
        // another order of lines would fail.
        EXPECT_EQ(read(game.File("data") / "prefs.txt"), good);
    }
}

// The terminal gets warnings only, unless --verbose; the log in the dump keeps every line.
TEST(EndToEnd, TerminalShowsWarningsAndVerboseShowsEverything) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        GameDriver game;
        std::filesystem::create_directories(game.File("data"));
        // The second line is odd on purpose: it causes a warning, which must reach the terminal in
        // both modes, while the seed's line must appear there only with --verbose.
        std::ofstream(game.File("data") / "prefs.txt") << "int FIRST_KEY 0\nodd line\n";
        const GameRun run =
            game.Run("frames 2\n", 7, verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("skipped odd line 2"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("Seed 7") != std::string::npos, verbose) << run.errors;
        const auto& log = run.state["log"];
        EXPECT_NE(std::find(log.begin(), log.end(), "Seed 7"), log.end());
    }
}

// Neither reader trusts a folder's size (SDL's reported 2^63-1, and the read threw).
TEST(EndToEnd, ReadersRefuseAFolder) {
    namespace fs = std::filesystem;
    // Calls the two readers directly in the test's process, without launching the game.
    GameDriver game;
    fs::create_directories(game.File("assets") / "newdict" / "inside");
    EXPECT_EQ(plat::sdl::ReadWholeFile(game.File("assets/newdict").string()), std::nullopt);
    plat::Resources::SetRoot(game.File("assets").string());
    plat::Log::Clear();
    EXPECT_EQ(plat::Resources::LoadText("newdict"), std::nullopt);
    const auto& log = plat::Log::Lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("Missing resource 'newdict'"); }));
    // The root is static and shared by the tests in this process, so it is put back. The checks
    // above are EXPECTs, which do not return early and skip this line.
    plat::Resources::SetRoot(ASSETS_DIR);
}

// A resource that is a folder is reported missing, like an absent one, and the game runs on.
TEST(EndToEnd, ResourceThatIsAFolderIsReportedMissing) {
    namespace fs = std::filesystem;
    const struct {
        const char* resource;
        const char* message;
    } cases[] = {
        {"icons/return.png", "Missing image 'icons/return.png'"},
        {"fonts/DejaVuSansMono.ttf", "Missing font 'fonts/DejaVuSansMono.ttf'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        GameDriver game;
        // A copy of the game with its assets beside it, one of them a folder.
        const fs::path root = game.File("install");
        fs::create_directories(root);
        fs::copy(ASSETS_DIR, root / "assets", fs::copy_options::recursive);
        // The file is removed first, since a folder cannot be created over it. The child makes
        // sure the folder is not empty.
        fs::remove(root / "assets" / c.resource);
        fs::create_directories(root / "assets" / c.resource / "inside");
        fs::copy_file(ZB_GAME_BINARY, root / "zorbatin");
        const std::string shot = game.File("shot.png").string();
        const std::string command = "SDL_VIDEODRIVER=dummy '" + (root / "zorbatin").string() +
                                    "' --headless --seed 3 --screenshot '" + shot + "' 2> '" +
                                    game.File("err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        std::ifstream in(game.File("err.txt"));
        const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    }
}

// A damaged font (junk bytes where the font should be): a font of the system stands in and
// the screen itself says what happened, not the terminal alone.
TEST(EndToEnd, ADamagedFontIsSaidOnScreenInAFontOfTheSystem) {
    namespace fs = std::filesystem;
    // Looks for the first listed font that exists on this machine, the one the game is expected to
    // name in "Shown with". Without one there is nothing to fall back on, so the test is skipped.
    const auto fallback = std::find_if(plat::sdl::FontSet::Fallbacks().begin(), plat::sdl::FontSet::Fallbacks().end(),
                                       [](const std::string& p) { return fs::exists(p); });
    if (fallback == plat::sdl::FontSet::Fallbacks().end()) GTEST_SKIP() << "no system font (fonts-dejavu-core)";
    GameDriver game;
    const fs::path root = game.File("install");
    fs::create_directories(root);
    fs::copy(ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    // Truncating keeps the file present but unreadable as a font, which must give "Damaged font"
    // and not the "Missing font" of an absent one.
    std::ofstream(root / "assets/fonts/DejaVuSansMono.ttf", std::ios::binary | std::ios::trunc) << "not a font at all";
    fs::copy_file(ZB_GAME_BINARY, root / "zorbatin");
    const std::string shot = game.File("damaged-font.png").string();
    std::ofstream(game.File("s.txt")) << "frames 3\n";
    const std::string command = "SDL_VIDEODRIVER=dummy '" + (root / "zorbatin").string() +
                                "' --headless --seed 3 --size 800x450 --script '" + game.File("s.txt").string() +
                                "' --screenshot '" + shot + "' 2> '" + game.File("err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::ifstream in(game.File("err.txt"));
    const std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(errors.find("Damaged font 'fonts/DejaVuSansMono.ttf'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Shown with " + *fallback), std::string::npos) << errors;
    // The note is drawn in its yellow at the top left, over the page.
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr);
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so p[0], p[1] and
    // p[2] below can be read as those colours whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    int yellow = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            // High red and green with low blue: a pixel of 255, 220, 80 counts, while white fails
            // on its blue. Only the top 40 of the 450 rows are searched.
            if (p[0] > 200 && p[1] > 170 && p[2] < 120) ++yellow;
        }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
    EXPECT_GT(yellow, 50) << "no note drawn at the top";
    // Keeps the picture with the test output. overwrite_existing is needed from the second run on,
    // as copy_file fails by default when the target exists.
    fs::copy_file(shot, std::string(ZB_TEST_OUTPUT) + "/damaged-font.png", fs::copy_options::overwrite_existing);
}

// What outside testers fed the command line: each is refused with a short, readable message.
TEST(EndToEnd, BadCommandLinesAreRefusedReadably) {
    GameDriver game;
    std::filesystem::create_directories(game.File("folder"));
    // A control byte, an escape sequence that clears a terminal, and a million letters: the
    // message has to show the first two as plain text and cut the third short.
    const std::string junk = "\x01\x1b[2J" + std::string(1'000'000, 'A') + "\n";
    std::ofstream(game.File("junk.txt"), std::ios::binary) << "frames 1\n" << junk;
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--script", game.File("folder").string()}, "cannot read the script"},
        {{"--script", game.File("junk.txt").string()}, "line 2: unknown command '\\x01\\x1b[2JAAAA"},
        {{"--size", "8193x600"}, "--size needs"},
        {{"--size", "16384x16384"}, "--size needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const std::string err = game.File("err.txt").string();
        std::string command = "SDL_VIDEODRIVER=dummy '" + std::string(ZB_GAME_BINARY) + "' --headless";
        for (const std::string& a : c.args) command += " '" + a + "'";
        const int raw = std::system((command + " 2> '" + err + "'").c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        // Bad arguments exit with 2, unlike the 1 of a game that finds no display.
        EXPECT_EQ(WEXITSTATUS(raw), 2);
        std::ifstream in(err, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first line is judged. It must stay under 400 characters despite the
        // million-letter input and hold printable ASCII alone, so the raw escape byte must not
        // come through.
        const std::string first = text.substr(0, text.find('\n'));
        EXPECT_NE(first.find(c.message), std::string::npos) << first;
        EXPECT_LT(first.size(), 400u);
        EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; })) << first;
    }
}

TEST(EndToEnd, ARowsAddressNeverLightsUnderThePointerAsAWordDoes) {
    GameDriver game;
    const json board = BoardOf("freePlayEasy");
    const int word = CellsOfWord(board, board["password"]).front();
    // The address is hovered and dumped first, the word last, so its highlight is in the end
    // state. The word is also the control: without it, a pointer that moved nothing would pass the
    // address checks.
    const std::string dumps = "move cell:0\nframes 1\ndump " + game.File("address.json").string() +
                              "\nmove cell:" + std::to_string(word) + "\nframes 1\n";
    const GameRun run = game.Run(FIRST_LAUNCH + StartGame("freePlayEasy") + dumps);
    ASSERT_EQ(run.status, 0) << run.errors;
    const json address = GameDriver::ReadJson(game.File("address.json"));
    // Cells 0 to 5 are the first row's address. The prompt must stay a bare ">" as well, with no
    // text of the cell under the pointer.
    for (int cell = 0; cell < 6; ++cell) EXPECT_FALSE(address["cells"][cell]["highlighted"]) << cell;
    EXPECT_EQ(address["prompt"], ">");
    EXPECT_TRUE(run.state["cells"][word]["highlighted"]);
}
