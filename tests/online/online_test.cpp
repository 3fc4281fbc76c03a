// The game against a real game service on loopback, headless, in this process: sign-in, a
// report after each game, the leaderboard screen, two players on one board, the day's
// distribution, a server that stops and comes back, and servers that cannot be reached.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "core/lives_manager.h"
#include "engine/element.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "flow/page_manager.h"
#include "services/clients/games_client.h"
#include "services/play_games_manager.h"
#include "support/game_server.h"
#include "support/session.h"
#include "sys/prefs.h"

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
const std::string BOARD = "CgkIzb7Kq1EQAhAB";

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char out[11];
    std::strftime(out, sizeof out, "%Y-%m-%d", &tm);
    return out;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

plat::OnlineGames& Online() {
    plat::OnlineGames* online = plat::GamesClient::Instance().Online();
    if (!online) throw std::runtime_error("the game has no online client");
    return *online;
}

// The token the account file keeps for this server.
std::string StoredToken(const std::filesystem::path& folder) {
    std::istringstream in(ReadAll(folder / plat::OnlineGames::ACCOUNT_FILE));
    std::string kind, server, token;
    for (std::string line; std::getline(in, line);)
        if (std::istringstream(line) >> kind >> server >> token && kind == "account") return token;
    return {};
}

class OnlineGame : public ::testing::Test, protected Session {
protected:
    void SetUp() override {
        if (std::string(ZB_SERVER_BINARY).empty()) GTEST_SKIP() << "built without zorbatin-server";
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
    }

    Session::Options Player(const std::string& name, std::uint64_t seed = 7) {
        Session::Options o;
        o.seed = seed;
        o.dataDir = folder_.Path() / name;
        o.gamesServer = server_.Url();
        o.date = Today();
        return o;
    }

    // Launched, past the first-launch panels, signed in.
    void SignedIn(const std::string& name, std::uint64_t seed = 7) {
        Launch(Player(name, seed));
        ASSERT_TRUE(FramesUntil([] { return plat::GamesClient::Instance().IsAuthenticated() && !Online().Busy(); }))
            << "the sign-in of " << name << " was not answered";
    }

    // A free game won, its end sequence run to the free-play page, its report acknowledged.
    void WinAndReport() {
        const int before = Online().Acknowledged();
        StartGame(Difficulty::Easy, false);
        WinGame();
        Frames(60 * 6);
        ASSERT_TRUE(FramesUntil([&] { return Online().Acknowledged() > before && !Online().PendingScore(); }))
            << "the report of the game was not acknowledged";
    }

    // The leaderboard screen opened from the free-play page, its spans loaded.
    void OpenLeaderboard() {
        PageManager::Get().ShowFreePlay();  // a daily ends on the record page
        Tap("freeTrophyIcon");
        Frames(1);
        ASSERT_TRUE(plat::GamesClient::Instance().LeaderboardShown()) << "the trophy opened no leaderboard";
        ASSERT_TRUE(FramesUntil([] { return !Online().Busy(); })) << "the leaderboards were not answered";
        Frames(1);
    }

    json ServerBoard(const std::string& token, const std::string& span = "all") {
        return json::parse(server_.Get("/v1/leaderboards/" + BOARD + "?span=" + span, token), nullptr, false);
    }

    TempDir folder_{"zb-online-"};
    GameServer server_{ZB_SERVER_BINARY, folder_.Path()};
};

