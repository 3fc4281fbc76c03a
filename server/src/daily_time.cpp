/*
 * Turns clock readings in seconds into UTC day numbers, the spans that start on them and ISO
 * timestamps.
 */
#include "daily_time.h"

#include <cmath>
#include <ctime>

#include "rules/daily.h"

namespace zs {

// Rounds down, where a plain cast would round towards zero and put -0.5 in 1970 instead of the day
// before.
int Today(double now) { return rules::daily::DayOf(static_cast<std::int64_t>(std::floor(now))); }

// 1970-01-01 was a Thursday, three days after a Monday.
int MondayOf(int day) { return day - ((day % 7 + 7 + 3) % 7); }

Span SpanOf(const std::string& name, double now) {
    if (name.empty() || name == "all") return {"all", 0};
    if (name == "day") return {"day", Today(now)};
    if (name == "week") return {"week", MondayOf(Today(now))};
    return {"", 0};
}

std::string TimeText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Fills a caller's buffer, unlike gmtime, whose shared one is unfit for several threads.
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

}  // namespace zs
