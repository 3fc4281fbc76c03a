#pragma once

#include <string>

#include "services/gpgs_ids.h"

// The few configured values of the app.
struct GameConfig {
    std::string websiteURL = "https://zorbatin.example.org/";
    std::string leaderboardID = GPGSIds::leaderboard_score_table;
    bool showFrameTime = false;
    bool runEffect = true;
    // The day the daily terminal plays ("YYYY-MM-DD"); empty: today by the clock (UTC).
    std::string date;
    bool startMuted = false;  // sound off for this session only
};