TEST_F(OnlineGame, SignsUpOnceKeepsTheTokenPrivateAndReportsEveryGame) {
    SignedIn("a");
    const std::filesystem::path dir = folder_.Path() / "a";
    const std::string id = Online().PlayerId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(Online().Handle().starts_with("TERMINAL-")) << Online().Handle();
    const std::string token = StoredToken(dir);
    ASSERT_EQ(token.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / plat::OnlineGames::ACCOUNT_FILE).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the token file is readable by others";
    EXPECT_EQ(ReadAll(dir / "prefs.txt").find(token), std::string::npos) << "the token is in prefs.txt";

    WinAndReport();
    WinAndReport();
    const int total = plat::PrefStore::Current().GetInt("SCORE_KEY", 0);
    ASSERT_GT(total, 0);
    json board = ServerBoard(token);
    ASSERT_TRUE(board.is_object());
    EXPECT_EQ(board["me"]["score"], total) << "the server holds another total than the game";
    EXPECT_EQ(board["players"], 1);

    OpenLeaderboard();
    EXPECT_EQ(Named("leaderboardMe").Text(), "YOU: #1  " + Online().Handle() + "  " + std::to_string(total));
    EXPECT_EQ(Named("leaderboardRow0").Text(), "1.  " + Online().Handle() + "  " + std::to_string(total));
    // Each span answers: today and this week hold the same game.
    Tap("leaderboardTabWeek");
    Frames(1);
    EXPECT_EQ(Named("leaderboardMe").Text(), "YOU: #1  " + Online().Handle() + "  " + std::to_string(total));
    Tap("leaderboardHint");
    Frames(1);
    EXPECT_FALSE(plat::GamesClient::Instance().LeaderboardShown());

    // Signed out and in again, and launched again: the same player, no second account.
    PageManager::Get().ShowSettings();
    Frames(1);
    Tap("settingsLoginState");  // out
    Frames(2);
    Tap("settingsLoginState");  // in
    ASSERT_TRUE(FramesUntil([] { return plat::GamesClient::Instance().IsAuthenticated() && !Online().Busy(); }));
    EXPECT_EQ(Online().PlayerId(), id);
    SignedIn("a");
    EXPECT_EQ(Online().PlayerId(), id);
    EXPECT_EQ(ServerBoard(token)["players"], 1);
}

TEST_F(OnlineGame, TwoPlayersShareOneBoardInRankOrder) {
    SignedIn("a", 11);
    WinAndReport();
    const std::string first = Online().Handle();
    const int firstScore = plat::PrefStore::Current().GetInt("SCORE_KEY", 0);
    SignedIn("b", 12);
    WinAndReport();
    WinAndReport();  // two games: more than the first player's one
    const std::string second = Online().Handle();
    const int secondScore = plat::PrefStore::Current().GetInt("SCORE_KEY", 0);
    ASSERT_NE(first, second);
    ASSERT_GT(secondScore, firstScore);

    OpenLeaderboard();
    const auto& all = Online().BoardOf(0);
    ASSERT_EQ(all.top.size(), 2u);
    EXPECT_EQ(all.players, 2);
    EXPECT_EQ(Named("leaderboardRow0").Text(), "1.  " + second + "  " + std::to_string(secondScore));
    EXPECT_EQ(Named("leaderboardRow1").Text(), "2.  " + first + "  " + std::to_string(firstScore));
    EXPECT_EQ(Named("leaderboardMe").Text(), "YOU: #1  " + second + "  " + std::to_string(secondScore));
    ASSERT_EQ(all.around.size(), 2u) << "the player and the one below";
}

