#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace plat {

// The debug log: plain lines kept in memory, so tests and state dumps can read them back,
// and echoed to standard error: warnings always, the rest only when verbose.
class Log {
public:
    static void Write(std::string_view line);
    // Something the player or a maintainer should see: a failure, lost or kept-back data.
    static void Warn(std::string_view line);
    static const std::deque<std::string>& Lines();
    static void Clear();
    static void SetEcho(bool echoToStderr);
    static void SetVerbose(bool everyLine);
    // Oldest lines are dropped beyond this, so a long session never grows without bound.
    static constexpr std::size_t MAX_LINES = 2000;
};

}  // namespace plat
