/*
 * Keeps the player's game counts, daily streak, last daily game and day history, and moves them
 * between memory and the preference store. Load builds a record from what is stored, clamping or
 * dropping values out of range. BeginDaily, EndDaily and Practised change only the record in
 * memory, and Save writes it out. EndDaily counts a game only while it is in play, and not if the
 * history already shows that day as ended.
 */
#include "storage/player_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "sys/prefs.h"

// Position carries the meaning: key i holds guesses[i], so the lost key must stay last, at
// LOST_BUCKET.
const std::array<std::string, ModeRecord::BUCKETS> PlayerRecord::FREE_KEYS{
    "FREE_WON_1_KEY", "FREE_WON_2_KEY", "FREE_WON_3_KEY", "FREE_WON_4_KEY", "FREE_LOST_KEY"};
const std::array<std::string, ModeRecord::BUCKETS> PlayerRecord::DAILY_KEYS{
    "DAILY_WON_1_KEY", "DAILY_WON_2_KEY", "DAILY_WON_3_KEY", "DAILY_WON_4_KEY", "DAILY_LOST_KEY"};

namespace {

constexpr std::int64_t MOST = std::numeric_limits<int>::max();

// Adds the first `count` buckets in 64 bits, as several counts near the int limit would overflow
// an int. Passing LOST_BUCKET leaves out the losses.
std::int64_t Sum(const std::array<int, ModeRecord::BUCKETS>& guesses, std::size_t count) {
    std::int64_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += guesses[i];
    return n;
}

}  // namespace

int ModeRecord::Played() const { return static_cast<int>(std::min(Sum(guesses, BUCKETS), MOST)); }

int ModeRecord::Won() const { return static_cast<int>(std::min(Sum(guesses, LOST_BUCKET), MOST)); }

int ModeRecord::WinRate() const {
    // Over the true sums, so counts near the limit still give the right share.
    const std::int64_t played = Sum(guesses, BUCKETS);
    // Adding half the divisor before dividing rounds to the nearest percent: 2 wins in 3 games
    // give (400 + 3) / 6 = 67, and 1 in 8 gives (200 + 8) / 16 = 13.
    return played > 0 ? static_cast<int>((200 * Sum(guesses, LOST_BUCKET) + played) / (2 * played)) : 0;
}

void ModeRecord::Add(int result) {
    // Results 1 to 4 go to buckets 0 to 3, a larger one such as 6 also to bucket 3, and zero or
    // less to bucket 4, the losses.
    const int bucket = result > 0 ? std::min(result, LOST_BUCKET) - 1 : LOST_BUCKET;
    int& count = guesses[static_cast<std::size_t>(bucket)];
    if (count < MOST) ++count;
}

// The lists are kept by hand, so a new key must be added to the matching one: integers map to
// true, text to false.
std::map<std::string, bool> PlayerRecord::KeyTypes() {
    std::map<std::string, bool> keys;
    for (const auto* set : {&FREE_KEYS, &DAILY_KEYS})
        for (const std::string& k : *set) keys[k] = true;
    for (const std::string* k : {&STREAK_KEY, &BEST_STREAK_KEY, &RESULT_KEY, &ASSIST_KEY, &BEST_KEY, &PERFECT_KEY})
        keys[*k] = true;
    for (const std::string* k : {&LAST_WON_KEY, &DATE_KEY, &MARKS_KEY, &HISTORY_KEY, &POSSIBLE_KEY, &MOVES_KEY})
        keys[*k] = false;
    return keys;
}

std::string PlayerRecord::FormatHistory(const std::map<int, int>& history) {
    std::string text;
    for (const auto& [day, result] : history)
        text += (text.empty() ? "" : " ") + rules::daily::FormatDay(day) + ":" + std::to_string(result);
    return text;
}

std::map<int, int> PlayerRecord::ParseHistory(const std::string& text) {
    std::map<int, int> history;
    for (const std::string_view item : rules::daily::SpaceSeparated(text)) {
        // A damaged item costs only itself.
        const auto day = rules::daily::ParseDay(std::string(item.substr(0, 10)));
        int result = 0;
        // The date fills characters 0 to 9, the colon is at 10 and the number starts at 11, so an
        // item with a one-digit result is the shortest, at 12 characters.
        if (!day || item.size() < 12 || item[10] != ':') continue;
        const auto [ptr, ec] = std::from_chars(item.data() + 11, item.data() + item.size(), result);
        // The number must run to the end of the item, so "3x" is dropped instead of being read as
        // 3.
        if (ec != std::errc() || ptr != item.data() + item.size() || result < rules::daily::PRACTISED) continue;
        // If a day appears twice, the later item wins.
        history[*day] = result;
    }
    rules::daily::TrimHistory(history);
    return history;
}

int PlayerRecord::LastDayBegun() const {
    // A day practised was never dealt as a counted game: it closes only itself.
    int last = -1;
    // Walks back from the newest day and stops at the first that was not just practised.
    for (auto it = history.rbegin(); it != history.rend() && last < 0; ++it)
        if (it->second != rules::daily::PRACTISED) last = it->first;
    return std::max(last, rules::daily::ParseDay(dailyDate).value_or(-1));
}