TEST_F(OnlineGame, TheDaysDistributionCountsBothPlayersAndMarksTheOwnBar) {
    // The first wins the day's game at its first guess, the second loses it.
    SignedIn("a", 21);
    Tap("freePlay");
    Tap("freePlayDaily");
    Frames(1);
    WinGame();
    Frames(60 * 6);
    ASSERT_TRUE(FramesUntil([] { return Online().PendingDailies() == 0 && !Online().Busy(); }))
        << "the first player's daily was not acknowledged";
    ASSERT_EQ(Online().Acknowledged(), 2) << "the day and the score";

    SignedIn("b", 22);
    Tap("freePlay");
    Tap("freePlayDaily");
    Frames(1);
    LoseGame();
    Frames(60 * 6);
    ASSERT_TRUE(FramesUntil([] { return Online().PendingDailies() == 0 && !Online().Busy(); }))
        << "the second player's daily was not acknowledged";

    OpenLeaderboard();
    Tap("leaderboardTabDaily");
    Frames(1);
    const auto& day = Online().DailyBoard();
    EXPECT_EQ(day.date, Today());
    EXPECT_EQ(day.players, 2);
    EXPECT_EQ(day.counts, (std::array<int, 5>{1, 0, 0, 0, 1}));
    EXPECT_EQ(day.myResult, -1);
    EXPECT_EQ(Named("leaderboardBarLabel4").Text(), "> LOST");
    EXPECT_EQ(Named("leaderboardBarLabel0").Text(), "1");
    EXPECT_EQ(Named("leaderboardPlace").Text(), "BETTER THAN 0 %");
    EXPECT_GT(Named("leaderboardBar0").LocalRect().w, 100.0f);

    // The first player's screen by keys and the controller: the focus to the tabs, right to
    // DAILY, pressed; B closes it.
    SignedIn("a", 21);
    OpenLeaderboard();
    Scene().KeyPress(plat::Key::Down);
    for (int i = 0; i < 3; ++i) Scene().KeyPress(plat::Key::Right);
    Scene().KeyPress(plat::Key::Return);
    Frames(1);
    ASSERT_EQ(Scene().Focus().Focused(), &Named("leaderboardTabDaily"));
    EXPECT_EQ(Named("leaderboardTabDaily").Text(), "[DAILY]");
    EXPECT_EQ(Named("leaderboardBarLabel0").Text(), "> 1");
    EXPECT_EQ(Named("leaderboardPlace").Text(), "BETTER THAN 100 %");
    Scene().Pad().Press(Scene(), plat::PadButton::B);
    Scene().Pad().Release(plat::PadButton::B);
    Frames(1);
    EXPECT_FALSE(plat::GamesClient::Instance().LeaderboardShown());
}

TEST_F(OnlineGame, TheHandleChangesFromTheSettingsPageAndARefusalSaysWhy) {
    SignedIn("a", 31);
    const std::string taken = Online().Handle();
    SignedIn("b", 32);
    PageManager::Get().ShowSettings();
    Frames(1);
    // Typed as a keyboard types: the old handle rubbed out, the new one typed, Return.
    auto change = [&](const std::string& typed) {
        Tap("settingsHandle");
        EXPECT_TRUE(Scene().WantsText()) << "the text input was not turned on";
        for (int i = 0; i < 40; ++i) Scene().KeyPress(plat::Key::Backspace);
        Scene().TextInput(typed);
        Scene().KeyPress(plat::Key::Return);
        EXPECT_FALSE(Scene().WantsText());
        EXPECT_TRUE(FramesUntil([] { return !Online().Busy(); })) << "the change of handle was not answered";
        Frames(1);
        return Named("settingsHandle").Text();
    };
    const struct {
        std::string typed, shows;
    } refused[] = {
        {"AB", "TOO SHORT: 3 TO 16 CHARACTERS"}, {"A_HANDLE_FAR_TOO_LONG", "TOO LONG: 3 TO 16 CHARACTERS"},
        {"NIGHT OWL", "ONLY A-Z, 0-9, - AND _"}, {"N\xc3\x89ON", "ONLY A-Z, 0-9, - AND _"},
        {taken, "TAKEN BY ANOTHER PLAYER"},
    };
    const std::string before = Online().Handle();
    for (const auto& c : refused) {
        EXPECT_EQ(change(c.typed), c.shows) << c.typed;
        EXPECT_EQ(Online().Handle(), before);
    }
    EXPECT_EQ(change("NIGHT_OWL"), "HANDLE CHANGED");
    Frames(60 * 5);
    EXPECT_EQ(Named("settingsHandle").Text(), "HANDLE: NIGHT_OWL");
    // Kept for the next launch, and the board shows it.
    SignedIn("b", 32);
    EXPECT_EQ(Online().Handle(), "NIGHT_OWL");
    // Escape gives up an edit without sending it.
    PageManager::Get().ShowSettings();
    Frames(1);
    Tap("settingsHandle");
    Scene().TextInput("X");
    EXPECT_EQ(Named("settingsHandle").Text(), "HANDLE: NIGHT_OWLX_");
    Scene().KeyPress(plat::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Online().Busy());
    EXPECT_EQ(Named("settingsHandle").Text(), "HANDLE: NIGHT_OWL");
    // An edit left by leaving the page ends, and takes the text input (a phone's keyboard) along.
    Tap("settingsHandle");
    ASSERT_TRUE(Scene().WantsText());
    Tap("settingsReturn");
    Frames(2);
    EXPECT_FALSE(Scene().WantsText());
}

