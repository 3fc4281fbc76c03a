#include "platform/log.h"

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
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

const std::deque<std::string>& Log::Lines() { return Buffer(); }
void Log::Clear() { Buffer().clear(); }
void Log::SetEcho(bool echoToStderr) { echo = echoToStderr; }

}  // namespace plat
