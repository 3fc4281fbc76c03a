// The game in a real window on a private X server with a game service that cannot be reached:
// a port nothing listens on, and an address that takes the connection and never answers. A
// whole game is played; no frame's own work ever waits on the network.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "sdl/game_run.h"
#include "sdl/x_display.h"
#include "support/game_server.h"

namespace fs = std::filesystem;

namespace {

// A frame that waited would take the connection's timeout (seconds); a frame's work here takes
// milliseconds, tens on a loaded machine.
constexpr double NO_NETWORK_WAIT_MS = 1000.0;

struct Unreachable {
    const char* name;
    bool silent;
};

// Test names and failures name the case, not its bytes.
void PrintTo(const Unreachable& u, std::ostream* os) { *os << u.name; }

class OnlineWindow : public ::testing::TestWithParam<Unreachable> {};

TEST_P(OnlineWindow, NoFrameWaitsOnAServerThatCannotBeReached) {
    SilentListener silent;
    const std::string server = GetParam().silent ? silent.Url() : "http://127.0.0.1:" + std::to_string(ClosedPort());
    GameDriver driver;
    // The board of this seed, from a headless look, so the window's game can be won.
    const GameRun look = driver.Run(FIRST_LAUNCH + StartGame("freePlayEasy") + "quit\n");
    ASSERT_EQ(look.status, 0) << look.errors;
    const std::vector<int> password = CellsOfWord(look.state, look.state["password"]);
    ASSERT_FALSE(password.empty());

    XDisplay display(1280, 720);
    ASSERT_EQ(display.Error(), "");
    const fs::path data = driver.Dir() / "window";
    fs::create_directories(data);
    const std::string script = FIRST_LAUNCH + StartGame("freePlayEasy") +
                               "tap cell:" + std::to_string(password.front()) +
                               "\nwait 8\ntap freeTrophyIcon\nframes 30\n";
    WindowedGame game(display, driver.Dir(),
                      {"--seed", "7", "--data-dir", data.string(), "--size", "1024x576", "--games-server", server},
                      script);
    ASSERT_TRUE(game.WaitReady()) << "the windowed game did not reach its script's end";
    const nlohmann::json state = GameDriver::ReadJson(game.ReadyDump());
    EXPECT_EQ(game.Close(), 0);
    ASSERT_TRUE(state.is_object());
    EXPECT_TRUE(state["window"]["present"]);
    EXPECT_GT(state["score"]["overall"].get<int>(), 0) << "the game was not won";
    EXPECT_EQ(state["page"], "freeplay");
    EXPECT_LT(state["longestFrameMs"].get<double>(), NO_NETWORK_WAIT_MS);
    // Never signed in: the trophy opens nothing, and the service is still tried in the background.
    EXPECT_FALSE(state["gamesService"]["authenticated"]);
    EXPECT_FALSE(state["panels"]["leaderboard"]);
    EXPECT_EQ(state["gamesService"]["busy"], GetParam().silent);
}

INSTANTIATE_TEST_SUITE_P(Servers, OnlineWindow,
                         ::testing::Values(Unreachable{"ClosedPort", false}, Unreachable{"NeverAnswers", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