// The score kept in the outbox file, 0 when none waits.
long long OutboxScore(const std::filesystem::path& folder) {
    std::istringstream in(ReadAll(folder / plat::OnlineGames::OUTBOX_FILE));
    std::string kind, server, board;
    long long score = 0;
    for (std::string line; std::getline(in, line);)
        if (std::istringstream(line) >> kind >> server >> board >> score && kind == "score") return score;
    return 0;
}

TEST_F(OnlineGame, AKillAtAnyMomentLosesNoReportAndMakesNoSecondAccount) {
    SignedIn("k", 41);
    const std::filesystem::path dir = folder_.Path() / "k";
    const std::string token = StoredToken(dir);
    const std::string id = Online().PlayerId();
    Close();
    App::ResetGameState();  // no network thread of this process may be copied into a child
    std::mt19937 random(41);
    long long kept = 0;  // the highest total a killed process left to be sent
    int duringReports = 0, keptRounds = 0;
    for (int round = 0; round < 10; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Games won one after another, each reported, until the kill.
            try {
                Launch(Player("k", 100 + static_cast<std::uint64_t>(round)));
                for (;;) {
                    StartGame(Difficulty::Easy, false);
                    WinGame();
                    for (int i = 0; i < 60 * 6; ++i) {
                        std::this_thread::sleep_for(std::chrono::microseconds(300));
                        Frames(1);
                    }
                }
            } catch (...) {
            }
            std::_Exit(0);
        }
        // Odd rounds at a random moment; even ones while a report is on its way (kept, not yet
        // acknowledged), found by watching the outbox.
        if (round % 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(40, 700)(random)));
        } else {
            const auto limit = Clock::now() + std::chrono::seconds(10);
            while (OutboxScore(dir) == 0 && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            ++duringReports;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        keptRounds += OutboxScore(dir) > 0;
        kept = std::max(kept, OutboxScore(dir));
    }
    EXPECT_GT(keptRounds, 0) << "no kill met a report on its way (" << duringReports << " rounds waited for one)";
    // The next launch sends what the kills left, with the same account.
    SignedIn("k", 41);
    ASSERT_TRUE(FramesUntil([] { return !Online().PendingScore() && !Online().Busy(); }))
        << "what the killed games kept was not sent";
    EXPECT_EQ(Online().PlayerId(), id);
    EXPECT_EQ(StoredToken(dir), token);
    json board = ServerBoard(token);
    EXPECT_EQ(board["players"], 1) << "a kill made a second account";
    EXPECT_GE(board["me"]["score"].get<long long>(), kept) << "a kept report was lost";
    // One more game brings the server to the stored total exactly.
    WinAndReport();
    EXPECT_EQ(ServerBoard(token)["me"]["score"], plat::PrefStore::Current().GetInt("SCORE_KEY", 0));
}

// The longest real time one frame took while `n` frames ran.
double LongestFrame(Session& s, int n) {
    double longest = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto t = Clock::now();
        s.Frames(1);
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t).count());
    }
    return longest;
}

// A frame that waited on the network would take the connection's timeout, seconds; a frame
// of the game takes milliseconds even in a debug build on a loaded machine.
constexpr double NO_NETWORK_WAIT = 1.0;

