// Synthesises the game's sounds from code into small WAV files (22,050 Hz, mono, 16-bit), so
// they carry no one else's licence and can be made again byte for byte.
//
// Built with the project (target zb_make_sounds); run from the repository root:
//   build/debug/zb_make_sounds assets/sounds
//
// Every sound starts and ends at exactly zero behind a raised-cosine fade (no clicks), is
// scaled to a loudness of its class (the frequent ticks quieter than the events) and never
// peaks above -6 dBFS, so any two can sound together without clipping. The tones are built
// from a few soft harmonics and the noise is low-passed: nothing harsh.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = std::numbers::pi;
using Buffer = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }

// A fixed generator, so the noise is the same on every machine.
class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }
    double Between(double a, double b) { return a + (b - a) * (Next() + 1.0) * 0.5; }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// A tone of a few odd harmonics falling as 1/n^2: round like a triangle, never buzzing.
double SoftTone(double phase, int harmonics) {
    double v = 0.0;
    for (int n = 1, k = 0; k < harmonics; n += 2, ++k) v += std::sin(n * phase) / (n * n);
    return v;
}

// A short pitched strike with an exponential decay, starting at time `at`.
void Strike(Buffer& b, double at, double freq, double amp, double decay, double length, int harmonics = 1) {
    const int start = Samples(at);
    const int n = Samples(length);
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double attack = std::min(1.0, t / 0.002);
        b[static_cast<std::size_t>(start + i)] +=
            amp * attack * std::exp(-t / decay) * SoftTone(2 * PI * freq * t, harmonics);
    }
}

// A tone whose pitch glides from f0 to f1 under an attack-hold-release envelope.
void Glide(Buffer& b, double at, double length, double f0, double f1, double amp, int harmonics, double release) {
    const int start = Samples(at);
    const int n = Samples(length);
    double phase = 0.0;
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double f = f0 * std::pow(f1 / f0, t / length);
        phase += 2 * PI * f / RATE;
        const double attack = std::min(1.0, t / 0.006);
        const double tail = std::min(1.0, (length - t) / release);
        const double env = attack * 0.5 * (1 - std::cos(PI * std::clamp(tail, 0.0, 1.0)));
        b[static_cast<std::size_t>(start + i)] += amp * env * SoftTone(phase, harmonics);
    }
}

// Noise through a one-pole low-pass, as a short burst.
void Burst(Buffer& b, Noise& noise, double at, double length, double amp, double cutoff) {
    const int start = Samples(at);
    const int n = Samples(length);
    const double k = 1.0 - std::exp(-2 * PI * cutoff / RATE);
    double lp = 0.0;
    double lp2 = 0.0;
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i) {
        lp += k * (noise.Next() - lp);
        lp2 += k * (lp - lp2);
        const double x = static_cast<double>(i) / n;
        b[static_cast<std::size_t>(start + i)] += amp * std::sin(PI * x) * lp2;
    }
}

// Zero at both ends behind raised-cosine fades, then scaled to the class loudness (RMS over
// the part that sounds) with the peak held under the ceiling.
std::vector<std::int16_t> Finish(Buffer b, double targetRmsDb, double fadeIn, double fadeOut) {
    const int in = std::max(1, Samples(fadeIn));
    const int out = std::max(1, Samples(fadeOut));
    const int n = static_cast<int>(b.size());
    for (int i = 0; i < n; ++i) {
        double g = 1.0;
        if (i < in) g *= 0.5 * (1 - std::cos(PI * i / in));
        if (i >= n - out) g *= 0.5 * (1 - std::cos(PI * (n - 1 - i) / out));
        b[static_cast<std::size_t>(i)] *= g;
    }
    double peak = 0.0;
    for (double v : b) peak = std::max(peak, std::abs(v));
    double energy = 0.0;
    int sounding = 0;
    for (double v : b)
        if (std::abs(v) > peak * 0.01) {
            energy += v * v;
            ++sounding;
        }
    const double rms = std::sqrt(energy / std::max(1, sounding));
    double gain = std::pow(10.0, targetRmsDb / 20.0) / std::max(rms, 1e-9);
    const double ceiling = std::pow(10.0, -6.0 / 20.0);
    gain = std::min(gain, ceiling / std::max(peak, 1e-9));
    std::vector<std::int16_t> pcm(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * gain, -1.0, 1.0) * 32767.0));
    pcm.front() = 0;
    pcm.back() = 0;
    return pcm;
}

// Quiet: heard many times a minute.
constexpr double UI_DB = -24.0;
// The game's events.
constexpr double EVENT_DB = -19.0;

struct Sound {
    const char* name;
    std::function<std::vector<std::int16_t>()> make;
};

