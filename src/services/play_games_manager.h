/*
 * Declares the component that holds the game's sign-in state and forwards scores and leaderboard
 * requests to the game service client. The client pointer and the signed-in flag are static, so
 * they are shared by all instances and outlast any one of them until ResetState clears them.
 */
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "services/gpgs_ids.h"
#include "sys/fresh_start.h"

namespace plat {
class GamesClient;
}

// Sign-in to the game service, the sign-in label, score reports and the leaderboard.
class PlayGamesManager : public plat::Component {
public:
    static inline plat::InstanceCache<PlayGamesManager> Instance;
    static PlayGamesManager& Get() { return Instance.Get(); }

    explicit PlayGamesManager(std::string _leaderboardID = GPGSIds::leaderboard_score_table)
        : leaderboardID(std::move(_leaderboardID)) {}

    std::string leaderboardID;
    // Null until the first Setup; it points at the client that Activate returns and does not own
    // it.
    static inline plat::GamesClient* platform = nullptr;
    static inline bool isSignedIn = false;
    plat::Element* loginStateUI = nullptr;
    static inline const std::string SIGNIN_TEXT = "Google Play Sign In";
    static inline const std::string SIGNOUT_TEXT = "Google Play Sign Out";

    void Setup();
    void UpdateText();
    void ChangeLoginState();
    void AddScoreToLeaderboard(int _currentScore);
    void ShowLeaderboard();
    // The game service's answers and retries, on the frame loop.
    void Update() override;
    double WakeTime() const override;
    static void ResetState();
    // Registered during static initialisation, before any instance need exist, which is why
    // ResetState is static.
    static inline const bool freshStart_ = plat::FreshStart::Register(&ResetState);

private:
    void SignIn();
    void SignOut();
};
