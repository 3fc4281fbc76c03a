// Board generation and play over many seeds: the registry, words, bonuses, duds and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "core/cell_action.h"
#include "core/game_scoring.h"
#include "core/group_manager.h"
#include "core/guess_manager.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "flow/prompt_line.h"
#include "rules/symbols.h"
#include "services/clients/games_client.h"
#include "services/gpgs_ids.h"
#include "storage/save_load.h"
#include "support/board_check.h"
#include "support/session.h"
#include "sys/clock.h"
#include "sys/random.h"

namespace {

constexpr int W = TerminalCreator::TERMINAL_WIDTH;
constexpr int H = TerminalCreator::TERMINAL_HEIGHT;
constexpr int HEADER = TerminalCreator::HEADER_LENGTH;

bool IsSymbol(const std::string& s) {
    return std::find(SYMBOL_TABLE.begin(), SYMBOL_TABLE.end(), s) != SYMBOL_TABLE.end();
}

std::vector<UI_Button*>& Cells() { return TerminalCreator::Get().allCellButtons; }

// The 180 content cells in reading order.
std::vector<UI_Button*> ContentCells() {
    std::vector<UI_Button*> out;
    for (int r = 0; r < H; ++r)
        for (int c = HEADER + 1; c < W; ++c) out.push_back(Cells()[static_cast<std::size_t>(r * W + c)]);
    return out;
}

class Board : public ::testing::Test, protected Session {
protected:
    void SetUp() override {
        StorePrefs(SETTLED);
        Launch();
    }
    void NewGame(int difficulty, std::uint64_t seed) {
        plat::Random::Seed(seed);
        GameController::Get().GameSetup(difficulty);
    }
    // A Hard game from the first seed whose board holds a bonus pair of this kind; its group
    // id, or -1 when none of the seeds tried deals one.
    template <typename Bonus>
    int GameWithBonus() {
        int pair = -1;
        for (std::uint64_t seed = 1; seed < 200 && pair < 0; ++seed) {
            NewGame(2, seed);
            for (const auto& [id, group] : GroupManager::cellGroups)
                if (dynamic_cast<const Bonus*>(group.action.get())) pair = id;
        }
        return pair;
    }
};

}  // namespace

TEST_F(Board, SameSeedGivesTheSameBoard) {
    std::vector<std::string> boards;
    for (int run = 0; run < 2; ++run) {
        NewGame(1, 1234);
        std::string labels;
        for (const UI_Button* b : Cells()) labels += b->Label() + "|" + std::to_string(b->groupID) + ";";
        boards.push_back(labels);
    }
    EXPECT_EQ(boards[0], boards[1]);
    NewGame(1, 1235);
    std::string other;
    for (const UI_Button* b : Cells()) other += b->Label() + "|" + std::to_string(b->groupID) + ";";
    EXPECT_NE(other, boards[0]);
}

TEST_F(Board, EveryBoardHoldsItsRulesOverManySeeds) {
    struct Range {
        int fewest, most;
    };
    const Range words[] = {{5, 6}, {7, 9}, {10, 13}};  // candidates: Easy, Medium, Hard
    const Range lengths[] = {{4, 5}, {5, 6}, {6, 7}};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        for (std::uint64_t seed = 1; seed <= 400; ++seed) {
            NewGame(difficulty, seed);
            const std::string fault = CheckBoard();
            ASSERT_EQ(fault, "") << "difficulty " << difficulty << " seed " << seed;
            const int count = static_cast<int>(PasswordGenerator::possiblePasswords.size());
            const Range& w = words[difficulty];
            const Range& l = lengths[difficulty];
            ASSERT_TRUE(count >= w.fewest && count <= w.most) << count << " words, seed " << seed;
            ASSERT_TRUE(PasswordGenerator::passwordLength >= l.fewest && PasswordGenerator::passwordLength <= l.most)
                << "seed " << seed;
        }
    }
}