namespace {

plat::PrefStore& Store() { return plat::PrefStore::Current(); }

// Counts never go below zero, whatever a hand-edited file says.
int Count(const std::string& key) { return std::max(0, Store().GetInt(key, 0)); }

ModeRecord LoadMode(const std::array<std::string, ModeRecord::BUCKETS>& keys) {
    ModeRecord mode;
    for (std::size_t i = 0; i < keys.size(); ++i) mode.guesses[i] = Count(keys[i]);
    return mode;
}

void SaveMode(const ModeRecord& mode, const std::array<std::string, ModeRecord::BUCKETS>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) Store().SetInt(keys[i], mode.guesses[i]);
}

}  // namespace

PlayerRecord PlayerRecord::Load() {
    PlayerRecord r;
    r.freePlay = LoadMode(FREE_KEYS);
    r.dailyPlay = LoadMode(DAILY_KEYS);
    r.streak.current = Count(STREAK_KEY);
    // The best is never below the current run: a stored best of 3 with a current run of 5 loads as
    // 5.
    r.streak.best = std::max(Count(BEST_STREAK_KEY), r.streak.current);
    r.streak.lastWonDay = rules::daily::ParseDay(Store().GetString(LAST_WON_KEY, "")).value_or(-1);
    const std::string date = Store().GetString(DATE_KEY, "");
    // Without a readable date the other figures of the last daily game keep their defaults.
    if (rules::daily::ParseDay(date)) {
        r.dailyDate = date;
        r.dailyResult = std::max(rules::daily::LOST, Store().GetInt(RESULT_KEY, rules::daily::LOST));
        r.dailyMarks = rules::daily::ParseMarks(Store().GetString(MARKS_KEY, ""));
        // Works on the marks just parsed, so it must come after them.
        rules::daily::ReadPossible(r.dailyMarks, Store().GetString(POSSIBLE_KEY, ""));
        r.dailyAssisted = Store().GetInt(ASSIST_KEY, 0) == 1;
        r.dailyBest = Count(BEST_KEY);
        r.dailyPerfect = Count(PERFECT_KEY);
        r.dailyMoves = rules::daily::ParseMoves(Store().GetString(MOVES_KEY, ""), r.dailyMovesRead);
    }
    r.history = ParseHistory(Store().GetString(HISTORY_KEY, ""));
    // A store from before the history knows its last day all the same.
    if (const auto day = rules::daily::ParseDay(r.dailyDate)) r.history.try_emplace(*day, r.dailyResult);
    // Trimmed again because the insert above may have added a day to the history ParseHistory had
    // already trimmed.
    rules::daily::TrimHistory(r.history);
    return r;
}

bool PlayerRecord::Save() const {
    SaveMode(freePlay, FREE_KEYS);
    SaveMode(dailyPlay, DAILY_KEYS);
    Store().SetInt(STREAK_KEY, streak.current);
    Store().SetInt(BEST_STREAK_KEY, streak.best);
    Store().SetString(LAST_WON_KEY, streak.lastWonDay >= 0 ? rules::daily::FormatDay(streak.lastWonDay) : "");
    Store().SetString(DATE_KEY, dailyDate);
    Store().SetInt(RESULT_KEY, dailyResult);
    Store().SetString(MARKS_KEY, rules::daily::FormatMarks(dailyMarks));
    Store().SetString(POSSIBLE_KEY, rules::daily::FormatPossible(dailyMarks));
    Store().SetInt(ASSIST_KEY, dailyAssisted ? 1 : 0);
    Store().SetInt(BEST_KEY, dailyBest);
    Store().SetInt(PERFECT_KEY, dailyPerfect);
    Store().SetString(HISTORY_KEY, FormatHistory(history));
    Store().SetString(MOVES_KEY, rules::daily::FormatMoves(dailyMoves));
    return Store().Save();
}

// Replaces the last daily game's fields, even those of an unfinished one. Nothing reaches the
// store until Save is called.
void PlayerRecord::BeginDaily(const std::string& date) {
    dailyDate = date;
    dailyResult = rules::daily::IN_PLAY;
    dailyMarks.clear();
    dailyMoves.clear();
    dailyMovesRead = true;
    dailyAssisted = false;
    dailyBest = 0;
    dailyPerfect = 0;
    // A day that already ended keeps its result: ending it again counts nothing.
    if (const auto day = rules::daily::ParseDay(date)) history.try_emplace(*day, rules::daily::IN_PLAY);
    rules::daily::TrimHistory(history);
}

void PlayerRecord::Practised(int day) {
    if (!rules::daily::HasDate(day)) return;
    // A day that already has an entry keeps it, so practice cannot overwrite a counted result.
    history.try_emplace(day, rules::daily::PRACTISED);
    rules::daily::TrimHistory(history);
}

void PlayerRecord::EndDaily(int result, std::vector<rules::daily::Mark> marks) {
    // A second call for the same game stops here, since the first moved dailyResult off IN_PLAY.
    if (!DailyInPlay()) return;
    const int day = rules::daily::ParseDay(dailyDate).value_or(0);
    // A day the history has seen end is never counted again.
    if (const auto it = history.find(day); it != history.end() && it->second != rules::daily::IN_PLAY) {
        // Taking the recorded result ends play, while the counts, streak and marks stay as they
        // were.
        dailyResult = it->second;
        return;
    }
    dailyResult = result > 0 ? result : rules::daily::LOST;
    dailyMarks = std::move(marks);
    dailyMoves.clear();
    history[day] = dailyResult;
    dailyPlay.Add(dailyResult);
    streak = rules::daily::AfterDay(streak, day, dailyResult > 0);
}
