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
};

}  // namespace plat
