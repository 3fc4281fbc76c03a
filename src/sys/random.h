#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace plat {

// A source of uniform draws. The default is a seeded PCG32 generator with our own
// distributions, so a seed gives the same game on every platform and compiler.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x853c49e6748fea9bULL);
    virtual ~RandomSource() = default;

    // Uniform integer in [min, max); an empty range gives min.
    virtual int Range(int min, int max);
    // Uniform float in [0, 1], both ends included.
    virtual float Value();

    std::uint32_t NextU32();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

// The one random source of the game.
class Random {
public:
    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Value() { return Source().Value(); }
    static void Seed(std::uint64_t seed);
    // The seed last given to Seed, so a session can be replayed after the fact.
    static std::optional<std::uint64_t> LastSeed();
    // A seed from the system's entropy, so launches without a seed deal different boards.
    static std::uint64_t EntropySeed();
    // Tests put a scripted source in place; nullptr restores a default-seeded one.
    static void Install(std::unique_ptr<RandomSource> source);
    static RandomSource& Source();
};

}  // namespace plat
