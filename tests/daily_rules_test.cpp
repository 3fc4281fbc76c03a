// The daily terminal's rules as values: dates, the seed of a day, streaks, the shared text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>

#include "rules/daily.h"
#include "storage/player_record.h"

namespace {

TEST(DailyRules, DatesParseOnlyWhenRealAndFormatBack) {
    struct Case {
        const char* text;
        std::optional<int> day;
    };
    const Case cases[] = {
        {"1970-01-01", 0},   {"2000-02-29", 11016}, {"2026-12-23", 20810}, {"9999-12-31", 2932896},
        {"2026-02-29", {}},  {"2100-02-29", {}},    {"2026-04-31", {}},    {"2026-13-01", {}},
        {"2026-00-10", {}},  {"2026-01-00", {}},    {"1969-12-31", {}},    {"2026-1-01", {}},
        {"2026-01-01 ", {}}, {"2026/01/01", {}},    {"+026-01-01", {}},    {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rules::daily::ParseDay(c.text), c.day);
        if (c.day) {
            EXPECT_EQ(rules::daily::FormatDay(*c.day), c.text);
        }
    }
}

TEST(DailyRules, MomentsBelongToTheirUtcDay) {
    EXPECT_EQ(rules::daily::DayOf(0), 0);
    EXPECT_EQ(rules::daily::DayOf(86399), 0);
    EXPECT_EQ(rules::daily::DayOf(86400), 1);
    EXPECT_EQ(rules::daily::DayOf(-1), -1);
    EXPECT_EQ(rules::daily::DayOf(20810LL * 86400 + 43200), 20810);
}

TEST(DailyRules, SeedIsFnv1aOfTheDateText) {
    // The published 64-bit FNV-1a values: anyone can derive a day's seed from its date.
    EXPECT_EQ(rules::daily::SeedOf(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(rules::daily::SeedOf("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(rules::daily::SeedOf("foobar"), 0x85944171f73967e8ULL);
    EXPECT_NE(rules::daily::SeedOf("2026-12-23"), rules::daily::SeedOf("2026-12-24"));
}

TEST(DailyRules, ShareTextShowsGuessesAsSquaresAndNoWord) {
    const std::vector<rules::daily::Mark> won{{0, 5}, {3, 5}, {5, 5}};
    EXPECT_EQ(rules::daily::ShareText("2026-12-23", 3, won),
              "ZORBATIN DAILY 2026-12-23\nWON IN 3 GUESSES\n"
              "\u25A1\u25A1\u25A1\u25A1\u25A1\n\u25A0\u25A0\u25A0\u25A1\u25A1\n\u25A0\u25A0\u25A0\u25A0\u25A0\n");
    EXPECT_EQ(rules::daily::ShareText("2026-12-24", 1, {{6, 6}}),
              "ZORBATIN DAILY 2026-12-24\nWON IN 1 GUESS\n\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\n");
    EXPECT_EQ(rules::daily::ShareText("2026-12-25", rules::daily::LOST, {{1, 6}, {2, 6}}),
              "ZORBATIN DAILY 2026-12-25\nLOCKED OUT AFTER 2 GUESSES\n"
              "\u25A0\u25A1\u25A1\u25A1\u25A1\u25A1\n\u25A0\u25A0\u25A1\u25A1\u25A1\u25A1\n");
    // Left before the first guess.
    EXPECT_EQ(rules::daily::ShareText("2026-12-26", rules::daily::LOST, {}),
              "ZORBATIN DAILY 2026-12-26\nLOCKED OUT AFTER 0 GUESSES\n");
    // What else the day's record knows comes before the squares, a line each.
    EXPECT_EQ(rules::daily::ShareText("2026-12-24", 1, {{6, 6}}, {1, true, 1}),
              "ZORBATIN DAILY 2026-12-24\nWON IN 1 GUESS\nWITH THE ASSIST\nSURE WIN IN 1 GUESS\n"
              "PERFECT PLAY: WON IN 1\n\u25A0\u25A0\u25A0\u25A0\u25A0\u25A0\n");
    EXPECT_EQ(rules::daily::ShareText("2026-12-25", 2, {{1, 6}, {6, 6}}, {3, false}),
              rules::daily::ShareText("2026-12-25", 2, {{1, 6}, {6, 6}}).insert(43, "SURE WIN IN 3 GUESSES\n"));
    EXPECT_EQ(rules::daily::ShareText("2026-12-25", 2, {{1, 6}, {6, 6}}, {3, false, 2}),
              rules::daily::ShareText("2026-12-25", 2, {{1, 6}, {6, 6}})
                  .insert(43, "SURE WIN IN 3 GUESSES\nPERFECT PLAY: WON IN 2\n"));
}

TEST(DailyRules, StoredMarksRoundTripAndSkipDamage) {
    const std::vector<rules::daily::Mark> marks{{0, 6}, {4, 6}, {6, 6}};
    const auto back = rules::daily::ParseMarks(rules::daily::FormatMarks(marks));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].likeness, 4);
    EXPECT_EQ(back[2].length, 6);
    // Only the good items of a hand-edited or damaged value survive.
    const auto damaged = rules::daily::ParseMarks("2/5 x/5 7/5 3/5/1 -1/5  4/5 1/99 5");
    ASSERT_EQ(damaged.size(), 2u);
    EXPECT_EQ(damaged[0].likeness, 2);
    EXPECT_EQ(damaged[1].likeness, 4);
    EXPECT_TRUE(rules::daily::ParseMarks("").empty());
}

TEST(DailyRules, WhatCouldHaveBeenThePasswordIsKeptApartAndMarkedInTheShareText) {
    std::vector<rules::daily::Mark> marks{{1, 5, true}, {0, 5, false}, {5, 5, true}};
    EXPECT_EQ(rules::daily::FormatMarks(marks), "1/5 0/5 5/5");  // the marks' own text keeps its form
    EXPECT_EQ(rules::daily::FormatPossible(marks), "1 0 1");
    std::vector<rules::daily::Mark> back = rules::daily::ParseMarks(rules::daily::FormatMarks(marks));
    rules::daily::ReadPossible(back, "1 0 1");
    EXPECT_TRUE(back[0].possible && !back[1].possible && back[2].possible);
    // Missing or damaged flags (a store from before they were kept) read as not known.
    rules::daily::ReadPossible(back, "1 x");
    EXPECT_TRUE(back[0].possible && !back[1].possible && !back[2].possible);
    EXPECT_EQ(rules::daily::ShareText("2026-12-25", 3, marks),
              "ZORBATIN DAILY 2026-12-25\nWON IN 3 GUESSES\n"
              "\u25A0\u25A1\u25A1\u25A1\u25A1 *\n\u25A1\u25A1\u25A1\u25A1\u25A1\n"
              "\u25A0\u25A0\u25A0\u25A0\u25A0 *\n* COULD HAVE BEEN IT\n");
}

TEST(DailyRules, StreakGrowsOnConsecutiveWinsAndBreaksOnALossOrAMissedDay) {
    struct Step {
        int day;
        bool won;
        int current, best;
    };
    const Step steps[] = {
        {10, true, 1, 1},  {11, true, 2, 2}, {12, true, 3, 3},
        {13, false, 0, 3}, {14, true, 1, 3}, {16, true, 1, 3},  // day 15 missed
        {17, true, 2, 3},  {17, true, 2, 3},                    // the same day twice counts once
    };
    rules::daily::Streak s;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.day);
        s = rules::daily::AfterDay(s, step.day, step.won);
        EXPECT_EQ(s.current, step.current);
        EXPECT_EQ(s.best, step.best);
    }
    // As it stands on later days: kept through the next day, gone once a day is missed.
    EXPECT_EQ(rules::daily::CurrentStreak(s, 17), 2);
    EXPECT_EQ(rules::daily::CurrentStreak(s, 18), 2);
    EXPECT_EQ(rules::daily::CurrentStreak(s, 19), 0);
    EXPECT_EQ(rules::daily::CurrentStreak(rules::daily::Streak{}, 5), 0);
}

// A game's marks and result come from its wrong guesses alone, the winning guess last; each
// mark says whether its guess could still have been the password.
TEST(DailyRules, MarksAndResultFollowTheGuesses) {
    const std::vector<rules::Guess> wrong = {{"STERN", 3}, {"CLOTH", 0}};
    const auto won = rules::daily::MarksOf(wrong, "STEAM", true);
    EXPECT_EQ(rules::daily::FormatMarks(won), "3/5 0/5 5/5");
    ASSERT_EQ(won.size(), 3u);
    EXPECT_EQ((std::vector<bool>{won[0].possible, won[1].possible, won[2].possible}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(rules::daily::ResultOf(won, true), 3);
    const auto lost = rules::daily::MarksOf(wrong, "STEAM", false);
    EXPECT_EQ(rules::daily::FormatMarks(lost), "3/5 0/5");
    EXPECT_EQ(rules::daily::ResultOf(lost, false), rules::daily::LOST);
    EXPECT_EQ(rules::daily::ResultOf(rules::daily::MarksOf({}, "STEAM", true), true), 1);
}

// Only the PRACTICE_DAYS days before today open for practice: not today, not the future.
TEST(DailyRules, PracticeOpensOnlyTheDaysJustBeforeToday) {
    const int today = 20810;
    const std::pair<int, bool> cases[] = {{today, false},
                                          {today + 1, false},
                                          {today - 1, true},
                                          {today - rules::daily::PRACTICE_DAYS, true},
                                          {today - rules::daily::PRACTICE_DAYS - 1, false}};
    for (const auto& [day, open] : cases) EXPECT_EQ(rules::daily::CanPractise(day, today), open) << day;
}

TEST(DailyRules, RecordBucketsAndWinRate) {
    ModeRecord r;
    EXPECT_EQ(r.WinRate(), 0);
    for (int result : {1, 2, 4, 7, rules::daily::LOST, rules::daily::LOST}) r.Add(result);
    EXPECT_EQ(r.guesses, (std::array<int, 5>{1, 1, 0, 2, 2}));  // 4 and 7 guesses share "4+"
    EXPECT_EQ(r.Played(), 6);
    EXPECT_EQ(r.Won(), 4);
    EXPECT_EQ(r.WinRate(), 67);
}

// Counts and streaks at the largest int stay there, as the score does, and the figures built
// on them stay true.
TEST(DailyRules, CountsAndStreaksHoldAtTheLargestInt) {
    constexpr int MAX = std::numeric_limits<int>::max();
    ModeRecord r;
    r.guesses = {MAX, MAX, 0, 0, MAX};
    r.Add(1);
    r.Add(rules::daily::LOST);
    EXPECT_EQ(r.guesses, (std::array<int, 5>{MAX, MAX, 0, 0, MAX}));
    EXPECT_EQ(r.Played(), MAX);
    EXPECT_EQ(r.Won(), MAX);
    EXPECT_EQ(r.WinRate(), 67);

    rules::daily::Streak s{MAX, MAX, 100};
    s = rules::daily::AfterDay(s, 101, true);
    EXPECT_EQ(s.current, MAX);
    EXPECT_EQ(s.best, MAX);
    EXPECT_EQ(s.lastWonDay, 101);
}

// Only days whose date reads back are days of the daily: a clock before 1970 or past 9999
// gives no text to store.
TEST(DailyRules, OnlyDaysFrom1970To9999HaveADate) {
    const int last = *rules::daily::ParseDay("9999-12-31");
    for (int day : {-1, last + 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(rules::daily::HasDate(day)) << day;
        EXPECT_EQ(rules::daily::FormatDay(day), "") << day;
    }
    EXPECT_TRUE(rules::daily::HasDate(0));
    EXPECT_TRUE(rules::daily::HasDate(last));
    EXPECT_EQ(rules::daily::DayOf(std::numeric_limits<std::int64_t>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(rules::daily::DayOf(std::numeric_limits<std::int64_t>::min()), std::numeric_limits<int>::min());
}

// The history of days played: one item a day, damage costing only itself, the newest kept.
TEST(DailyRules, HistoryRoundTripsSkipsDamageAndKeepsTheNewestDays) {
    const std::map<int, int> history{{*rules::daily::ParseDay("2026-12-22"), -1},
                                     {*rules::daily::ParseDay("2026-12-23"), 3}};
    EXPECT_EQ(PlayerRecord::FormatHistory(history), "2026-12-22:-1 2026-12-23:3");
    EXPECT_EQ(PlayerRecord::ParseHistory("2026-12-22:-1 2026-12-23:3"), history);
    EXPECT_EQ(PlayerRecord::ParseHistory("2026-12-22:-1 2026-13-01:1 junk 2026-12-24:x 2026-12-25:-3 2026-12-23:3 "),
              history);
    // A day practised is kept as such: it closes that day.
    EXPECT_EQ(PlayerRecord::ParseHistory("2026-12-20:-2").at(*rules::daily::ParseDay("2026-12-20")),
              rules::daily::PRACTISED);

    PlayerRecord r;
    for (int day = 0; day < static_cast<int>(PlayerRecord::HISTORY_DAYS) + 10; ++day) {
        r.BeginDaily(rules::daily::FormatDay(day));
        r.EndDaily(rules::daily::LOST, {});
    }
    EXPECT_EQ(r.history.size(), PlayerRecord::HISTORY_DAYS);
    EXPECT_EQ(r.history.begin()->first, 10);
    // A day that fell out of the history is still before the last day begun.
    EXPECT_EQ(r.DayState(3), PlayerRecord::Day::BeforeLast);
    EXPECT_EQ(r.DayState(20), PlayerRecord::Day::Played);
    EXPECT_EQ(r.DayState(500), PlayerRecord::Day::Open);

    // A day already ended is never counted again.
    r.BeginDaily(rules::daily::FormatDay(20));
    r.EndDaily(1, {});
    EXPECT_EQ(r.dailyPlay.Played(), static_cast<int>(PlayerRecord::HISTORY_DAYS) + 10);
    EXPECT_EQ(r.history.at(20), rules::daily::LOST);
}

}  // namespace
