// The launch in steps, as the web page runs it one browser task at a time: the same game as the
// launch in one call, and the steps in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/state_dump.h"
#include "engine/staged_start.h"
#include "rules/difficulty.h"
#include "support/session.h"
#include "sys/log.h"

namespace {

TEST(StagedStart, RunsOneStepAtATimeInOrderAndStepsAddedOnTheWayLast) {
    plat::StagedStart start;
    std::vector<std::string> ran;
    start.Add([&] {
        ran.push_back("a");
        start.Add([&] { ran.push_back("added by a"); });
    });
    start.Add([&] { ran.push_back("b"); });
    EXPECT_FALSE(start.Done());
    EXPECT_TRUE(start.RunNext());
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    start.RunAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "added by a"}));
    EXPECT_TRUE(start.Done());
    EXPECT_FALSE(start.RunNext());
}

// A seeded run replays exactly however its launch was run: the first launch (consent panels
// over the tutorial) and a settled player's, then a game from the main menu.
TEST(LaunchInSteps, PlaysTheSameGameAsTheLaunchInOneCall) {
    for (const bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled player" : "first launch");
        std::vector<nlohmann::json> dumps[2];
        for (const bool inSteps : {false, true}) {
            plat::Log::Clear();  // the log is the process's: each run's own lines only
            Session session;
            if (settled) session.StorePrefs(SETTLED);
            Session::Options options;
            options.seed = 11;
            options.dataDir = session.Dir();
            options.firstLaunchTaps = false;
            options.launchInSteps = inSteps;
            plat::Scene& scene = session.Launch(options);
            auto& dump = dumps[inSteps ? 1 : 0];
            dump.push_back(DumpState(scene));
            session.Frames(30);
            dump.push_back(DumpState(scene));
            if (!settled) session.FirstLaunchTaps();
            session.StartGame(Difficulty::Medium);
            session.Frames(30);
            dump.push_back(DumpState(session.Scene()));
        }
        ASSERT_EQ(dumps[0].size(), dumps[1].size());
        for (std::size_t i = 0; i < dumps[0].size(); ++i) EXPECT_EQ(dumps[0][i], dumps[1][i]) << "dump " << i;
    }
}

}  // namespace
