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
#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "flow/guess_ui.h"
#include "flow/prompt_line.h"
#include "flow/record_page.h"
#include "platform/clipboard.h"
#include "rules/assist.h"
#include "support/app_fixture.h"

using nlohmann::json;

namespace {

constexpr const char* DAY = "2026-12-23";
// The fewest guesses that surely find that day's password (the share text says so).
constexpr int DAY_BEST = 3;

class Daily : public AppTest {
protected:
    void LaunchOn(const std::string& date) {
        App::Options options;
        options.seed = 7;
        options.dataDir = dir;
        options.config.date = date;
        options.config.runEffect = false;
        app = std::make_unique<App>(options);
        app->Launch();
        Frames(1);
    }
    void SetUp() override {
        AppTest::SetUp();
        StorePrefs(SETTLED);
        LaunchOn(DAY);
        Tap("freePlay");
    }

    std::string StoredText() {
        std::ifstream in(dir / "prefs.txt");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Page() { return DumpState(app->Scene())["page"]; }
    DailyManager& Manager() { return DailyManager::Get(); }

    // Taps the first cell of a word on the board; returns its likeness.
    int Guess(const std::string& word) {
        for (const auto& [id, group] : GroupManager::cellGroups)
            if (group.contents == word && !group.buttons.empty()) {
                app->Scene().Tap(group.buttons.front()->GetElement().WorldRect().Centre());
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
    std::vector<daily::Mark> Play(const std::string& button, int wrong, bool win) {
        Tap(button);
        std::vector<daily::Mark> marks;
        const int length = PasswordGenerator::passwordLength;
        for (int i = 0; i < wrong; ++i) marks.push_back({Guess(WrongWords()[static_cast<std::size_t>(i)]), length});
        if (win) marks.push_back({Guess(PasswordGenerator::passwordWord), length});
        Frames(200);
        return marks;
    }
};

TEST_F(Daily, StartIsStoredAtOnceAndAReloadDuringTheGameLosesTheDay) {
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY");
    EXPECT_EQ(Named("freePlayDailyNote").Text(), DailyManager::OPEN_NOTE);
    Tap("freePlayDaily");
    ASSERT_EQ(Page(), "game");
    EXPECT_NE(StoredText().find("str DAILY_DATE_KEY 2026-12-23\n"), std::string::npos);
    EXPECT_NE(StoredText().find("int DAILY_RESULT_KEY 0\n"), std::string::npos);
    const int likeness = Guess(WrongWords()[0]);
    const int length = PasswordGenerator::passwordLength;

    app->Relaunch();  // as a closed app or a reloaded page
    Frames(1);
    Tap("freePlay");
    const PlayerRecord& r = Manager().Record();
    EXPECT_EQ(r.dailyPlay.guesses, (std::array<int, 5>{0, 0, 0, 0, 1}));
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY: LOCKED");
    EXPECT_EQ(Named("freePlayDailyNote").Text(), "Next daily in 24:00:00");
    EXPECT_EQ(Manager().ShareText(), daily::ShareText(DAY, daily::LOST, {{likeness, length}}, {DAY_BEST, false}));

    // A second game the same day is refused: the entry opens the record.
    Tap("freePlayDaily");
    EXPECT_EQ(Page(), "record");
    EXPECT_TRUE(PasswordGenerator::passwordWord.empty());
    EXPECT_EQ(Manager().Record().dailyPlay.Played(), 1);
}

TEST_F(Daily, PauseExitLosesTheDayAndTheNextDayOpensAgain) {
    Tap("freePlayDaily");
    Tap("pauseButton");
    Tap("pauseExit");
    EXPECT_EQ(Page(), "record");
    EXPECT_EQ(Manager().Record().dailyPlay.guesses[ModeRecord::LOST_BUCKET], 1);
    EXPECT_FALSE(Manager().InDailyGame());
    app->Scene().KeyPress(plat::Key::Escape);  // the record goes back to free play
    EXPECT_EQ(Page(), "freeplay");
    EXPECT_EQ(Named("freePlayDaily").Text(), "DAILY: LOCKED");

    // The countdown runs with the clock, and at midnight the entry opens on the next day's board.
    const std::string password = PasswordGenerator::passwordWord;
    Frames(120);
    EXPECT_EQ(Named("freePlayDailyNote").Text(), "Next daily in 23:59:58");
    for (int i = 0; i < 24 * 60; ++i) app->Scene().Tick(60.0);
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
    const std::vector<daily::Mark> marks = Play("freePlayDaily", 1, true);
    ASSERT_EQ(Page(), "record");  // every daily game ends on the record

    const json record = DumpState(app->Scene())["record"];
    EXPECT_EQ(record["free"], (json{{"played", 3}, {"won", 2}, {"winRate", 67}, {"guesses", {2, 0, 0, 0, 1}}}));
    EXPECT_EQ(record["daily"], (json{{"played", 1}, {"won", 1}, {"winRate", 100}, {"guesses", {0, 1, 0, 0, 0}}}));
    EXPECT_EQ(record["streak"], 1);
    EXPECT_EQ(record["bestStreak"], 1);
    // Bars to scale of the longest, an empty one a sliver.
    EXPECT_EQ(record["barWidths"]["free"], (json{440.0, 6.0, 6.0, 6.0, 220.0}));
    EXPECT_EQ(record["barWidths"]["daily"], (json{6.0, 440.0, 6.0, 6.0, 6.0}));
    EXPECT_EQ(Named("recordDailyStreak").Text(), "1");
    EXPECT_EQ(Named("recordFreeRate").Text(), "67%");

    const json day = DumpState(app->Scene())["daily"];
    EXPECT_EQ(day["result"], "won");
    EXPECT_EQ(day["guesses"], 2);
    EXPECT_EQ(day["seed"], daily::SeedOf(DAY));
    EXPECT_EQ(day["entry"], "DAILY: WON IN 2");

    ASSERT_TRUE(Named("recordShare").IsShown());
    Tap("recordShare");
    EXPECT_EQ(plat::Clipboard::LastText(), daily::ShareText(DAY, 2, marks, {DAY_BEST, false}));
    EXPECT_EQ(rules::BestGame(PasswordGenerator::possiblePasswords), DAY_BEST);
    EXPECT_EQ(Named("recordDailyBest").Text(), "BEST POSSIBLE: 3");
    EXPECT_EQ(day["bestGame"], DAY_BEST);
    EXPECT_EQ(Named("recordDailyAssist").Text(), "");
    EXPECT_EQ(plat::Clipboard::LastText().find(PasswordGenerator::passwordWord), std::string::npos);
    EXPECT_EQ(Named("recordShareNote").Text(), RecordPage::COPIED);

    // Banked as each game ended: a new launch reads the same figures.
    app->Relaunch();
    Frames(1);
    const json again = DumpState(app->Scene())["record"];
    EXPECT_EQ(again["free"], record["free"]);
    EXPECT_EQ(again["daily"], record["daily"]);
    EXPECT_EQ(again["streak"], 1);
}

TEST_F(Daily, TheRecordIsPlayedByKeys) {
    // The entry, the game and SHARE without the pointer.
    std::string focus;
    for (int i = 0; i < 3 && focus != "freePlayDaily"; ++i) {
        app->Scene().KeyPress(plat::Key::Tab);
        focus = DumpState(app->Scene())["focus"].get<std::string>();
    }
    ASSERT_EQ(focus, "freePlayDaily");
    app->Scene().KeyPress(plat::Key::Return);
    ASSERT_EQ(Page(), "game");
    const int length = PasswordGenerator::passwordLength;
    Guess(PasswordGenerator::passwordWord);
    Frames(200);
    ASSERT_EQ(Page(), "record");
    app->Scene().PointerMove({5, 5});  // the game's taps leave the pointer on the board
    for (int i = 0; i < 6 && focus != "recordShare"; ++i) {
        app->Scene().KeyPress(plat::Key::Tab);
        focus = DumpState(app->Scene())["focus"].get<std::string>();
    }
    ASSERT_EQ(focus, "recordShare");
    app->Scene().KeyPress(plat::Key::Return);
    EXPECT_EQ(plat::Clipboard::LastText(), daily::ShareText(DAY, 1, {{length, length}}, {DAY_BEST, false}));
    app->Scene().KeyPress(plat::Key::Escape);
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

}  // namespace

namespace {

class AssistGame : public Daily {
protected:
    // Every cell of a word, by its mark in the dump.
    std::set<std::string> Marked(const std::string& mark) {
        const json state = DumpState(app->Scene());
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
        const json cells = DumpState(app->Scene())["cells"];
        std::set<std::string> looks;
        for (const json& c : cells)
            if (c["label"].get<std::string>().size() == 1 && !c["highlighted"].get<bool>())
                looks.insert(c["mark"].get<std::string>() + c["textColour"].dump() + c["imageColour"].dump());
        EXPECT_EQ(looks.size(), on ? 3u : 1u);

        Frames(30);  // past a double tap
        Guess(wrong);
        EXPECT_EQ(LivesManager::GetLives(), on ? 2 : 1);
        EXPECT_EQ(DumpState(app->Scene())["guesses"].size(), on ? 1u : 2u);
        if (on) {
            EXPECT_EQ(DumpState(app->Scene())["prompt"], ">" + PromptLine::ALREADY_GUESSED);
        }
    }
}

TEST_F(AssistGame, TheSettingIsStoredAndTheDayRemembersIt) {
    Tap("freePlayReturn");
    Tap("settings");
    EXPECT_EQ(Named("settingsAssist").Text(), AssistManager::OFF_TEXT);
    Tap("settingsAssist");
    EXPECT_EQ(Named("settingsAssist").Text(), AssistManager::ON_TEXT);
    EXPECT_NE(StoredText().find("int ASSIST_KEY 1\n"), std::string::npos);
    EXPECT_TRUE(DumpState(app->Scene())["assist"].get<bool>());
    Tap("settingsReturn");
    Tap("freePlay");
    Play("freePlayDaily", 0, true);
    ASSERT_EQ(Page(), "record");
    EXPECT_EQ(Named("recordDailyAssist").Text(), RecordPage::WITH_ASSIST);
    EXPECT_NE(Manager().ShareText().find("WITH THE ASSIST\n"), std::string::npos);
    app->Relaunch();
    Frames(1);
    EXPECT_TRUE(Manager().Record().dailyAssisted);
}

TEST_F(Daily, TheGuessListEndsWithTheBestPossibleGame) {
    Tap("freePlayEasy");
    const int best = rules::BestGame(PasswordGenerator::possiblePasswords);
    EXPECT_EQ(DumpState(app->Scene())["bestGame"], "");
    Guess(WrongWords()[0]);
    Guess(PasswordGenerator::passwordWord);
    EXPECT_EQ(DumpState(app->Scene())["bestGame"], GuessUI::BEST_GAME + daily::GuessesText(best));
    // Under the one entry listed.
    EXPECT_EQ(Named("guessBest").WorldRect().y, Named("guessContainer").WorldRect().y + 46.0f);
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

    LaunchOn(DAY);
    Tap("freePlay");
    Tap("freePlayRecord");
    const std::string before = StoredText();
    const int score = GameScoring::overallGameScore;
    EXPECT_EQ(DumpState(app->Scene())["practice"]["picked"], "2026-12-22");
    EXPECT_FALSE(Named("recordPastNext").IsShown());  // today and later do not open
    EXPECT_FALSE(Manager().PlayPractice(*daily::ParseDay(DAY)));
    EXPECT_FALSE(Manager().PlayPractice(*daily::ParseDay(DAY) + 1));
    EXPECT_FALSE(Manager().PlayPractice(*daily::ParseDay(DAY) - 31));
    for (int i = 0; i < 40; ++i) Tap("recordPastPrev");
    EXPECT_EQ(DumpState(app->Scene())["practice"]["picked"], "2026-11-23");
    EXPECT_FALSE(Named("recordPastPrev").IsShown());
    for (int i = 0; i < 29; ++i) Tap("recordPastNext");

    Tap("recordPastPlay");
    ASSERT_EQ(Page(), "game");
    EXPECT_EQ(PasswordGenerator::possiblePasswords, board);
    EXPECT_EQ(PasswordGenerator::passwordWord, password);
    const json practice = DumpState(app->Scene())["practice"];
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
