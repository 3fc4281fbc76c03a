// The daily terminal and the record, played in-process on a fixed day.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/state_dump.h"
#include "core/game_scoring.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "flow/prompt_line.h"
#include "flow/record_page.h"
#include "rules/assist.h"
#include "rules/daily_deal.h"
#include "support/session.h"
#include "sys/atomic_file.h"
#include "sys/clipboard.h"
#include "sys/folder_lock.h"
#include "sys/prefs.h"
#include "sys/resources.h"
#include "theme/palette.h"
#include "theme/theme_manager.h"

using nlohmann::json;

namespace {

constexpr const char* DAY = "2026-12-23";
// The fewest guesses that surely find that day's password (the share text says so).
constexpr int DAY_BEST = 3;
constexpr int DAY_PERFECT = 2;  // a perfect player finds FORTE with the second guess

class Daily : public ::testing::Test, protected Session {
protected:
    void LaunchOn(const std::string& date) {
        Session::Options options;
        options.firstLaunchTaps = false;
        options.date = date;
        options.runEffect = false;
        Launch(options);
        Frames(1);
    }
    void SetUp() override {
        StorePrefs(SETTLED);
        LaunchOn(DAY);
        Tap("freePlay");
    }

    // A new player's folder and launch, as SetUp makes.
    void Afresh(const std::string& prefs = SETTLED) {
        Close();
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        StorePrefs(prefs);
        LaunchOn(DAY);
        PageManager::Get().ShowFreePlay();
    }
    void TearDown() override { plat::SetSaveStepHook(nullptr); }

    std::string StoredText() { return StoredPrefs(); }
    std::string Page() { return DumpState(Scene())["page"]; }
    DailyManager& Manager() { return DailyManager::Get(); }

