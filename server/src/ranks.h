#pragma once

#include <array>
#include <cstdint>

// Ranks without counting every player above: a score's bucket at seven levels of 10 bits
// (shift 0, 10, ..., 60). The players above a score are, at each level, those in a higher bucket
// under the same parent bucket one level up, so a rank sums at most 7 x 1024 counts.
namespace zs::ranks {

constexpr int LEVELS = 7;
constexpr int BITS = 10;

constexpr int Shift(int level) { return level * BITS; }
// Scores are never negative here: a report at or below the standing 0 is not kept.
constexpr std::int64_t Bucket(std::int64_t score, int level) { return score >> Shift(level); }

// The buckets of a level above `above` up to `last` hold the players above `score` counted at
// that level: its siblings under the same parent bucket one level up. The leaderboard statement
// (store.cpp) computes the same bounds in SQL; the last sibling is written inclusively, so the
// bound of a parent at the very top does not overflow.
struct Range {
    std::int64_t above = 0;  // exclusive
    std::int64_t last = 0;   // inclusive
};
constexpr Range Between(std::int64_t score, int level) {
    const std::int64_t bucket = Bucket(score, level);
    if (level == LEVELS - 1) return {bucket, INT64_MAX};
    const std::int64_t parent = score >> Shift(level + 1);
    return {bucket, (parent << BITS) | ((std::int64_t{1} << BITS) - 1)};
}

}  // namespace zs::ranks
