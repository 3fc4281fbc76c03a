/*
 * Adds up the seconds passed to Advance and counts its calls, while NoteFrameWork keeps a separate
 * maximum; Reset zeroes all of it.
 */
#include "sys/clock.h"

#include "sys/fresh_start.h"

namespace plat {
namespace {
double now = 0.0;
float delta = 0.0f;
std::uint64_t frame = 0;
double longestWork = 0.0;
// A fresh start begins at time 0, frame 0, as a new process does.
const bool freshStart = FreshStart::Register(&Clock::Reset);
}  // namespace

void Clock::NoteFrameWork(double seconds) {
    if (seconds > longestWork) longestWork = seconds;
}
double Clock::LongestFrameWork() { return longestWork; }

double Clock::Time() { return now; }
float Clock::DeltaTime() { return delta; }
std::uint64_t Clock::Frame() { return frame; }

void Clock::Advance(double seconds) {
    // A negative step counts as zero, so Advance never moves time backwards, yet the frame is
    // still counted.
    if (seconds < 0.0) seconds = 0.0;
    now += seconds;
    delta = static_cast<float>(seconds);
    ++frame;
}

void Clock::Reset() {
    now = 0.0;
    delta = 0.0f;
    frame = 0;
    longestWork = 0.0;
}

}  // namespace plat
