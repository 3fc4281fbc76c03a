#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/clients/online_games.h"
#include "services/clients/online_leaderboard.h"
#include "sys/fresh_start.h"

namespace plat {

class Scene;

// The game-services client: sign-in of the local player, score reports and the
// leaderboard screen. Without a server the local client keeps the leaderboard in the data
// folder and shows its screen as an overlay of its own; with one (UseServer) the online
// client talks to the game service. Either way results arrive on a later frame.
class GamesClient {
public:
    struct Configuration {};
    struct Entry {
        std::string leaderboardID;
        std::int64_t score = 0;
    };

    static Configuration BuildDefaultConfiguration() { return {}; }
    static void InitializeInstance(const Configuration& configuration);
    static void SetDebugLogEnabled(bool enabled);
    // Makes the client the active game service and returns it.
    static GamesClient& Activate();
    static GamesClient& Instance();

    void Authenticate(std::function<void(bool)> callback);
    bool IsAuthenticated() const { return authenticated_; }
    void ReportScore(std::int64_t score, const std::string& leaderboardID, std::function<void(bool)> callback);
    void ShowLeaderboardUI();
    void SignOut();

    // Local settings: what the next sign-in answers, and where the leaderboard lives.
    void SetSignInOutcome(bool succeeds) { signInSucceeds_ = succeeds; }
    void SetDataFolder(const std::filesystem::path& folder);
    // From now on saves leave the leaderboard file alone (another game holds the folder).
    void KeepFileAsIs() { keepFileAsIs_ = true; }
    const std::vector<Entry>& Reports() const { return reports_; }
    std::int64_t Best(const std::string& leaderboardID) const;
    bool LeaderboardShown() const;
    void CloseLeaderboard();

    // From now on the game service at `url` (http:// or https://) serves sign-in, reports and
    // the leaderboard screen; an empty url goes back to the local client.
    void UseServer(const std::string& url);
    OnlineGames* Online() { return online_.get(); }
    const OnlineGames* Online() const { return online_.get(); }
    // The day the leaderboard screen's distribution shows, and the screen's colours.
    void SetDailyDate(std::function<std::string()> today) { today_ = std::move(today); }
    void SetLook(std::function<ScreenLook()> look) { look_ = std::move(look); }
    // The leaderboard the screen shows.
    void SetLeaderboardID(std::string id) { leaderboardID_ = std::move(id); }
    // A day's game once banked: its moves and result go to the game service.
    void ReportDaily(const std::string& date, std::vector<OnlineGames::Move> moves, int result);
    // The frame loop's turn: answers that arrived, retries that are due.
    void Poll();
    double NextWake() const;
    // The online screen while it is open.
    OnlineLeaderboard* OnlineScreen() const;

    static void ResetState();
    // Keeps at most this many reports on disk, newest last.
    static constexpr std::size_t MAX_REPORTS = 100;
    static constexpr const char* FILE_NAME = "leaderboard.txt";

private:
    void Load();
    void Save();
    void Debug(const std::string& line) const;

    bool debugLog_ = false;
    bool authenticated_ = false;
    bool signInSucceeds_ = true;
    std::filesystem::path file_;
    bool keepFileAsIs_ = false;
    std::vector<Entry> reports_;
    std::filesystem::path folder_;
    std::unique_ptr<OnlineGames> online_;
    std::function<std::string()> today_;
    std::function<ScreenLook()> look_;
    std::string leaderboardID_;
    int lastTab_ = 0;  // kept while the screen is laid out again for a new shape
    static inline const bool freshStart_ = FreshStart::Register(&ResetState);
};

}  // namespace plat
