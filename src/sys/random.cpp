/*
 * Draws the game's random numbers from one shared, replaceable source. By default Range and Value
 * both take their bits from NextU32, so they share one sequence and the order of calls decides the
 * results. Random's static functions reach the source through Slot, and SeedSlot remembers the
 * seed for a replay.
 */
#include "sys/random.h"

#include <random>

namespace plat {

RandomSource::RandomSource(std::uint64_t seed) {
    // PCG32 initialisation (O'Neill): fixed stream, seeded state.
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t RandomSource::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask is for rot = 0: a shift by the full 32 bits would be undefined, and masked it
    // becomes a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow an int.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps the draw unbiased for any span.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;  // 2^32 mod span
    // For span 6 the limit is 4: draws 0 to 3 are thrown back, and the 4294967292 values left
    // divide evenly among 6 results.
    std::uint32_t r = NextU32();
    while (r < limit) r = NextU32();
    return static_cast<int>(static_cast<std::int64_t>(min) + (r % span));
}

float RandomSource::Value() {
    // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    constexpr float STEPS = 16777215.0f;
    return static_cast<float>(NextU32() >> 8u) / STEPS;
}

namespace {
std::unique_ptr<RandomSource>& Slot() {
    static std::unique_ptr<RandomSource> source = std::make_unique<RandomSource>();
    return source;
}

std::optional<std::uint64_t>& SeedSlot() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Slot() = std::make_unique<RandomSource>(seed);
    SeedSlot() = seed;
}

std::optional<std::uint64_t> Random::LastSeed() { return SeedSlot(); }

std::uint64_t Random::EntropySeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32u) | device();
}

void Random::Install(std::unique_ptr<RandomSource> source) {
    Slot() = source ? std::move(source) : std::make_unique<RandomSource>();
    // The new source was not seeded through Seed, so LastSeed must stop reporting the old seed.
    SeedSlot().reset();
}

RandomSource& Random::Source() { return *Slot(); }

}  // namespace plat
