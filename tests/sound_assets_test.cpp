// The shipped sounds: what the tool makes, in the format the mixer expects, level-matched,
// click-free, soft, and small enough for the web page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/game_sounds.h"
#include "support/wav.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSounds = fs::path(ASSETS_DIR) / "sounds";

double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12) / 32768.0); }

class ShippedSound : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ShippedSound, IsMonoPcmThatStartsAndEndsSilentAtAMatchedLevel) {
    const Wav wav = ReadWav(kSounds / (std::string(GetParam()) + ".wav"));
    ASSERT_FALSE(wav.samples.empty()) << "missing or not a WAV file";
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.bits, 16);
    const auto& x = wav.samples;
    const std::size_t n = x.size();
    // No click at either end: zero at the edges and still quiet a millisecond in.
    EXPECT_EQ(x.front(), 0);
    EXPECT_EQ(x.back(), 0);
    EXPECT_LT(std::abs(x[10]), 3000);
    EXPECT_LT(std::abs(x[n - 11]), 3000);

    double peak = 0.0, energy = 0.0, diffEnergy = 0.0, sum = 0.0;
    int sounding = 0;
    for (std::int16_t v : x) peak = std::max(peak, std::abs(static_cast<double>(v)));
    for (std::size_t i = 0; i < n; ++i) {
        const double v = x[i];
        sum += v;
        if (std::abs(v) > peak * 0.01) {
            energy += v * v;
            ++sounding;
        }
        if (i > 0) diffEnergy += (v - x[i - 1]) * (v - x[i - 1]);
    }
    const double rmsDb = Db(std::sqrt(energy / sounding));
    // Two sounds together never clip, and none stands out in loudness.
    EXPECT_LE(Db(peak), -6.0);
    EXPECT_GE(rmsDb, -28.0);
    EXPECT_LE(rmsDb, -18.0);
    EXPECT_LT(std::abs(sum / static_cast<double>(n)), 50.0) << "DC offset";
    // The energy of the first difference against the signal's: 0.3 for a pure 2 kHz tone, 2.3
    // at 6 kHz. Below 1 the sound's weight is well under 4 kHz, nothing shrill.
    double all = 0.0;
    for (std::int16_t v : x) all += static_cast<double>(v) * v;
    EXPECT_LT(diffEnergy / all, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedSound, ::testing::ValuesIn(GameSounds::ALL),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST(ShippedSounds, FitTheWebBudgetAndAreWhatTheToolMakes) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(kSounds)) total += entry.file_size();
    EXPECT_LT(total, 150u * 1000u);

    std::random_device rd;
    const fs::path out = fs::temp_directory_path() / ("zb-sounds-" + std::to_string(rd()));
    ASSERT_EQ(std::system(("'" + std::string(ZB_MAKE_SOUNDS) + "' '" + out.string() + "'").c_str()), 0);
    std::size_t made = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        ++made;
        const Wav fresh = ReadWav(entry.path());
        const Wav shipped = ReadWav(kSounds / entry.path().filename());
        ASSERT_EQ(fresh.samples.size(), shipped.samples.size()) << entry.path().filename();
        // Another compiler's maths library may round a sample the other way.
        int worst = 0;
        for (std::size_t i = 0; i < fresh.samples.size(); ++i)
            worst = std::max(worst, std::abs(fresh.samples[i] - shipped.samples[i]));
        EXPECT_LE(worst, 2) << entry.path().filename() << " differs from the tool's output: run zb_make_sounds";
    }
    EXPECT_EQ(made, GameSounds::ALL.size());
    fs::remove_all(out);
}
