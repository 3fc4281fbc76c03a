#include "storage/player_record.h"

#include <algorithm>

#include "platform/prefs.h"

const std::array<std::string, ModeRecord::BUCKETS> PlayerRecord::FREE_KEYS{
    "FREE_WON_1_KEY", "FREE_WON_2_KEY", "FREE_WON_3_KEY", "FREE_WON_4_KEY", "FREE_LOST_KEY"};
const std::array<std::string, ModeRecord::BUCKETS> PlayerRecord::DAILY_KEYS{
    "DAILY_WON_1_KEY", "DAILY_WON_2_KEY", "DAILY_WON_3_KEY", "DAILY_WON_4_KEY", "DAILY_LOST_KEY"};

int ModeRecord::Played() const {
    int n = 0;
    for (int g : guesses) n += g;
    return n;
}

int ModeRecord::Won() const { return Played() - guesses[LOST_BUCKET]; }

int ModeRecord::WinRate() const {
    const int played = Played();
    return played > 0 ? (200 * Won() + played) / (2 * played) : 0;
}

void ModeRecord::Add(int result) {
    const int bucket = result > 0 ? std::min(result, LOST_BUCKET) - 1 : LOST_BUCKET;
    ++guesses[static_cast<std::size_t>(bucket)];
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
    r.streak.best = std::max(Count(BEST_STREAK_KEY), r.streak.current);
    r.streak.lastWonDay = daily::ParseDay(Store().GetString(LAST_WON_KEY, "")).value_or(-1);
    const std::string date = Store().GetString(DATE_KEY, "");
    if (daily::ParseDay(date)) {
        r.dailyDate = date;
        r.dailyResult = std::max(daily::LOST, Store().GetInt(RESULT_KEY, daily::LOST));
        r.dailyMarks = daily::ParseMarks(Store().GetString(MARKS_KEY, ""));
        r.dailyAssisted = Store().GetInt(ASSIST_KEY, 0) == 1;
        r.dailyBest = Count(BEST_KEY);
    }
    return r;
}

void PlayerRecord::Save() const {
    SaveMode(freePlay, FREE_KEYS);
    SaveMode(dailyPlay, DAILY_KEYS);
    Store().SetInt(STREAK_KEY, streak.current);
    Store().SetInt(BEST_STREAK_KEY, streak.best);
    Store().SetString(LAST_WON_KEY, streak.lastWonDay >= 0 ? daily::FormatDay(streak.lastWonDay) : "");
    Store().SetString(DATE_KEY, dailyDate);
    Store().SetInt(RESULT_KEY, dailyResult);
    Store().SetString(MARKS_KEY, daily::FormatMarks(dailyMarks));
    Store().SetInt(ASSIST_KEY, dailyAssisted ? 1 : 0);
    Store().SetInt(BEST_KEY, dailyBest);
    Store().Save();
}

void PlayerRecord::BeginDaily(const std::string& date) {
    dailyDate = date;
    dailyResult = daily::IN_PLAY;
    dailyMarks.clear();
    dailyAssisted = false;
    dailyBest = 0;
}

void PlayerRecord::EndDaily(int result, std::vector<daily::Mark> marks) {
    if (!DailyInPlay()) return;
    dailyResult = result > 0 ? result : daily::LOST;
    dailyMarks = std::move(marks);
    dailyPlay.Add(dailyResult);
    streak = daily::AfterDay(streak, daily::ParseDay(dailyDate).value_or(0), dailyResult > 0);
}