TEST_F(Board, RandomTapsKeepLivesScoresAndBonusesRight) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        const int difficulty = static_cast<int>(seed % 3);
        NewGame(difficulty, seed);
        plat::RandomSource taps(seed * 7919);
        int expectedScore = 0;
        std::vector<std::pair<std::string, int>> wrong;
        std::set<int> usedBonuses;
        bool over = false;
        for (int step = 0; step < 60 && !over; ++step) {
            UI_Button* cell = Cells()[static_cast<std::size_t>(taps.Range(0, W * H))];
            const int g = cell->groupID;
            const CellGroup* group = GroupManager::Find(g);
            const bool bonus = group && group->isBonus();
            const bool extraLife = bonus && dynamic_cast<const ExtraLife*>(group->action.get()) != nullptr;
            const std::vector<int> dudsBeforeTap = GroupManager::dudGroupIDs;
            std::string wordsBefore;
            for (int d : dudsBeforeTap) wordsBefore += GroupManager::GetContents(d) + " ";
            const std::string contents = group ? group->contents : "";
            const bool word = cell->isEnabled && contents.size() == PasswordGenerator::passwordWord.size() &&
                              GuessManager::AllLetters(contents);
            const int livesBefore = LivesManager::GetLives();
            const std::size_t dudsBefore = GroupManager::dudGroupIDs.size();
            plat::Clock::Advance(UI_Button::REPEAT_PRESS_SECONDS);  // taps apart, never a double tap
            Scene().Tap(cell->buttonImage->WorldRect().Centre());

            if (bonus) {
                ASSERT_TRUE(usedBonuses.insert(g).second) << "seed " << seed << ": bonus " << g << " fired twice";
                ASSERT_FALSE(GroupManager::Find(g)->isBonus());
                // Each kind does its own thing and nothing of the other's; a life at the most
                // and a removal with no dud left change nothing, and the prompt says which.
                Frames(1);
                std::string wordsAfter;
                for (int d : dudsBeforeTap) wordsAfter += GroupManager::GetContents(d) + " ";
                if (extraLife) {
                    ASSERT_EQ(LivesManager::GetLives(), std::min(livesBefore + 1, LivesManager::MAX_LIVES)) << seed;
                    ASSERT_EQ(GroupManager::dudGroupIDs, dudsBeforeTap) << "seed " << seed;
                    ASSERT_EQ(wordsAfter, wordsBefore) << "seed " << seed;
                    ASSERT_EQ(PromptLine::Get().Text(),
                              ">" + (livesBefore == LivesManager::MAX_LIVES ? PromptLine::ATTEMPTS_FULL
                                                                            : PromptLine::ATTEMPT_RESTORED));
                } else {
                    ASSERT_EQ(LivesManager::GetLives(), livesBefore) << "seed " << seed;
                    ASSERT_EQ(GroupManager::dudGroupIDs.size(), dudsBefore == 0 ? 0 : dudsBefore - 1) << seed;
                    // The one dud gone is no word any more: its first cell is a lone symbol.
                    int removed = 0;
                    for (int d : dudsBeforeTap)
                        if (std::find(GroupManager::dudGroupIDs.begin(), GroupManager::dudGroupIDs.end(), d) ==
                            GroupManager::dudGroupIDs.end()) {
                            ++removed;
                            ASSERT_TRUE(IsSymbol(GroupManager::GetContents(d))) << "seed " << seed;
                        }
                    ASSERT_EQ(removed, dudsBefore == 0 ? 0 : 1) << "seed " << seed;
                    ASSERT_EQ(PromptLine::Get().Text(),
                              ">" + (dudsBefore == 0 ? PromptLine::NO_DUD_LEFT : PromptLine::DUD_REMOVED));
                }
            }
            if (word) {
                int likeness = 0;
                for (std::size_t i = 0; i < contents.size(); ++i)
                    likeness += contents[i] == PasswordGenerator::passwordWord[i];
                expectedScore += 2 * likeness + 2;
                if (contents == PasswordGenerator::passwordWord) {
                    expectedScore += 80 * (difficulty + 1);
                    over = true;
                } else {
                    wrong.emplace_back(contents, likeness);
                    over = LivesManager::GetLives() == 0;
                }
                // The game's guesses, and the list that shows them, in the order made.
                std::vector<std::pair<std::string, int>> kept, shown;
                for (const rules::Guess& e : Guesses::List()) kept.emplace_back(e.word, e.likeness);
                const plat::Element& list = *GuessUI::Get().guessContainer;
                for (std::size_t i = 0; i < list.ChildCount(); ++i)
                    if (&list.Child(i) != GuessUI::Get().guessTemplate)
                        shown.emplace_back(
                            list.Child(i).FindChild("Guess")->Text(),
                            std::stoi(list.Child(i).FindChild("Likeness")->Text().substr(GuessUI::LIKENESS.size())));
                ASSERT_EQ(kept, wrong) << "seed " << seed;
                ASSERT_EQ(shown, wrong) << "seed " << seed;
            }
            ASSERT_LE(LivesManager::GetLives(), LivesManager::MAX_LIVES) << "seed " << seed;
            ASSERT_EQ(GameScoring::currentGameScore, expectedScore) << "seed " << seed << " step " << step;
        }
        // A removed dud leaves only single-symbol groups where the word was.
        for (const UI_Button* b : ContentCells()) {
            const CellGroup* group = GroupManager::Find(b->groupID);
            ASSERT_TRUE(group) << "seed " << seed;
            if (group->contents.size() == 1) {
                ASSERT_TRUE(IsSymbol(group->contents) || over) << "seed " << seed;
            }
        }
        // Let any end sequence finish before the next board.
        for (int f = 0; over && f < 1200 && Scene().Animating(); ++f) Frames(1);
    }
}

// A life bonus says what it did: a life restored below the most, and nothing at the most.
TEST_F(Board, ALifeBonusAtTheMostAttemptsSaysSo) {
    for (const auto& [lives, said] :
         {std::pair{3, PromptLine::ATTEMPT_RESTORED}, std::pair{LivesManager::MAX_LIVES, PromptLine::ATTEMPTS_FULL}}) {
        SCOPED_TRACE(lives);
        const int pair = GameWithBonus<ExtraLife>();
        ASSERT_GE(pair, 0) << "no board with a life bonus in the seeds tried";
        LivesManager::SetLives(lives);
        Scene().Tap(GroupManager::Find(pair)->buttons.front()->buttonImage->WorldRect().Centre());
        Frames(1);
        EXPECT_EQ(LivesManager::GetLives(), std::min(lives + 1, LivesManager::MAX_LIVES));
        EXPECT_EQ(PromptLine::Get().Text(), ">" + said);
    }
}

