// Faults the soak found, each replayed as one short deterministic game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
#include "flow/menu_terminal.h"
#include "flow/page_manager.h"
#include "support/session.h"

namespace {

int LabelScore() { return std::stoi(PageManager::Get().scoreValue->Text().substr(7)); }

// A tap on a menu word before the menu's first frame after a game reached the finished
// board's registry and fired the bonus of the group its ID named.
TEST(SoakRegression, MenuTapRightAfterAGameFiresNoBonusOfTheBoard) {
    bool tried = false;
    for (std::uint64_t seed = 1; seed < 40 && !tried; ++seed) {
        Session s(seed);
        s.StartGame(Difficulty::Easy, false);
        s.LoseGame();
        s.Tap("freePlayReturn");  // the main menu, and no frame yet
        for (const UI_Button* word : MenuTerminal::Get().allWords) {
            CellGroup* g = GroupManager::Find(word->groupID);
            if (!g || g->buttons.front() == word) continue;  // not a board group
            GroupManager::SetBonus(word->groupID, std::make_unique<ExtraLife>());
            const int lives = LivesManager::GetLives();
            s.TapCell(word);
            EXPECT_EQ(LivesManager::GetLives(), lives) << "seed " << seed;
            EXPECT_TRUE(GroupManager::Find(word->groupID) && GroupManager::Find(word->groupID)->isBonus());
            tried = true;
            break;
        }
    }
    EXPECT_TRUE(tried) << "no seed put a menu word's ID on a board group";
}

// The last game's score count-up, still waiting for its next frame when a new game began and
// took a guess, resumed with the new game's score and left the label off the overall score.
TEST(SoakRegression, CountUpOfTheLastGameLeavesTheLabelAlone) {
    Session s(3);
    s.StartGame(Difficulty::Easy, false);
    s.TapCell(BoardWord(true));  // won; without the scramble the count-up starts at once
    ASSERT_TRUE(GameController::Get().EndSequenceRunning());
    s.Tap("freePlayEasy");
    s.TapCell(BoardWord(false));  // a wrong guess scores before the next frame
    s.Frames(400);
    EXPECT_FALSE(GameController::Get().EndSequenceRunning());
    EXPECT_EQ(LabelScore(), GameScoring::overallGameScore);
}

// After a loss the password stays highlighted; when the menu took the registry back, the next
// set-up could no longer put those cells to rest, and they showed highlighted on the new board.
TEST(SoakRegression, NewBoardAfterALossAndTheMenuHasNothingHighlighted) {
    Session s(5);
    s.StartGame(Difficulty::Easy, true);
    s.LoseGame();
    s.Frames(400);  // the scramble, its wait and the count-up
    bool highlighted = false;
    for (const UI_Button* b : TerminalCreator::Get().allCellButtons) highlighted = highlighted || b->Highlighted();
    ASSERT_TRUE(highlighted) << "the lost game's password should be highlighted";
    s.Tap("freePlayReturn");
    s.Frames(1);  // the menu registers its groups again
    s.StartGame(Difficulty::Easy, false);
    for (const UI_Button* b : TerminalCreator::Get().allCellButtons) EXPECT_FALSE(b->Highlighted());
}

}  // namespace
