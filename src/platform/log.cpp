#include "platform/log.h"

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
}  // namespace

void Log::Write(std::string_view line) {
    auto& lines = Buffer();
    lines.emplace_back(line);
    if (lines.size() > MAX_LINES) lines.pop_front();
#ifdef __ANDROID__
    // Android discards standard error; its log is where a player's bug report comes from.
    if (echo) __android_log_print(ANDROID_LOG_INFO, "Zorbatin", "%.*s", static_cast<int>(line.size()), line.data());
#else
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
#endif
}

const std::deque<std::string>& Log::Lines() { return Buffer(); }
void Log::Clear() { Buffer().clear(); }
void Log::SetEcho(bool echoToStderr) { echo = echoToStderr; }

}  // namespace plat
