#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sys/fresh_start.h"

namespace plat {

class Scene;

// The game-services client: sign-in of the local player, score reports and the
// leaderboard screen. The local client keeps the leaderboard in the data folder and
// shows its screen as an overlay of its own; results arrive on a later frame.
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
    static inline const bool freshStart_ = FreshStart::Register(&ResetState);
};

}  // namespace plat
