// Whole boards and the course of a fixed run of taps, recorded for a few seeds on each
// difficulty: a refactor of the rules must reproduce them to the character.
// ZB_WRITE_GOLDEN=1 rewrites the record (only when a change of the rules is meant).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/cell_action.h"
#include "core/game_scoring.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "support/session.h"
#include "sys/random.h"

namespace {

constexpr int CELLS = TerminalCreator::TERMINAL_WIDTH * TerminalCreator::TERMINAL_HEIGHT;
constexpr int W = TerminalCreator::TERMINAL_WIDTH;

const char* BonusName(const CellGroup& g) {
    if (!g.action) return "-";
    if (dynamic_cast<const ExtraLife*>(g.action.get())) return "extraLife";
    if (dynamic_cast<const RemoveDud*>(g.action.get())) return "removeDud";
    return "?";
}

// Every cell's label, group and enabled flag, then every registered group and the duds.
void WriteBoard(std::ostream& out) {
    const auto& cells = TerminalCreator::Get().allCellButtons;
    for (int r = 0; r < TerminalCreator::TERMINAL_HEIGHT; ++r) {
        out << "row " << r << ":";
        for (int c = 0; c < W; ++c) {
            const UI_Button* b = cells[static_cast<std::size_t>(r * W + c)];
            out << ' ' << (b->Label().empty() ? "[]" : b->Label()) << b->groupID << (b->isEnabled ? "" : "x");
        }
        out << '\n';
    }
    for (const auto& [id, group] : GroupManager::cellGroups) {
        out << "group " << id << " '" << group.contents << "' " << BonusName(group) << " n=" << group.buttons.size()
            << '\n';
    }
    out << "duds:";
    for (int g : GroupManager::dudGroupIDs) out << ' ' << g;
    out << '\n';
}

std::string LastGuess() {
    const plat::Element& list = *GuessUI::Get().guessContainer;
    const plat::Element& last = list.Child(list.ChildCount() - 1);
    if (&last == GuessUI::Get().guessTemplate) return "none";
    return last.FindChild("Guess")->Text() + " " + last.FindChild("Likeness")->Text();
}

class Golden : public ::testing::Test, protected Session {
protected:
    void SetUp() override {
        StorePrefs(SETTLED);
        Launch();
    }

    std::string Record(int difficulty, std::uint64_t seed) {
        std::ostringstream out;
        plat::Random::Seed(seed);
        GameController::Get().GameSetup(difficulty);
        out << "== difficulty " << difficulty << " seed " << seed << '\n';
        out << "draw length " << PasswordGenerator::passwordLength << " count " << PasswordGenerator::numPasswords
            << " spacing " << PasswordGenerator::wordSpacing << " password " << PasswordGenerator::passwordWord
            << " candidates";
        for (const std::string& w : PasswordGenerator::possiblePasswords) out << ' ' << w;
        out << '\n';
        WriteBoard(out);
        // A fixed walk over the board; half a second between taps, as a player would leave.
        for (int k = 0; k < 60; ++k) {
            const int cell = (7 + 41 * k) % CELLS;
            const UI_Button* b = TerminalCreator::Get().allCellButtons[static_cast<std::size_t>(cell)];
            Scene().Tap(b->buttonImage->WorldRect().Centre());
            out << "tap " << cell << ": lives " << LivesManager::GetLives() << " score "
                << GameScoring::currentGameScore << " overall " << GameScoring::overallGameScore << " guesses "
                << GuessUI::Get().guessContainer->ChildCount() - 1 << " last " << LastGuess() << '\n';
            // The end sequence disables every cell; later taps would land on the next page.
            if (!TerminalCreator::Get().allCellButtons[7]->isEnabled) break;
            Frames(30);
        }
        WriteBoard(out);
        // The end sequence runs out before the next board.
        for (int f = 0; f < 1200 && Scene().Animating(); ++f) Frames(1);
        return out.str();
    }
};

TEST_F(Golden, BoardsAndTapsAreAsRecorded) {
    std::string record;
    for (int difficulty = 0; difficulty < 3; ++difficulty)
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) record += Record(difficulty, seed);

    const std::string file = std::string(GOLDEN_DIR) + "/boards.txt";
    if (std::getenv("ZB_WRITE_GOLDEN")) {
        std::ofstream(file, std::ios::binary) << record;
        GTEST_SKIP() << "wrote " << file;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no record at " << file;
    std::ostringstream expected;
    expected << in.rdbuf();
    // Line by line, so a failure names the first line that differs.
    std::istringstream want(expected.str()), got(record);
    std::string a, b;
    for (int line = 1; std::getline(want, a); ++line) {
        ASSERT_TRUE(std::getline(got, b)) << "the run ends before line " << line;
        ASSERT_EQ(b, a) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, b)) << "the run goes on past the record: " << b;
}

}  // namespace