TEST_F(OnlineGame, AStoppedServerLeavesTheGameAloneAndGetsTheKeptReportWhenBack) {
    SignedIn("a");
    WinAndReport();
    const std::string token = StoredToken(folder_.Path() / "a");
    server_.Stop();

    StartGame(Difficulty::Easy, false);
    WinGame();
    EXPECT_LT(LongestFrame(*this, 60 * 6), NO_NETWORK_WAIT);
    const int total = plat::PrefStore::Current().GetInt("SCORE_KEY", 0);
    ASSERT_TRUE(FramesUntil([] { return !Online().Busy(); }));
    ASSERT_EQ(Online().PendingScore(), std::optional<std::int64_t>(total)) << "the report was not kept";
    EXPECT_NE(ReadAll(folder_.Path() / "a" / plat::OnlineGames::OUTBOX_FILE).find(std::to_string(total)),
              std::string::npos);

    // The leaderboard says it cannot reach the server, and closes as ever.
    OpenLeaderboard();
    EXPECT_EQ(Named("leaderboardStatus").Text(), plat::OnlineLeaderboard::UNREACHABLE);
    Tap("leaderboardTabDaily");
    Frames(1);
    EXPECT_EQ(Named("leaderboardStatus").Text(), plat::OnlineLeaderboard::UNREACHABLE);
    Scene().KeyPress(plat::Key::Escape);
    Frames(1);
    EXPECT_FALSE(plat::GamesClient::Instance().LeaderboardShown());

    // A relaunch while it is still down keeps the report, under the same idempotency key (so
    // the server counts it once however often it is sent); once it is back the report arrives.
    const std::string outbox = ReadAll(folder_.Path() / "a" / plat::OnlineGames::OUTBOX_FILE);
    SignedIn("a");
    ASSERT_EQ(Online().PendingScore(), std::optional<std::int64_t>(total));
    ASSERT_TRUE(FramesUntil([] { return !Online().Busy(); }));
    EXPECT_EQ(ReadAll(folder_.Path() / "a" / plat::OnlineGames::OUTBOX_FILE), outbox);
    std::string error;
    ASSERT_TRUE(server_.Start(&error)) << error;
    ASSERT_TRUE(FramesUntil([] { return !Online().PendingScore() && !Online().Busy(); }, 30.0))
        << "the kept report did not arrive once the server was back";
    EXPECT_EQ(ServerBoard(token)["me"]["score"], total);
}

struct Unreachable {
    const char* name;
    bool silent;  // listens but never answers, rather than refusing at once
};

// Test names and failures name the case, not its bytes.
void PrintTo(const Unreachable& u, std::ostream* os) { *os << u.name; }

class UnreachableServer : public ::testing::TestWithParam<Unreachable>, protected Session {};

TEST_P(UnreachableServer, NoFrameWaitsAndTheGamePlaysAsOffline) {
    SilentListener silent;
    Session::Options o;
    TempDir dir("zb-unreachable-");
    o.dataDir = dir.Path();
    o.gamesServer = GetParam().silent ? silent.Url() : "http://127.0.0.1:" + std::to_string(ClosedPort());
    const auto t = Clock::now();
    Launch(o);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - t).count(), NO_NETWORK_WAIT) << "the launch waited";
    EXPECT_LT(LongestFrame(*this, 120), NO_NETWORK_WAIT);
    StartGame(Difficulty::Easy, false);
    WinGame();
    EXPECT_LT(LongestFrame(*this, 60 * 6), NO_NETWORK_WAIT);
    EXPECT_GT(plat::PrefStore::Current().GetInt("SCORE_KEY", 0), 0);
    EXPECT_EQ(Scene().Find<PageManager>() != nullptr, true);
    if (!GetParam().silent) {
        ASSERT_TRUE(FramesUntil([] { return !Online().Busy(); }));
        EXPECT_FALSE(PlayGamesManager::isSignedIn);
        EXPECT_FALSE(Online().HasAccount());
    } else {
        EXPECT_TRUE(Online().Busy()) << "a server that never answers was answered";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, UnreachableServer,
                         ::testing::Values(Unreachable{"ClosedPort", false}, Unreachable{"NeverAnswers", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
