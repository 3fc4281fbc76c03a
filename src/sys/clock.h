#pragma once

#include <cstdint>

namespace plat {

// Game time: seconds since launch and the unscaled duration of the last frame.
// The frame loop advances it; tests and headless runs advance it by hand.
class Clock {
public:
    static double Time();
    static float DeltaTime();
    static std::uint64_t Frame();
    static void Advance(double seconds);
    static void Reset();
    // The real time one frame's own work took (its events, steps and painting, not the idle
    // wait before it), as the frame loop notes it; the longest since the launch. A frame that
    // waited on something (a disk, the network) would show here.
    static void NoteFrameWork(double seconds);
    static double LongestFrameWork();
};

}  // namespace plat
