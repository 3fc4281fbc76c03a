#include "sys/log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include <cstdio>

namespace plat {
namespace {
std::deque<std::string>& Buffer() {
    static std::deque<std::string> lines;
    return lines;
}
bool echo = true;
bool verbose = false;

void Keep(std::string_view line, bool warning) {
    auto& lines = Buffer();
    lines.emplace_back(line);
    if (lines.size() > Log::MAX_LINES) lines.pop_front();
    if (!echo) return;
#ifdef __ANDROID__
    // Android discards standard error; its log is where a player's bug report comes from,
    // and it filters by level itself.
    __android_log_print(warning ? ANDROID_LOG_WARN : ANDROID_LOG_INFO, "Zorbatin", "%.*s",
                        static_cast<int>(line.size()), line.data());
#else
    if (warning || verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
#endif
}
}  // namespace

void Log::Write(std::string_view line) { Keep(line, false); }
void Log::Warn(std::string_view line) { Keep(line, true); }
const std::deque<std::string>& Log::Lines() { return Buffer(); }
void Log::Clear() { Buffer().clear(); }
void Log::SetEcho(bool echoToStderr) { echo = echoToStderr; }
void Log::SetVerbose(bool everyLine) { verbose = everyLine; }

}  // namespace plat
