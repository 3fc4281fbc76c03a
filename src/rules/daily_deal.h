#pragma once

#include <string>
#include <vector>

#include "board.h"
#include "difficulty.h"
#include "draw.h"
#include "sys/random.h"

// The daily terminal's deal: every player, and the game service that checks their results,
// gets the same board from the date alone.
namespace rules::daily {

constexpr Difficulty DIFFICULTY = Difficulty::Medium;

// The shipped word list in the day's order, and the source the rest of the deal draws from.
struct DaySource {
    std::vector<std::string> order;
    plat::RandomSource random;
};
DaySource SourceOf(std::vector<std::string> shippedWords, const std::string& date);

// The whole day's game as the daily terminal deals it: its draw, then its board.
struct DayDeal {
    GameDraw draw;
    BoardPlan plan;
};
DayDeal Deal(const std::vector<std::string>& shippedWords, const WordCounts& counts, const std::string& date);

}  // namespace rules::daily
