#pragma once

#include <cstdint>
#include <string>

#include "store.h"

// Days and spans as players know them: UTC days, ISO weeks from Monday.
namespace zs {

int Today(double now);
// The first day of the ISO week that holds the day.
int MondayOf(int day);
// "all", "day" or "week" as of now; empty name when the text is none of them.
Span SpanOf(const std::string& name, double now);
// "2027-01-04T17:00:00Z"
std::string TimeText(std::int64_t seconds);

}  // namespace zs
