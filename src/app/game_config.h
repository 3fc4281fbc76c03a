#pragma once

#include <string>

#include "services/gpgs_ids.h"

// The project's own page, which the About page opens: its one definition (the desktop
// metadata repeats it, and a test holds the two together).
inline constexpr const char* HOME_PAGE = "https://github.com/zorbatin/zorbatin";

// The few configured values of the app.
struct GameConfig {
    std::string websiteURL = HOME_PAGE;
    std::string leaderboardID = GPGSIds::leaderboard_score_table;
    bool showFrameTime = false;
    bool runEffect = true;
    // The day the daily terminal plays ("YYYY-MM-DD"); empty: today by the clock (UTC).
    std::string date;
    bool startMuted = false;  // sound off for this session only
};
