#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "rules/daily.h"

// The player's record: finished games of free play and of the daily terminal, counted apart,
// the daily streak and the state of the last daily game, all in the preference store.
struct ModeRecord {
    // Games won with 1, 2, 3 and 4 or more guesses, then games lost.
    static constexpr int BUCKETS = 5;
    static constexpr int LOST_BUCKET = 4;
    std::array<int, BUCKETS> guesses{};

    // Sums held at the largest int, as every count is.
    int Played() const;
    int Won() const;
    // Whole percent, rounded; 0 before the first game.
    int WinRate() const;
    // A game ended: won with the n-th guess (n > 0) or lost (rules::daily::LOST). A count at the
    // largest int stays there.
    void Add(int result);
};

struct PlayerRecord {
    // Keys in the store, one integer or text each, so a damaged line costs one figure.
    static const std::array<std::string, ModeRecord::BUCKETS> FREE_KEYS;
    static const std::array<std::string, ModeRecord::BUCKETS> DAILY_KEYS;
    static inline const std::string STREAK_KEY = "DAILY_STREAK_KEY";
    static inline const std::string BEST_STREAK_KEY = "DAILY_BEST_STREAK_KEY";
    static inline const std::string LAST_WON_KEY = "DAILY_LAST_WON_KEY";
    static inline const std::string DATE_KEY = "DAILY_DATE_KEY";
    static inline const std::string RESULT_KEY = "DAILY_RESULT_KEY";
    static inline const std::string MARKS_KEY = "DAILY_MARKS_KEY";
    static inline const std::string HISTORY_KEY = "DAILY_HISTORY_KEY";
    static constexpr std::size_t HISTORY_DAYS = rules::daily::HISTORY_DAYS;
    // Every key above and whether it is an int (else a str).
    static std::map<std::string, bool> KeyTypes();
    static inline const std::string ASSIST_KEY = "DAILY_ASSIST_KEY";
    static inline const std::string BEST_KEY = "DAILY_BEST_KEY";
    static inline const std::string PERFECT_KEY = "DAILY_PERFECT_KEY";
    static inline const std::string POSSIBLE_KEY = "DAILY_POSSIBLE_KEY";
    static inline const std::string MOVES_KEY = "DAILY_MOVES_KEY";

    ModeRecord freePlay;
    ModeRecord dailyPlay;
    rules::daily::Streak streak;
    // The last daily game begun: its date ("" before the first), its result and marks.
    std::string dailyDate;
    int dailyResult = rules::daily::LOST;
    std::vector<rules::daily::Mark> dailyMarks;
    // Every daily begun and how it ended, stored as "YYYY-MM-DD:result" items.
    rules::daily::History history;
    // Whether that game was played with the assist, the fewest guesses sure to win on its board
    // and the guesses a perfect player needed for its password (0: unknown).
    bool dailyAssisted = false;
    int dailyBest = 0;
    int dailyPerfect = 0;
    // The daily game in play so far (its wrong guesses and bonuses), so a launch resumes it;
    // false when what was stored could not be read back.
    std::vector<rules::daily::Move> dailyMoves;
    bool dailyMovesRead = true;

    // Reads what is stored; a missing or damaged figure reads as nothing played.
    static PlayerRecord Load();
    // Writes every figure and saves once, so a game is banked whole or not at all; false when
    // the save did not reach the file.
    bool Save() const;

    // The daily game of `date` begins: stored at once as in play.
    void BeginDaily(const std::string& date);
    // The daily game in play ended: won with the n-th guess or lost, with one mark a guess.
    void EndDaily(int result, std::vector<rules::daily::Mark> marks);
    // A past day played again: a day not yet in the history is closed as practised, so no
    // clock set back deals it later as a counted game.
    void Practised(int day);
    bool DailyInPlay() const { return !dailyDate.empty() && dailyResult == rules::daily::IN_PLAY; }

    using Day = rules::daily::DayState;
    Day DayState(int day) const { return rules::daily::StateOf(day, history, LastDayBegun()); }
    // The last day begun as a counted game, or -1 before the first.
    int LastDayBegun() const;

    static std::string FormatHistory(const std::map<int, int>& history);
    static std::map<int, int> ParseHistory(const std::string& text);
};