// A removal that finds every dud gone changes no cell and says so; a fresh start in the same
// process forgets the bonuses fired, as a new process would.
TEST_F(Board, ARemovalWithNoDudLeftSaysSoAndAFreshStartForgetsTheBonuses) {
    const int pair = GameWithBonus<RemoveDud>();
    ASSERT_GE(pair, 0) << "no board with a removal in the seeds tried";
    GroupManager::RemoveAllDudGroups();
    std::string before;
    for (const UI_Button* b : Cells()) before += b->Label() + "|";
    const int lives = LivesManager::GetLives();
    Scene().Tap(GroupManager::Find(pair)->buttons.front()->buttonImage->WorldRect().Centre());
    Frames(1);
    EXPECT_EQ(PromptLine::Get().Text(), ">" + PromptLine::NO_DUD_LEFT);
    std::string after;
    for (const UI_Button* b : Cells()) after += b->Label() + "|";
    EXPECT_EQ(after, before);
    EXPECT_EQ(LivesManager::GetLives(), lives);

    Launch();
    EXPECT_EQ(GroupManager::lastHighlightedID, -1);
    EXPECT_EQ(PromptLine::Get().Text(), PromptLine::PROMPT);
}

namespace {

// The first cell of a dud word on the board, or of a second dud when `other` is given.
UI_Button* DudCell(const UI_Button* other = nullptr) {
    for (UI_Button* b : Cells()) {
        const std::string text = GroupManager::GetContents(b->groupID);
        if (b->isEnabled && static_cast<int>(text.size()) == PasswordGenerator::passwordLength &&
            GuessManager::AllLetters(text) && text != PasswordGenerator::passwordWord &&
            (!other || other->groupID != b->groupID))
            return b;
    }
    return nullptr;
}

}  // namespace

// A double click or a bouncing finger is one guess; a repeat after the pause still costs a life.
TEST_F(Board, SecondPressOfAGroupWithinTheRepeatTimeIsIgnored) {
    const struct {
        const char* name;
        std::vector<double> gaps;  // seconds before each press after the first
        bool alternate;            // presses alternate between two duds
        int livesLost;
    } cases[] = {
        {"double click", {0.0}, false, 1},
        {"bounce just inside", {0.39}, false, 1},
        {"triple click", {0.15, 0.15}, false, 1},
        {"slow triple click", {0.3, 0.3}, false, 2},  // the third is 0.6 s after the counted press
        {"repeat after the pause", {0.4}, false, 2},
        {"another word between", {0.1, 0.1}, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(0, 42);
        UI_Button* first = DudCell();
        ASSERT_NE(first, nullptr);
        UI_Button* second = DudCell(first);
        ASSERT_NE(second, nullptr);
        const int before = LivesManager::GetLives();
        Scene().Tap(first->buttonImage->WorldRect().Centre());
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            plat::Clock::Advance(c.gaps[i]);
            UI_Button* cell = c.alternate && i % 2 == 0 ? second : first;
            Scene().Tap(cell->buttonImage->WorldRect().Centre());
        }
        EXPECT_EQ(before - LivesManager::GetLives(), c.livesLost);
    }
}

// Near the 32-bit limit a win holds the total at the largest value: shown, stored and reported.
TEST_F(Board, OverallScoreStopsAtTheLargestIntInsteadOfWrapping) {
    constexpr int MAX = std::numeric_limits<int>::max();
    for (const int start : {MAX - 1000000, MAX - 10, MAX}) {
        SCOPED_TRACE(start);
        StorePrefs(SETTLED + "int SCORE_KEY " + std::to_string(start) + "\n");
        Launch();
        Frames(2);  // the sign-in answers on a later frame
        NewGame(2, 99);
        for (UI_Button* b : Cells())
            if (GroupManager::GetContents(b->groupID) == PasswordGenerator::passwordWord) {
                Scene().Tap(b->buttonImage->WorldRect().Centre());
                break;
            }
        const std::int64_t won = GameScoring::currentGameScore;
        ASSERT_GT(won, 80);
        const int expected = static_cast<int>(std::min<std::int64_t>(std::int64_t{start} + won, MAX));
        for (int f = 0; f < 3000 && Scene().Animating(); ++f) Frames(1);
        EXPECT_EQ(GameScoring::overallGameScore, expected);
        EXPECT_EQ(SaveLoad::GetIntPref(SaveLoad::SCORE_KEY, 0), expected);
        EXPECT_EQ(Named("freePlayScore").Text(), "Score: " + std::to_string(expected));
        EXPECT_EQ(plat::GamesClient::Instance().Best(GPGSIds::leaderboard_score_table), expected);
    }
}
