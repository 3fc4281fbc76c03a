#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist.h"

// The rules of the daily terminal as plain values: days, the seed of a day, streaks and the
// shared text. Days count from 1970-01-01 (day 0) in UTC.
namespace rules::daily {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// "YYYY-MM-DD" with a real month and day, years 1970 to 9999; nothing else.
std::optional<int> ParseDay(const std::string& text);
// Empty for a day without such a date.
std::string FormatDay(int day);
// The day that holds a moment given in seconds since 1970-01-01 UTC (held within int).
int DayOf(std::int64_t utcSeconds);
// Whether a day has a date ParseDay reads back: 1970-01-01 to 9999-12-31.
bool HasDate(int day);

// FNV-1a (64 bit) over the ASCII bytes of the date text: the seed of the day's random source.
std::uint64_t SeedOf(const std::string& date);

// A day's result: 0 while in play, -1 lost, n > 0 won with the n-th guess.
constexpr int IN_PLAY = 0;
constexpr int LOST = -1;
// In the history only: a day played as practice before it was ever dealt as a counted game.
constexpr int PRACTISED = -2;

struct Mark {
    int likeness = 0;
    int length = 0;
    // Whether the guess could still have been the password, given the likeness shown before
    // it; false where not known.
    bool possible = false;
};

// One mark a wrong guess, then the password's own when the game was won, each saying whether
// the guess could still have been the password.
std::vector<Mark> MarksOf(const std::vector<Guess>& wrongGuesses, const std::string& password, bool won);
// A finished game's result: won with the n-th guess (its n marks), or LOST.
int ResultOf(const std::vector<Mark>& marks, bool won);

// Past days played again: only this many days before today open.
constexpr int PRACTICE_DAYS = 30;
bool CanPractise(int day, int today);
// With the player's record: a day that no clock could deal as a counted game later, one
// before the last day begun or in the history already (any such day before the first daily).
bool CanPractise(int day, int today, const std::map<int, int>& history, int lastDayBegun);

// Every daily begun and how it ended: day -> IN_PLAY, LOST, PRACTISED or the winning guess. The newest
// HISTORY_DAYS are kept; older ones are all before the last day begun, so they stay closed
// without it.
using History = std::map<int, int>;
constexpr std::size_t HISTORY_DAYS = 400;
void TrimHistory(History& history);
// What a day may be: still to play, begun already (it is in the history), or earlier than
// the last day begun (the clock was moved back), which is never dealt as a counted game.
enum class DayState { Open, Played, BeforeLast };
DayState StateOf(int day, const History& history, int lastDayBegun);

// What a player may show of a finished day without giving the password away: the date,
// the guesses used and one row of filled and empty squares per guess for its likeness.
std::string ShareText(const std::string& date, int result, const std::vector<Mark>& marks);
// The same with what else the day's record knows: the fewest guesses sure to win on the day's
// board and what a perfect player needed for its password (0: unknown, no line), and whether
// the assist was on.
struct DayNotes {
    int bestGame = 0;
    bool assisted = false;
    int perfectPlay = 0;
};
std::string SureWinText(int guesses);
std::string PerfectPlayText(int guesses);
std::string ShareText(const std::string& date, int result, const std::vector<Mark>& marks, const DayNotes& notes);
std::string GuessesText(int n);

// The items of a stored list, separated by single spaces (an empty item is kept, and skipped by its reader).
std::vector<std::string_view> SpaceSeparated(std::string_view text);

// Marks kept as text in the store: "likeness/length" per guess, separated by spaces.
std::string FormatMarks(const std::vector<Mark>& marks);
std::vector<Mark> ParseMarks(const std::string& text);
// Their `possible` flags apart, "1" or "0" per guess, so the marks' own text keeps its form;
// a flag missing or damaged reads as not known.
std::string FormatPossible(const std::vector<Mark>& marks);
void ReadPossible(std::vector<Mark>& marks, const std::string& text);
// The line after the squares where a row is marked as one that could have been the password.
inline constexpr const char* POSSIBLE_NOTE = "* COULD HAVE BEEN IT";

// What a daily game in play has done so far, in order, so a launch can take it up again on
// the same board: a wrong guess by its word, a bonus by its group and, for a removed dud, the
// dud's group. Kept as text: "g:WORD", "b:GROUP" or "b:GROUP:DUD", separated by spaces.
struct Move {
    std::string word;  // a guess; empty for a bonus
    int group = -1;    // a bonus's group
    int dud = -1;      // the dud group its removal took, -1 for none
    bool operator==(const Move&) const = default;
};
std::string FormatMoves(const std::vector<Move>& moves);
// Empty, with `ok` false, when any item is damaged: a game half taken up would not be the game.
std::vector<Move> ParseMoves(const std::string& text, bool& ok);

// The streak after the day `day` ended: a win extends a streak whose last win was the day
// before, anything else starts again.
struct Streak {
    int current = 0;
    int best = 0;
    int lastWonDay = -1;  // -1: never won
};
Streak AfterDay(Streak streak, int day, bool won);
// The streak as it stands on `today`: a day missed since the last win has broken it.
int CurrentStreak(const Streak& streak, int today);

}  // namespace rules::daily
