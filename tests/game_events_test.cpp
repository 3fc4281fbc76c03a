#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_events.h"
#include "sys/fresh_start.h"

// Each event reaches every listener, in the order they registered, with its value; a fresh
// start forgets the listeners with the rest of the game, so a relaunch's screens are the only ones told.
TEST(GameEvents, EveryListenerHearsItsEventInOrderUntilAFreshStart) {
    plat::FreshStart::Run();
    std::vector<std::string> heard;
    GameEvents::OnGameSetUp(
        [&](GameKind kind) { heard.push_back("a set-up " + std::to_string(static_cast<int>(kind))); });
    GameEvents::OnGameSetUp([&](GameKind) { heard.push_back("b set-up"); });
    GameEvents::OnGuessListed([&](const rules::Guess& g) { heard.push_back(g.word + std::to_string(g.likeness)); });
    GameEvents::OnRepeatIgnored([&](const std::string& w) { heard.push_back("repeat " + w); });
    GameEvents::OnBonusFired(
        [&](GameEvents::Bonus b) { heard.push_back("bonus " + std::to_string(static_cast<int>(b))); });
    GameEvents::OnBonusUsed(
        [&](int group, int dud) { heard.push_back("used " + std::to_string(group) + ":" + std::to_string(dud)); });
    GameEvents::OnGameEnded([&](const GameEvents::Ended& e) {
        heard.push_back("ended " + std::to_string(static_cast<int>(e.kind)) + std::to_string(static_cast<int>(e.end)));
    });

    GameEvents::GameSetUp(GameKind::Practice);
    GameEvents::GuessListed({"WORD", 2});
    GameEvents::RepeatIgnored("WORD");
    GameEvents::BonusFired(GameEvents::Bonus::LivesFull);
    GameEvents::BonusUsed(7, 12);
    GameEvents::GameEnded({GameKind::Daily, GameEvents::End::Left});
    EXPECT_EQ(heard, (std::vector<std::string>{"a set-up 2", "b set-up", "WORD2", "repeat WORD", "bonus 1", "used 7:12",
                                               "ended 12"}));

    plat::FreshStart::Run();
    heard.clear();
    GameEvents::GameSetUp(GameKind::Free);
    GameEvents::GuessListed({"WORD", 2});
    GameEvents::RepeatIgnored("WORD");
    GameEvents::BonusFired(GameEvents::Bonus::LifeAdded);
    GameEvents::BonusUsed(7, -1);
    GameEvents::GameEnded({GameKind::Free, GameEvents::End::Won});
    EXPECT_TRUE(heard.empty());
}

// A game a tap ends is told once the tap's own moves are done (so the bank follows them), its
// end shown after it, a tap inside a tap waits for the outer one, and outside a tap an end is
// told at once.
TEST(GameEvents, AGameEndedDuringATapIsToldWhenTheTapIsDone) {
    plat::FreshStart::Run();
    std::vector<std::string> heard;
    GameEvents::OnGameEnded(
        [&](const GameEvents::Ended& e) { heard.push_back(e.end == GameEvents::End::Won ? "won" : "other"); });
    GameEvents::OnEndShown([&] { heard.push_back("end shown"); });
    {
        GameEvents::Tap tap;
        GameEvents::GameEnded({GameKind::Free, GameEvents::End::Won});
        GameEvents::EndShown();
        {
            GameEvents::Tap inner;
            heard.push_back("move");
        }
        heard.push_back("last move");
        EXPECT_EQ(heard, (std::vector<std::string>{"move", "last move"}));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"move", "last move", "won", "end shown"}));
    GameEvents::GameEnded({GameKind::Daily, GameEvents::End::Left});
    EXPECT_EQ(heard.back(), "other");
    plat::FreshStart::Run();
}