std::vector<Sound> Sounds() {
    return {
        {"tick",
         [] {
             // A soft woody tick: a high strike over a lower body, gone in 20 ms.
             Buffer b(static_cast<std::size_t>(Samples(0.02)));
             Strike(b, 0.0, 1900, 1.0, 0.003, 0.02);
             Strike(b, 0.0, 950, 0.6, 0.004, 0.02);
             return Finish(b, UI_DB, 0.0008, 0.006);
         }},
        {"press",
         [] {
             // A key going down: a short click on top of a low thump.
             Buffer b(static_cast<std::size_t>(Samples(0.06)));
             Noise noise;
             Burst(b, noise, 0.0, 0.006, 0.8, 3000);
             Strike(b, 0.0, 330, 1.0, 0.012, 0.06, 2);
             Strike(b, 0.004, 1400, 0.3, 0.004, 0.03);
             return Finish(b, UI_DB + 2.0, 0.001, 0.015);
         }},
        {"print",
         [] {
             // Characters printed onto the screen: a run of tiny clicks at uneven spacing.
             Buffer b(static_cast<std::size_t>(Samples(0.36)));
             Noise noise;
             for (double t = 0.004; t < 0.33; t += noise.Between(0.016, 0.03)) {
                 const double amp = noise.Between(0.5, 1.0);
                 Strike(b, t, noise.Between(1500, 2600), amp, 0.0025, 0.014);
                 Burst(b, noise, t, 0.004, amp * 0.3, 1800);
             }
             return Finish(b, EVENT_DB - 3.0, 0.01, 0.04);
         }},
        {"denied",
         [] {
             // Access denied: a low two-tone buzz, soft-edged.
             Buffer b(static_cast<std::size_t>(Samples(0.24)));
             Glide(b, 0.0, 0.24, 150, 140, 1.0, 5, 0.07);
             Glide(b, 0.0, 0.24, 157, 147, 0.8, 5, 0.07);
             return Finish(b, EVENT_DB, 0.004, 0.03);
         }},
        {"lastLife",
         [] {
             // One attempt left: two falling warning beeps, higher and longer than a denial.
             Buffer b(static_cast<std::size_t>(Samples(0.42)));
             Glide(b, 0.0, 0.16, 740, 720, 1.0, 3, 0.05);
             Glide(b, 0.22, 0.18, 494, 480, 1.0, 3, 0.07);
             return Finish(b, EVENT_DB, 0.003, 0.03);
         }},
        {"win",
         [] {
             // Access granted: a rising major arpeggio ringing out on its top note.
             Buffer b(static_cast<std::size_t>(Samples(0.62)));
             const double notes[] = {523.25, 659.25, 783.99, 1046.5};
             for (int i = 0; i < 4; ++i) {
                 const double at = 0.075 * i;
                 Strike(b, at, notes[i], 1.0, i == 3 ? 0.16 : 0.09, 0.62 - at, 3);
                 Strike(b, at, notes[i] * 2.0, 0.15, 0.05, 0.3);
             }
             return Finish(b, EVENT_DB, 0.002, 0.08);
         }},
        {"lockout",
         [] {
             // Locked out: three falling tones down to a low hum that dies away.
             Buffer b(static_cast<std::size_t>(Samples(0.72)));
             Glide(b, 0.0, 0.14, 392, 388, 1.0, 3, 0.04);
             Glide(b, 0.15, 0.14, 311, 307, 1.0, 3, 0.04);
             Glide(b, 0.30, 0.42, 196, 175, 1.1, 4, 0.3);
             Glide(b, 0.30, 0.42, 98, 88, 0.6, 2, 0.3);
             return Finish(b, EVENT_DB, 0.003, 0.1);
         }},
        {"extraLife",
         [] {
             // A life restored: a bright two-note chime going up.
             Buffer b(static_cast<std::size_t>(Samples(0.32)));
             Strike(b, 0.0, 783.99, 1.0, 0.07, 0.3, 3);
             Strike(b, 0.08, 1174.7, 1.0, 0.1, 0.24, 3);
             Strike(b, 0.08, 2349.3, 0.12, 0.04, 0.2);
             return Finish(b, EVENT_DB, 0.002, 0.06);
         }},
        {"dudRemoved",
         [] {
             // A dud wiped away: a falling swoosh of soft noise over a downward glide.
             Buffer b(static_cast<std::size_t>(Samples(0.26)));
             Noise noise;
             Burst(b, noise, 0.0, 0.22, 0.35, 1800);
             Glide(b, 0.0, 0.24, 1200, 260, 1.0, 2, 0.08);
             return Finish(b, EVENT_DB, 0.004, 0.05);
         }},
        {"count",
         [] {
             // One step of the score counting up: lighter and higher than the hover tick.
             Buffer b(static_cast<std::size_t>(Samples(0.025)));
             Strike(b, 0.0, 2637, 1.0, 0.004, 0.025);
             Strike(b, 0.0, 1318.5, 0.4, 0.004, 0.025);
             return Finish(b, UI_DB - 1.0, 0.0008, 0.008);
         }},
    };
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, RATE);
    Put32(out, RATE * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Sound& s : Sounds()) {
        const std::filesystem::path file = dir / (std::string(s.name) + ".wav");
        if (!WriteWav(file, s.make())) {
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