    // Taps the first cell of a word on the board; returns its likeness.
    int Guess(const std::string& word) {
        for (const auto& [id, group] : GroupManager::cellGroups)
            if (group.contents == word && !group.buttons.empty()) {
                Scene().Tap(group.buttons.front()->GetElement().WorldRect().Centre());
                Frames(1);
                int likeness = 0;
                for (std::size_t i = 0; i < word.size(); ++i) likeness += word[i] == PasswordGenerator::passwordWord[i];
                return likeness;
            }
        ADD_FAILURE() << "no word " << word << " on the board";
        return -1;
    }
    std::vector<std::string> WrongWords() {
        std::vector<std::string> words;
        for (const std::string& w : PasswordGenerator::possiblePasswords)
            if (w != PasswordGenerator::passwordWord) words.push_back(w);
        return words;
    }
    // A game: `wrong` wrong guesses, then the password unless lost; runs to the end of the sequence.
    std::vector<rules::daily::Mark> Play(const std::string& button, int wrong, bool win) {
        Tap(button);
        std::vector<rules::daily::Mark> marks;
        std::vector<rules::Guess> guesses;
        const int length = PasswordGenerator::passwordLength;
        const auto guess = [&](const std::string& word) {
            guesses.push_back({word, Guess(word)});
            marks.push_back({guesses.back().likeness, length});
        };
        for (int i = 0; i < wrong; ++i) guess(WrongWords()[static_cast<std::size_t>(i)]);
        if (win) guess(PasswordGenerator::passwordWord);
        const std::vector<bool> possible = rules::PossibleWhenGuessed(guesses);
        for (std::size_t i = 0; i < marks.size(); ++i) marks[i].possible = possible[i];
        Frames(200);
        return marks;
    }
};

json DailyDump(App& app) { return DumpState(app.Scene())["daily"]; }

// What a player sees of a game in play: the board's words and duds, the guesses, the lives,
// the score and which bonuses are left.
json GameInPlay(const json& state) {
    json words = json::object();
    json bonuses = json::array();
    for (const auto& [id, group] : state["groups"].items()) {
        const std::string contents = group["contents"];
        if (contents.size() > 1) words[id] = contents;
        if (!group["bonus"].is_null()) bonuses.push_back(id);
    }
    return {{"words", words},
            {"bonuses", bonuses},
            {"duds", state["duds"]},
            {"guesses", state["guesses"]},
            {"lives", state["lives"]},
            {"score", state["score"]["current"]},
            {"password", state["password"]},
            {"page", state["page"]}};
}

// A daily game survives the process: each move is banked as it is made, and a launch that
// finds the game in play takes it up again where it was; only then is it finished.
TEST_F(Daily, StartIsStoredAtOnceAndARelaunchTakesTheGameUpAgain) {
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY");
    EXPECT_EQ(Named("freePlayDailyNote").Text(), DailyManager::OPEN_NOTE);
    Tap("freePlayDaily");
    ASSERT_EQ(Page(), "game");
    EXPECT_NE(StoredText().find("str DAILY_DATE_KEY 2026-12-23\n"), std::string::npos);
    EXPECT_NE(StoredText().find("int DAILY_RESULT_KEY 0\n"), std::string::npos);
    // Both kinds of bonus the board has, then a wrong guess, each banked as it is made.
    int bonuses = 0;
    const json groups = DumpState(Scene())["groups"];
    for (const char* kind : {"extraLife", "removeDud"})
        for (const auto& [id, group] : groups.items())
            if (group["bonus"] == kind) {
                Scene().Tap(GroupManager::Find(std::stoi(id))->buttons.front()->GetElement().WorldRect().Centre());
                Frames(1);
                ++bonuses;
                break;
            }
    ASSERT_GT(bonuses, 0) << "the day's board has no bonus pair";
    const int likeness = Guess(WrongWords()[0]);
    const int length = PasswordGenerator::passwordLength;
    const json before = GameInPlay(DumpState(Scene()));
    EXPECT_EQ(DailyDump(GetApp())["moves"].get<std::string>().find("g:" + WrongWords()[0]) != std::string::npos, true)
        << DailyDump(GetApp())["moves"];

    GetApp().Relaunch();  // as a process ended by the system, a crash or a power cut
    Frames(1);
    EXPECT_EQ(GameInPlay(DumpState(Scene())), before);
    EXPECT_TRUE(Manager().InDailyGame());
    EXPECT_EQ(DailyDump(GetApp())["likeness"], json::array({likeness}));
    EXPECT_EQ(Named("dailyHeader").Text(), "DAILY 2026-12-23");
    EXPECT_EQ(Manager().Record().dailyPlay.Played(), 0);
    // A second relaunch takes up the same game again: nothing was banked twice.
    GetApp().Relaunch();
    Frames(1);
    EXPECT_EQ(GameInPlay(DumpState(Scene())), before);

    Guess(PasswordGenerator::passwordWord);
    Frames(300);
    const PlayerRecord& r = Manager().Record();
    EXPECT_EQ(r.dailyPlay.guesses, (std::array<int, 5>{0, 1, 0, 0, 0}));
    EXPECT_EQ(Manager().ShareText(), rules::daily::ShareText(DAY, 2, {{likeness, length, true}, {length, length, true}},
                                                             {DAY_BEST, false, DAY_PERFECT}));

    // A second game the same day is refused: the entry opens the record.
    GetApp().Relaunch();
    Frames(1);
    Tap("freePlay");
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY: WON IN 2");
    Tap("freePlayDaily");
    EXPECT_EQ(Page(), "record");
    EXPECT_EQ(Manager().Record().dailyPlay.Played(), 1);
}

// A game in play that cannot be rebuilt as it was (moves damaged, or a board that no longer
// gives the marks banked) is counted lost, as before there was a way to take it up.
TEST_F(Daily, AGameInPlayThatCannotBeRebuiltIsCountedLost) {
    const std::string inPlay =
        SETTLED + "str DAILY_DATE_KEY 2026-12-23\nint DAILY_RESULT_KEY 0\n" + "str DAILY_HISTORY_KEY 2026-12-23:0\n";
    for (const std::string& moves : {std::string("str DAILY_MOVES_KEY g:FORTE? b:x\n"),
                                     std::string("str DAILY_MARKS_KEY 0/5\nstr DAILY_MOVES_KEY g:NOTONTHEBOARD\n"),
                                     std::string("str DAILY_MARKS_KEY 4/5 4/5\n")}) {
        SCOPED_TRACE(moves);
        Afresh(inPlay + moves);
        EXPECT_FALSE(Manager().InDailyGame());
        EXPECT_EQ(Manager().Record().dailyPlay.guesses[ModeRecord::LOST_BUCKET], 1);
        EXPECT_NE(StoredText().find("str DAILY_HISTORY_KEY 2026-12-23:-1"), std::string::npos);
        EXPECT_NE(Page(), "game");
    }
}

TEST_F(Daily, PauseExitLosesTheDayAndTheNextDayOpensAgain) {
    Tap("freePlayDaily");
    Tap("pauseButton");
    // The first press asks; resuming and pausing again asks afresh.
    Tap("pauseExit");
    EXPECT_EQ(Page(), "game");
    EXPECT_EQ(DailyDump(GetApp())["exitNote"], DailyManager::EXIT_CONFIRM);
    EXPECT_EQ(Manager().Record().dailyPlay.Played(), 0);
    Tap("pauseContinue");
    Tap("pauseButton");
    EXPECT_EQ(DailyDump(GetApp())["exitNote"], DailyManager::EXIT_NOTE);
    Tap("pauseExit");
    EXPECT_EQ(Page(), "game");
    Tap("pauseExit");
    EXPECT_EQ(Page(), "record");
    EXPECT_EQ(Manager().Record().dailyPlay.guesses[ModeRecord::LOST_BUCKET], 1);
    EXPECT_FALSE(Manager().InDailyGame());
    Scene().KeyPress(plat::Key::Escape);  // the record goes back to free play
    EXPECT_EQ(Page(), "freeplay");
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY: LOCKED");

    // The countdown runs with the clock, and at midnight the entry opens on the next day's board.
    const std::string password = PasswordGenerator::passwordWord;
    Frames(120);
    EXPECT_EQ(Named("freePlayDailyNote").Text(), "Next daily in 23:59:58");
    for (int i = 0; i < 24 * 60; ++i) Scene().Tick(60.0);
    Frames(1);
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY");
    Tap("freePlayDaily");
    EXPECT_EQ(Page(), "game");
    EXPECT_EQ(Manager().Record().dailyDate, "2026-12-24");
    EXPECT_NE(PasswordGenerator::passwordWord, password);
}

TEST_F(Daily, RecordCountsFreeAndDailyApartAndSharesTheDay) {
    Play("freePlayEasy", 0, true);
    Play("freePlayEasy", 0, true);
    Play("freePlayHard", 3, false);
    ASSERT_EQ(Page(), "freeplay");
    const std::vector<rules::daily::Mark> marks = Play("freePlayDaily", 1, true);
    ASSERT_EQ(Page(), "record");  // every daily game ends on the record

    const json record = DumpState(Scene())["record"];
    EXPECT_EQ(record["free"], (json{{"played", 3}, {"won", 2}, {"winRate", 67}, {"guesses", {2, 0, 0, 0, 1}}}));
    EXPECT_EQ(record["daily"], (json{{"played", 1}, {"won", 1}, {"winRate", 100}, {"guesses", {0, 1, 0, 0, 0}}}));
    EXPECT_EQ(record["streak"], 1);
    EXPECT_EQ(record["bestStreak"], 1);
    // Bars to scale of the longest, an empty one a sliver.
    EXPECT_EQ(record["barWidths"]["free"], (json{440.0, 6.0, 6.0, 6.0, 220.0}));
    EXPECT_EQ(record["barWidths"]["daily"], (json{6.0, 440.0, 6.0, 6.0, 6.0}));
    EXPECT_EQ(Named("recordDailyStreak").Text(), "1");
    EXPECT_EQ(Named("recordFreeRate").Text(), "67%");

    const json day = DumpState(Scene())["daily"];
    EXPECT_EQ(day["result"], "won");
    EXPECT_EQ(day["guesses"], 2);
    EXPECT_EQ(day["seed"], rules::daily::SeedOf(DAY));
    EXPECT_EQ(day["entry"], "DAILY: WON IN 2");

    ASSERT_TRUE(Named("recordShare").IsShown());
    Tap("recordShare");
    EXPECT_EQ(plat::Clipboard::LastText(), rules::daily::ShareText(DAY, 2, marks, {DAY_BEST, false, DAY_PERFECT}));
    EXPECT_EQ(rules::BestGame(PasswordGenerator::possiblePasswords), DAY_BEST);
    EXPECT_EQ(rules::PerfectPlay(PasswordGenerator::possiblePasswords, PasswordGenerator::passwordWord), DAY_PERFECT);
    EXPECT_EQ(day["perfectPlay"], DAY_PERFECT);
    EXPECT_EQ(Named("recordDailyBest").Text(), "SURE WIN IN 3 GUESSES");
    EXPECT_EQ(day["bestGame"], DAY_BEST);
    EXPECT_EQ(Named("recordDailyAssist").Text(), "");
    EXPECT_EQ(plat::Clipboard::LastText().find(PasswordGenerator::passwordWord), std::string::npos);
    EXPECT_EQ(Named("recordShareNote").Text(), RecordPage::COPIED);

    // Banked as each game ended: a new launch reads the same figures.
    GetApp().Relaunch();
    Frames(1);
    const json again = DumpState(Scene())["record"];
    EXPECT_EQ(again["free"], record["free"]);
    EXPECT_EQ(again["daily"], record["daily"]);
    EXPECT_EQ(again["streak"], 1);
}

TEST_F(Daily, TheRecordIsPlayedByKeys) {
    // The entry, the game and SHARE without the pointer.
    std::string focus;
    for (int i = 0; i < 3 && focus != "freePlayDaily"; ++i) {
        Scene().KeyPress(plat::Key::Tab);
        focus = DumpState(Scene())["focus"].get<std::string>();
    }
    ASSERT_EQ(focus, "freePlayDaily");
    Scene().KeyPress(plat::Key::Return);
    ASSERT_EQ(Page(), "game");
    const int length = PasswordGenerator::passwordLength;
    Guess(PasswordGenerator::passwordWord);
    Frames(200);
    ASSERT_EQ(Page(), "record");
    Scene().PointerMove({5, 5});  // the game's taps leave the pointer on the board
    for (int i = 0; i < 6 && focus != "recordShare"; ++i) {
        Scene().KeyPress(plat::Key::Tab);
        focus = DumpState(Scene())["focus"].get<std::string>();
    }
    ASSERT_EQ(focus, "recordShare");
    Scene().KeyPress(plat::Key::Return);
    EXPECT_EQ(plat::Clipboard::LastText(),
              rules::daily::ShareText(DAY, 1, {{length, length, true}}, {DAY_BEST, false, DAY_PERFECT}));
    Scene().KeyPress(plat::Key::Escape);
    EXPECT_EQ(Page(), "freeplay");
}

TEST_F(Daily, NothingToShareBeforeTheDaysGame) {
    Tap("freePlayRecord");
    EXPECT_EQ(Page(), "record");
    EXPECT_FALSE(Named("recordShare").IsShown());
    EXPECT_EQ(Named("recordShareNote").Text(), RecordPage::NOTHING_TO_SHARE);
    Tap("recordReturn");
    EXPECT_EQ(Page(), "freeplay");
}

// The day's board comes from its own source and order: the dump keeps the session's seed, and
// the free game after it is the one the seed deals without a daily game before it.
TEST_F(Daily, TheDailyDealLeavesTheSeedAndTheGameSourceAlone) {
    auto board = [this] {
        const json state = DumpState(Scene());
        std::string cells;
        for (const auto& cell : state["cells"]) cells += cell["label"].get<std::string>();
        return cells;
    };
    Tap("freePlayDaily");
    EXPECT_EQ(PasswordGenerator::passwordWord, "FORTE");
    EXPECT_EQ(DumpState(Scene())["seed"], 7);
    Tap("pauseButton");
    Tap("pauseExit");
    Tap("pauseExit");
    Tap("recordReturn");
    Tap("freePlayEasy");
    ASSERT_EQ(Page(), "game");
    EXPECT_EQ(DumpState(Scene())["seed"], 7);
    const std::string afterDaily = board();

    LaunchOn(DAY);
    Tap("freePlay");
    Tap("freePlayEasy");
    EXPECT_EQ(board(), afterDaily);
}

// What the game service deals for a date from the shipped list alone is the board the game
// shows that day, cell for cell, with the same password.
TEST_F(Daily, TheDealFromTheDateAloneIsTheBoardOfTheDay) {
    Tap("freePlayDaily");
    ASSERT_TRUE(Manager().InDailyGame());
    const std::vector<std::string>& words = PasswordGenerator::ShippedWords();
    const rules::daily::DayDeal deal = rules::daily::Deal(words, rules::CountWordsOfLength(words), DAY);
    EXPECT_EQ(deal.draw.password, PasswordGenerator::passwordWord);
    EXPECT_EQ(deal.draw.candidates, PasswordGenerator::possiblePasswords);
    const json cells = DumpState(Scene())["cells"];
    ASSERT_EQ(cells.size(), deal.plan.cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
        ASSERT_EQ(cells[i]["label"].get<std::string>(), deal.plan.cells[i].text.String()) << "cell " << i;
}

// What the next launch makes of a stored file: the score, the first-win flag and the counts
// (a daily still in play reads as lost).
struct Banked {
    int score = 0;
    int first = 1;
    std::array<int, 5> free{}, daily{};
    bool operator==(const Banked&) const = default;
};

class Banking : public Daily {
protected:
    Banked NextLaunchOf(const std::string& text) {
        Close();
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        StorePrefs(text);
        LaunchOn(DAY);
        const PlayerRecord& r = Manager().Record();
        std::map<std::string, plat::PrefStore::Value> entries;
        plat::PrefStore::Parse(text, entries);
        const auto first = entries.find("FIRST_KEY");
        return {GameScoring::overallGameScore, first == entries.end() ? 1 : std::get<int>(first->second),
                r.freePlay.guesses, r.dailyPlay.guesses};
    }

    // Plays one game to its last tap with `hook` watching every save step of that tap and
    // of the end sequence; returns the stored text before that tap.
    std::string PlayFinishingTapUnder(const std::string& button, bool daily, const plat::SaveStepHook& hook) {
        Tap(button);
        if (daily) Guess(WrongWords()[0]);
        const std::string before = StoredText();
        plat::SetSaveStepHook(hook);
        Guess(PasswordGenerator::passwordWord);
        Frames(300);
        plat::SetSaveStepHook(nullptr);
        return before;
    }
};

// A kill at any step of banking (each write, flush and rename) leaves the game before or
// after, never between: the score moved if and only if the game is counted, and the first-win
// flag with them. What is on disk when a step begins is what a kill there leaves.
TEST_F(Banking, AKillAtAnyStepOfBankingLeavesTheGameWholeOrAbsent) {
    const struct {
        const char* name;
        std::string prefs;
        std::string button;
        bool daily;
    } games[] = {
        {"won daily", SETTLED, "freePlayDaily", true},
        {"first win, free play", "int SHOW_RELEVANT_KEY 1\nint AGE_GROUP_KEY 16\n", "freePlayEasy", false},
    };
    for (const auto& game : games) {
        SCOPED_TRACE(game.name);
        Afresh(game.prefs);
        std::vector<std::string> onDisk;
        int prefsSaves = 0;
        const std::string before =
            PlayFinishingTapUnder(game.button, game.daily, [&](std::string_view step, const auto& file) {
                if (file.filename() == "prefs.txt" && step == "open") ++prefsSaves;
                onDisk.push_back(StoredText());
                return true;
            });
        const std::string after = StoredText();
        EXPECT_EQ(prefsSaves, 1) << "the game was banked in more than one save";
        ASSERT_FALSE(onDisk.empty());

        const Banked was = NextLaunchOf(before);
        const Banked is = NextLaunchOf(after);
        ASSERT_NE(was.score, is.score);
        EXPECT_EQ(is.first, 0);
        if (game.daily) {
            EXPECT_EQ(is.daily, (std::array<int, 5>{0, 1, 0, 0, 0}));   // won with the second guess
            EXPECT_EQ(was.daily, (std::array<int, 5>{0, 0, 0, 0, 0}));  // in play: taken up again, unscored
        } else {
            EXPECT_EQ(is.free[0], was.free[0] + 1);
        }
        for (std::size_t i = 0; i < onDisk.size(); ++i) {
            SCOPED_TRACE("kill before step " + std::to_string(i));
            const Banked b = NextLaunchOf(onDisk[i]);
            EXPECT_TRUE(b == was || b == is) << "score " << b.score << ", daily lost " << b.daily[4];
        }
    }
}

// A save step that fails leaves the file as it was before the game; the session plays on.
TEST_F(Banking, AFailedStepOfBankingLeavesTheFileBeforeTheGame) {
    for (const char* failing : {"open", "write", "flush", "close", "rename"}) {
        SCOPED_TRACE(failing);
        Afresh();
        const std::string before =
            PlayFinishingTapUnder("freePlayDaily", true, [&](std::string_view step, const auto& file) {
                return !(file.filename() == "prefs.txt" && step == failing);
            });
        EXPECT_EQ(StoredText(), before);
        EXPECT_EQ(Page(), "record");
        for (const auto& e : std::filesystem::directory_iterator(Dir()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

// The history closes every day begun, and a day before the last one begun (the clock moved
// back): bouncing the clock between two dates deals each once.
TEST_F(Daily, EachDateIsDealtOnceWhateverTheClockSays) {
    Play("freePlayDaily", 3, false);  // 2026-12-23 lost
    const struct {
        const char* date;
        const char* entry;
        bool enabled;
        const char* note;  // a part of it
    } launches[] = {
        {"2026-12-22", "DAILY", false, "before your last daily (2026-12-23)"},
        {"2026-12-23", "DAILY: LOCKED", true, "Next daily in"},
        {"2026-12-24", "DAILY", true, "One game a day"},
    };
    for (const auto& l : launches) {
        SCOPED_TRACE(l.date);
        LaunchOn(l.date);
        PageManager::Get().ShowFreePlay();
        EXPECT_EQ(Named("freePlayDaily").Text(), l.entry);
        EXPECT_EQ(DailyDump(GetApp())["entryEnabled"], l.enabled);
        // An entry that cannot be played is faded beside RECORD, in every palette.
        for (int palette = 0; palette < 6; ++palette) {
            EXPECT_EQ(Named("freePlayDaily").GetColour() == Named("freePlayRecord").GetColour(), l.enabled)
                << "palette " << ThemeManager::Get().GetCurrentTheme();
            ThemeManager::Get().CyclePalette();
        }
        EXPECT_NE(Named("freePlayDailyNote").Text().find(l.note), std::string::npos)
            << Named("freePlayDailyNote").Text();
        Manager().OnDaily();  // as a tap would, even on a disabled entry
        EXPECT_EQ(Manager().InDailyGame(), std::string(l.date) == "2026-12-24");
    }
    Guess(PasswordGenerator::passwordWord);  // 2026-12-24 won
    Frames(300);
    for (const char* date : {"2026-12-23", "2026-12-22", "2026-12-24"}) {
        LaunchOn(date);
        Manager().OnDaily();
        EXPECT_FALSE(Manager().InDailyGame()) << date;
    }
    EXPECT_EQ(Manager().Record().dailyPlay.guesses, (std::array<int, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(DailyDump(GetApp())["history"], (json{{"2026-12-23", -1}, {"2026-12-24", 1}}));
    EXPECT_NE(StoredText().find("str DAILY_HISTORY_KEY 2026-12-23:-1 2026-12-24:1\n"), std::string::npos);

    // A store from before the history knows its last day all the same.
    StorePrefs(SETTLED + "str DAILY_DATE_KEY 2026-12-23\nint DAILY_RESULT_KEY 2\nint DAILY_WON_2_KEY 1\n");
    LaunchOn("2026-12-22");
    EXPECT_FALSE(DailyDump(GetApp())["entryEnabled"]);
    LaunchOn("2026-12-23");
    EXPECT_EQ(DailyDump(GetApp())["entry"], "DAILY: WON IN 2");
}

// A day whose start cannot be stored, or whose board cannot be dealt, is not played as the
// day's game and leaves nothing in play to bank a later free game as the day's.
TEST_F(Daily, ADayThatCannotBeStoredOrDealtLeavesNothingInPlay) {
    plat::SetSaveStepHook(
        [](std::string_view step, const auto& file) { return !(file.filename() == "prefs.txt" && step == "open"); });
    Tap("freePlayDaily");
    plat::SetSaveStepHook(nullptr);
    EXPECT_EQ(Page(), "freeplay");
    EXPECT_EQ(DumpState(Scene())["freePlayMessage"], DailyManager::NOT_STORED);
    EXPECT_FALSE(Manager().InDailyGame());
    EXPECT_TRUE(Manager().Record().history.empty());

    // A list without a Medium word: the daily says so on the free-play page.
    std::string words;
    for (int i = 0; i < 30; ++i) words += std::string("ABC") + static_cast<char>('A' + i % 26) + "\n";
    plat::Resources::SetReader([words](const std::string& path) -> std::optional<std::string> {
        if (path.ends_with(PasswordGenerator::FILE_PATH)) return words;
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    Afresh();
    Tap("freePlayDaily");
    EXPECT_EQ(Page(), "freeplay");
    EXPECT_NE(DumpState(Scene())["freePlayMessage"].get<std::string>().find("MEDIUM"), std::string::npos);
    EXPECT_FALSE(Manager().InDailyGame());
    Play("freePlayEasy", 0, true);
    plat::Resources::SetReader(nullptr);
    EXPECT_EQ(Manager().Record().dailyPlay.Played(), 0);
    EXPECT_EQ(Manager().Record().freePlay.Played(), 1);
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY");
    EXPECT_EQ(StoredText().find("DAILY_RESULT_KEY 1"), std::string::npos);
}

// A clock before 1970 or past 9999 gives no daily and stores no date.
TEST_F(Daily, AClockOutsideTheDatesGivesNoDaily) {
    for (double seconds : {-86400.0 * 3, 253402300800.0, 1e300}) {
        SCOPED_TRACE(seconds);
        Afresh();
        static double now;
        now = seconds;
        DailyManager::systemSeconds = [] { return now; };
        Manager().fixedDate.clear();
        Manager().Refresh();
        EXPECT_FALSE(DailyDump(GetApp())["entryEnabled"]);
        EXPECT_NE(Named("freePlayDailyNote").Text().find("1970 to 9999"), std::string::npos);
        // Faded as soon as the clock closes the day, not only from the next launch.
        EXPECT_FALSE(Named("freePlayDaily").GetColour() == Named("freePlayRecord").GetColour());
        Manager().OnDaily();
        DailyManager::systemSeconds = nullptr;
        EXPECT_FALSE(Manager().InDailyGame());
        EXPECT_EQ(StoredText().find("DAILY_DATE_KEY"), std::string::npos);
    }
}

// During a daily game the header names it and its date, and the pause overlay says what
// leaving costs; a free game shows neither.
TEST_F(Daily, ADailyGameSaysSoOnItsPageAndBeforeItsExit) {
    Tap("freePlayDaily");
    EXPECT_TRUE(Named("dailyHeader").IsShown());
    EXPECT_EQ(Named("dailyHeader").Text(), "DAILY 2026-12-23");
    EXPECT_EQ(DailyDump(GetApp())["header"], "DAILY 2026-12-23");
    Tap("pauseButton");
    EXPECT_TRUE(Named("pauseExitNote").IsShown());
    EXPECT_EQ(DailyDump(GetApp())["exitNote"], DailyManager::EXIT_NOTE);
    Tap("pauseExit");
    Tap("pauseExit");
    EXPECT_EQ(Page(), "record");
    Scene().KeyPress(plat::Key::Escape);
    Tap("freePlayEasy");
    EXPECT_FALSE(Named("dailyHeader").IsShown());
    Tap("pauseButton");
    EXPECT_FALSE(Named("pauseExitNote").IsShown());
    EXPECT_EQ(DailyDump(GetApp())["exitNote"], "");
}

// A second window, or no data folder at all: every page says progress is not kept, in the
// palette's accent, the daily entry is off with the reason, and the file is never written.
TEST_F(Daily, ASessionThatSavesNothingSaysSoOnEveryPage) {
    enum Why { SecondWindow, NoFolder, NoLock };
    const struct {
        const char* name;
        std::string reason;
        Why why;
    } cases[] = {
        {"second window", App::SECOND_WINDOW, SecondWindow},
        {"no data folder", App::NO_FOLDER, NoFolder},
        // flock refused (a network folder) and a folder where the lock file would go.
        {"no lock", App::NO_LOCK, NoLock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        StorePrefs(SETTLED + "int SCORE_KEY 680\n");
        plat::FolderLock other;
        Session::Options options;
        options.firstLaunchTaps = false;
        options.date = DAY;
        options.runEffect = false;
        if (c.why == NoFolder)
            options.noDataFolder = true;
        else if (c.why == SecondWindow)
            other = plat::FolderLock(Dir());
        if (c.why == NoLock) {
            std::filesystem::create_directories(Dir() / plat::FolderLock::PID_FILE);
            plat::FolderLock::flockCall = [](int, int) {
                errno = ENOLCK;
                return -1;
            };
        }
        Launch(options);
        plat::FolderLock::flockCall = nullptr;
        std::filesystem::remove_all(Dir() / plat::FolderLock::PID_FILE);
        Frames(1);
        const std::string notice = "Progress is not saved: " + c.reason + ".";
        EXPECT_EQ(DumpState(Scene())["notSaved"], notice);
        PageManager& pages = PageManager::Get();
        for (auto show : {&PageManager::ShowMainMenu, &PageManager::ShowSettings, &PageManager::ShowAbout,
                          &PageManager::ShowTutorial, &PageManager::ShowRecord, &PageManager::ShowFreePlay}) {
            (pages.*show)();
            Frames(1);
            EXPECT_TRUE(Named("notSavedNotice").IsShown()) << Page();
            EXPECT_EQ(Named("notSavedNotice").Text(), notice);
        }
        EXPECT_FALSE(DailyDump(GetApp())["entryEnabled"]);
        EXPECT_EQ(Named("freePlayDailyNote").Text(), "Not counted here: " + c.reason + ".");
        EXPECT_EQ(DumpState(Scene())["freePlayMessage"], "");
        Tap("freePlayDaily");
        EXPECT_EQ(Page(), "freeplay");
        // The entry is drawn off, and a press says why (without a folder the consent panels
        // of a first launch stand over it).
        if (c.why != NoFolder) {
            EXPECT_EQ(DumpState(Scene())["freePlayMessage"], "Not counted here: " + c.reason + ".");
            // The focus stops on it too (the first key shows it on EASY), and says the same.
            PageManager::Get().SetFreePlayMessage("");
            for (int k = 0; k < 2; ++k) {
                Scene().KeyPress(plat::Key::Tab);
                Frames(1);
            }
            EXPECT_EQ(DumpState(Scene())["focus"], "freePlayDaily");
            EXPECT_EQ(DumpState(Scene())["freePlayMessage"], "Not counted here: " + c.reason + ".");
            Scene().KeyPress(plat::Key::Return);
            Frames(1);
            EXPECT_EQ(Page(), "freeplay");
        }
        for (int palette = 0; palette < 6; ++palette) {
            const Palette& p = Palette::palettes[static_cast<std::size_t>(ThemeManager::currentPaletteID)];
            EXPECT_NE(Named("freePlayDaily").GetColour(), p.textContrast) << palette;
            EXPECT_NE(Named("freePlayDaily").GetColour(), p.back) << palette;
            ThemeManager::Get().CyclePalette();
        }
        // The record page says why there is nothing to share, not to play the day.
        PageManager::Get().ShowRecord();
        Frames(1);
        EXPECT_EQ(Named("recordShareNote").Text(), "Not counted here: " + c.reason + ".");
        PageManager::Get().ShowFreePlay();
        Frames(1);
        for (int palette = 0; palette < 6; ++palette) {
            EXPECT_EQ(Named("notSavedNotice").GetColour(),
                      Palette::palettes[static_cast<std::size_t>(ThemeManager::currentPaletteID)].fore);
            ThemeManager::Get().CyclePalette();
        }
        if (c.why == NoFolder) continue;  // a first launch: the consent panels stand over free play
        Play("freePlayEasy", 0, true);
        EXPECT_GT(GameScoring::overallGameScore, 680);
        EXPECT_TRUE(Named("notSavedNotice").IsShown());
        EXPECT_EQ(StoredText(), SETTLED + "int SCORE_KEY 680\n");
    }
    // A session that saves leaves the line empty.
    Afresh();
    EXPECT_EQ(DumpState(Scene())["notSaved"], "");
    EXPECT_EQ(Named("notSavedNotice").Text(), "");
}

// The game's keys have types: a score stored as text is an odd line, copied aside before the
// first save replaces it, not a missing key silently written over.
TEST_F(Daily, AScoreStoredAsTextIsKeptAsideBeforeTheFileIsRewritten) {
    const std::string text = SETTLED + "str SCORE_KEY 4321\n";
    Afresh(text);
    EXPECT_EQ(GameScoring::overallGameScore, 0);
    const json log = DumpState(Scene())["log"];
    EXPECT_NE(log.dump().find("skipped odd line 4;"), std::string::npos) << log.dump();
    std::vector<std::string> copies;
    for (const auto& e : std::filesystem::directory_iterator(Dir()))
        if (e.path().filename().string().starts_with("prefs.txt.damaged-")) {
            std::ifstream in(e.path());
            copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    EXPECT_EQ(copies, std::vector<std::string>{text});
    EXPECT_NE(StoredText().find("int SCORE_KEY 0"), std::string::npos);
}

}  // namespace

namespace {

class AssistGame : public Daily {
protected:
    // Every cell of a word, by its mark in the dump.
    std::set<std::string> Marked(const std::string& mark) {
        const json state = DumpState(Scene());
        std::set<std::string> words;
        for (const auto& [id, group] : state["groups"].items())
            for (const json& cell : group["cells"])
                if (state["cells"][cell.get<std::size_t>()]["mark"] == mark) words.insert(group["contents"]);
        return words;
    }
};

TEST_F(AssistGame, OffARepeatCostsAnAttemptOnItMarksTheBoardAndIgnoresIt) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        StorePrefs(SETTLED + (on ? "int ASSIST_KEY 1\n" : ""));
        LaunchOn(DAY);
        Tap("freePlay");
        Tap("freePlayMedium");
        const std::string wrong = WrongWords()[0];
        const int likeness = Guess(wrong);
        const std::vector<rules::Guess> guesses{{wrong, likeness}};
        std::set<std::string> ruledOut;
        for (const std::string& w : WrongWords())
            if (rules::MarkOf(w, guesses) == rules::WordMark::RuledOut) ruledOut.insert(w);
        EXPECT_EQ(Marked("guessed"), on ? std::set<std::string>{wrong} : std::set<std::string>{});
        EXPECT_EQ(Marked("ruledOut"), on ? ruledOut : std::set<std::string>{});
        // The marked looks differ from the resting one and from each other.
        const json cells = DumpState(Scene())["cells"];
        std::set<std::string> looks;
        for (const json& c : cells)
            if (c["label"].get<std::string>().size() == 1 && !c["highlighted"].get<bool>())
                looks.insert(c["mark"].get<std::string>() + c["textColour"].dump() + c["imageColour"].dump());
        EXPECT_EQ(looks.size(), on ? 3u : 1u);

        Frames(30);  // past a double tap
        Guess(wrong);
        EXPECT_EQ(LivesManager::GetLives(), on ? 2 : 1);
        EXPECT_EQ(DumpState(Scene())["guesses"].size(), on ? 1u : 2u);
        if (on) {
            EXPECT_EQ(DumpState(Scene())["prompt"], ">" + PromptLine::ALREADY_GUESSED);
        }
    }
}

TEST_F(AssistGame, WithTheAssistARemovedDudIsNeverAWordAlreadyGuessed) {
    StorePrefs(SETTLED + "int ASSIST_KEY 1\n");
    for (const std::uint64_t seed : {1u, 11u, 23u}) {
        SCOPED_TRACE(seed);
        plat::Random::Seed(seed);
        LaunchOn(DAY);
        Tap("freePlay");
        Tap("freePlayHard");
        const std::string wrong = WrongWords()[0];
        Guess(wrong);
        // Every removal but the last: the guessed word is the dud left standing.
        while (GroupManager::dudGroupIDs.size() > 1) GroupManager::RemoveDudGroup();
        ASSERT_EQ(GroupManager::dudGroupIDs.size(), 1u);
        EXPECT_EQ(GroupManager::GetContents(GroupManager::dudGroupIDs.front()), wrong);
    }
}

TEST_F(AssistGame, TheSettingIsStoredAndTheDayRemembersIt) {
    Tap("freePlayReturn");
    Tap("settings");
    EXPECT_EQ(Named("settingsAssist").Text(), AssistManager::OFF_TEXT);
    Tap("settingsAssist");
    EXPECT_EQ(Named("settingsAssist").Text(), AssistManager::ON_TEXT);
    EXPECT_NE(StoredText().find("int ASSIST_KEY 1\n"), std::string::npos);
    EXPECT_TRUE(DumpState(Scene())["assist"].get<bool>());
    Tap("settingsReturn");
    Tap("freePlay");
    Play("freePlayDaily", 0, true);
    ASSERT_EQ(Page(), "record");
    EXPECT_EQ(Named("recordDailyAssist").Text(), RecordPage::WITH_ASSIST);
    EXPECT_NE(Manager().ShareText().find("WITH THE ASSIST\n"), std::string::npos);
    GetApp().Relaunch();
    Frames(1);
    EXPECT_TRUE(Manager().Record().dailyAssisted);
}

TEST_F(Daily, TheHeaderStaysThroughTheEndBannerAndWhatABonusSaidEndsWithTheGame) {
    Session::Options options;
    options.firstLaunchTaps = false;
    options.date = DAY;  // with the end effect, so that the banner stands a while
    Launch(options);
    Frames(1);
    Tap("freePlay");
    Tap("freePlayDaily");
    ASSERT_EQ(DumpState(Scene())["daily"]["header"], std::string("DAILY ") + DAY);
    // A bonus, then a lockout while its line still shows.
    for (const auto& [id, group] : GroupManager::cellGroups)
        if (group.isBonus()) {
            Scene().Tap(group.buttons.front()->GetElement().WorldRect().Centre());
            break;
        }
    Frames(1);
    ASSERT_NE(DumpState(Scene())["prompt"], ">");
    for (int i = 0; LivesManager::GetLives() > 0 && i < 8; ++i) {
        Frames(25);  // past a double tap, and all within the line's two seconds
        Guess(WrongWords()[static_cast<std::size_t>(i) % WrongWords().size()]);
    }
    json state = DumpState(Scene());
    ASSERT_TRUE(state["banner"]["visible"]);
    EXPECT_EQ(state["daily"]["header"], std::string("DAILY ") + DAY);
    EXPECT_EQ(state["prompt"], ">");
    Frames(600);
    state = DumpState(Scene());
    EXPECT_EQ(state["page"], "record");
    EXPECT_EQ(state["daily"]["header"], "");
}

TEST_F(Daily, TheGuessListEndsWithTheSureWinThePerfectPlayAndWhatCouldStillHaveBeenIt) {
    Tap("freePlayEasy");
    const std::vector<std::string>& board = PasswordGenerator::possiblePasswords;
    const int best = rules::BestGame(board);
    EXPECT_EQ(DumpState(Scene())["bestGame"], "");
    // The first guess could be the password; a word it rules out, guessed next, could not.
    const std::string first = WrongWords()[0];
    const int shown = rules::Likeness(first, PasswordGenerator::passwordWord);
    std::string ruledOut;
    for (const std::string& w : WrongWords())
        if (w != first && rules::Likeness(first, w) != shown) ruledOut = w;
    ASSERT_FALSE(ruledOut.empty());
    Guess(first);
    Guess(ruledOut);
    EXPECT_EQ(DumpState(Scene())["guesses"][0]["possible"], false);  // no marks during the game
    Guess(PasswordGenerator::passwordWord);
    const nlohmann::json state = DumpState(Scene());
    EXPECT_EQ(state["bestGame"], "SURE WIN IN " + rules::daily::GuessesText(best));
    EXPECT_EQ(state["perfectPlay"],
              "PERFECT PLAY: WON IN " + std::to_string(rules::PerfectPlay(board, PasswordGenerator::passwordWord)));
    EXPECT_EQ(state["guesses"][0]["possible"], true);
    EXPECT_EQ(state["guesses"][1]["possible"], false);
    EXPECT_EQ(Named("guessPossibleNote").Text(), std::string(rules::daily::POSSIBLE_NOTE));
    // Under the two entries listed, a line each.
    EXPECT_EQ(Named("guessBest").WorldRect().y, Named("guessContainer").WorldRect().y + 2 * 46.0f);
    EXPECT_EQ(Named("guessPerfect").WorldRect().y, Named("guessContainer").WorldRect().y + 3 * 46.0f);
    // The next game starts with none of them.
    Frames(600);
    Tap("freePlayEasy");
    EXPECT_EQ(DumpState(Scene())["bestGame"], "");
    EXPECT_EQ(DumpState(Scene())["perfectPlay"], "");
}

TEST_F(Daily, APastDayIsTheDaysBoardAgainCountedNowhere) {
    // The board of 2026-12-22's daily, as the next day would deal it.
    LaunchOn("2026-12-22");
    Tap("freePlay");
    Tap("freePlayDaily");
    const std::vector<std::string> board = PasswordGenerator::possiblePasswords;
    const std::string password = PasswordGenerator::passwordWord;
    Tap("pauseButton");
    Tap("pauseExit");
    Tap("pauseExit");

    LaunchOn(DAY);
    Tap("freePlay");
    Tap("freePlayRecord");
    const std::string before = StoredText();
    const int score = GameScoring::overallGameScore;
    EXPECT_EQ(DumpState(Scene())["practice"]["picked"], "2026-12-22");
    EXPECT_FALSE(Named("recordPastNext").IsShown());  // today and later do not open
    EXPECT_FALSE(Manager().PlayPractice(*rules::daily::ParseDay(DAY)));
    EXPECT_FALSE(Manager().PlayPractice(*rules::daily::ParseDay(DAY) + 1));
    EXPECT_FALSE(Manager().PlayPractice(*rules::daily::ParseDay(DAY) - 31));
    for (int i = 0; i < 40; ++i) Tap("recordPastPrev");
    EXPECT_EQ(DumpState(Scene())["practice"]["picked"], "2026-11-23");
    EXPECT_FALSE(Named("recordPastPrev").IsShown());
    for (int i = 0; i < 29; ++i) Tap("recordPastNext");

    Tap("recordPastPlay");
    ASSERT_EQ(Page(), "game");
    EXPECT_EQ(PasswordGenerator::possiblePasswords, board);
    EXPECT_EQ(PasswordGenerator::passwordWord, password);
    const json practice = DumpState(Scene())["practice"];
    EXPECT_EQ(practice["inGame"], true);
    EXPECT_EQ(practice["label"], "PRACTICE 2026-12-22");
    EXPECT_TRUE(Named("gamePractice").IsShown());
    Guess(WrongWords()[0]);
    Guess(PasswordGenerator::passwordWord);
    Frames(300);
    EXPECT_EQ(Page(), "record");
    EXPECT_EQ(GameScoring::overallGameScore, score);
    EXPECT_EQ(StoredText(), before);  // no record, streak, score or daily state touched
    EXPECT_FALSE(Manager().InPractice());

    // Left by the pause overlay: nothing counted either, and back on the record.
    Tap("recordPastPlay");
    Tap("pauseButton");
    Tap("pauseExit");
    EXPECT_EQ(Page(), "record");
    EXPECT_EQ(StoredText(), before);
    // A free game after it is an ordinary one.
    Tap("recordReturn");
    Tap("freePlayEasy");
    EXPECT_FALSE(Named("gamePractice").IsShown());
    EXPECT_FALSE(Manager().InPractice());
}

}  // namespace

namespace {

int Day(const char* date) { return *rules::daily::ParseDay(date); }

// A day played as practice before it was ever dealt is closed: with the clock set back to
// it, it is not dealt as a counted game. And with the clock moved ahead, practice opens only
// days before the last day begun, which no clock can deal again.
TEST_F(Daily, ADayPractisedIsNeverDealtLaterAsACountedGame) {
    Afresh();
    LaunchOn("2026-12-24");  // a new player, the clock a day ahead
    ASSERT_TRUE(Manager().PlayPractice(Day("2026-12-23")));
    EXPECT_NE(StoredPrefs().find("str DAILY_HISTORY_KEY 2026-12-23:-2"), std::string::npos);
    GameController::Get().GameSetup(0);  // an ordinary game ends the practice
    LaunchOn("2026-12-23");              // the clock set back
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY: PRACTISED");
    Manager().OnDaily();
    EXPECT_FALSE(Manager().InDailyGame());
    EXPECT_EQ(DumpState(Scene())["daily"]["result"], "practised");
    EXPECT_EQ(Manager().Record().dailyPlay.Played(), 0);

    // The last day begun is 2026-12-20; the clock jumps to 2026-12-26.
    Afresh();
    LaunchOn("2026-12-20");
    Manager().OnDaily();
    ASSERT_TRUE(Manager().InDailyGame());
    LaunchOn("2026-12-26");
    EXPECT_FALSE(Manager().CanPractise(Day("2026-12-25")));
    EXPECT_FALSE(Manager().PlayPractice(Day("2026-12-21")));
    EXPECT_TRUE(Manager().CanPractise(Day("2026-12-19")));
    EXPECT_TRUE(Manager().CanPractise(Day("2026-12-20")));  // begun already
}

// A practice whose closing cannot be stored is not dealt, and the free-play page says why.
TEST_F(Daily, APracticeThatCannotBeClosedIsNotDealt) {
    LaunchOn("2026-12-24");  // no daily begun yet
    plat::SetSaveStepHook([](std::string_view step, const auto&) { return step != "open"; });
    EXPECT_FALSE(Manager().PlayPractice(Day("2026-12-23")));
    plat::SetSaveStepHook(nullptr);
    EXPECT_FALSE(Manager().InPractice());
    EXPECT_TRUE(Manager().Record().history.empty());
    PageManager::Get().ShowFreePlay();
    EXPECT_EQ(DumpState(Scene())["freePlayMessage"], DailyManager::NOT_PRACTISED);
}

// However odd the store, the history keeps its bound: 400 days and the last game's date
// apart from them read as 400.
TEST_F(Daily, TheHistoryKeepsItsBound) {
    std::string items;
    for (int day = Day("2025-01-01"), n = 0; n < static_cast<int>(PlayerRecord::HISTORY_DAYS); ++day, ++n)
        items += (n ? " " : "") + rules::daily::FormatDay(day) + ":-1";
    Afresh(SETTLED + "str DAILY_HISTORY_KEY " + items + "\nstr DAILY_DATE_KEY 2024-06-01\nint DAILY_RESULT_KEY -1\n");
    EXPECT_EQ(Manager().Record().history.size(), PlayerRecord::HISTORY_DAYS);
}

}  // namespace
