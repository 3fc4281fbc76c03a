#pragma once

#include <string>

// Identifiers issued by the game service for this game.
class GPGSIds {
public:
    static inline const std::string leaderboard_score_table = "CgkIzb7Kq1EQAhAB";
};
