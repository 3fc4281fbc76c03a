// What a whole game sounds like: the real binary headless, with SDL's disk audio driver writing
// the mix to a file, checked sample by sample against the shipped sounds at each event's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "sdl/game_run.h"
#include "support/wav.h"

using nlohmann::json;

namespace {

constexpr int RATE = 22050;  // the mix runs at the sounds' own rate, so they land unchanged
constexpr double FRAME = 1.0 / 60.0;

std::string DiskAudio(const std::filesystem::path& file) {
    return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + file.string() + "'";
}

const std::vector<std::int16_t>& Shipped(const std::string& name) {
    static std::map<std::string, std::vector<std::int16_t>> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, ReadWav(std::filesystem::path(ASSETS_DIR) / "sounds" / (name + ".wav")).samples).first;
    return it->second;
}

struct Burst {
    std::uint64_t frame;
    std::vector<std::string> names;
    std::vector<std::int32_t> expected;  // the sum of the sounds started in that frame
};

// Sounds started in the same frame start together in the mix.
std::vector<Burst> BurstsOf(const json& state) {
    std::vector<Burst> bursts;
    const auto& names = state["soundsPlayed"];
    const auto& frames = state["soundFrames"];
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::uint64_t f = frames[i];
        if (bursts.empty() || bursts.back().frame != f) bursts.push_back({f, {}, {}});
        Burst& b = bursts.back();
        b.names.push_back(names[i]);
        const auto& wav = Shipped(names[i]);
        if (b.expected.size() < wav.size()) b.expected.resize(wav.size(), 0);
        for (std::size_t k = 0; k < wav.size(); ++k) b.expected[k] += wav[k];
    }
    return bursts;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : "+") + n;
    return out;
}

// A run's recording held against what the game says it started: every burst is found,
// unchanged, near its frame's moment, and nothing sounds anywhere else.
void ExpectHeardAtTheirFrames(const std::vector<std::int16_t>& mix, const json& state) {
    const std::vector<Burst> bursts = BurstsOf(state);
    ASSERT_FALSE(bursts.empty());
    // The device opens in the frame of the first sound: that is the recording's start.
    const std::uint64_t origin = bursts.front().frame;
    auto nominal = [&](const Burst& o) { return static_cast<double>(o.frame - origin) * FRAME; };
    // A buffer of latency plus a busy machine's late frames. The two clocks drift apart over a
    // run, so each burst is looked for where the last one found says the recording stands.
    constexpr double SLACK = 0.35;
    auto window = [&](const Burst& o) {
        return std::pair{nominal(o) - SLACK, nominal(o) + static_cast<double>(o.expected.size()) / RATE + SLACK};
    };
    double shift = 0.0;
    std::vector<bool> covered(mix.size(), false);
    for (const Burst& b : bursts) {
        SCOPED_TRACE(Join(b.names) + " at frame " + std::to_string(b.frame));
        const double at = nominal(b) + shift;
        const auto from = static_cast<std::size_t>(std::max(0.0, at - SLACK) * RATE);
        const auto to = std::min(mix.size(), static_cast<std::size_t>((at + SLACK) * RATE) + b.expected.size());
        ASSERT_LT(from, mix.size()) << "the recording ends before this sound";
        for (std::size_t k = from; k < to; ++k) covered[k] = true;
        // The first sample that is not silence is where the burst began.
        std::size_t onset = from;
        while (onset < to && mix[onset] == 0) ++onset;
        ASSERT_LT(onset, to) << "silence where the sound should be";

        // Compared sample by sample only where no other burst comes near.
        const auto mine = window(b);
        const bool alone = std::none_of(bursts.begin(), bursts.end(), [&](const Burst& o) {
            const auto other = window(o);
            return &o != &b && other.first < mine.second && mine.first < other.second;
        });
        if (!alone) continue;
        std::size_t lead = 0;
        while (lead < b.expected.size() && b.expected[lead] == 0) ++lead;
        ASSERT_GE(onset, lead);
        const std::size_t start = onset - lead;
        int worst = 0;
        for (std::size_t k = 0; k < b.expected.size() && start + k < mix.size(); ++k)
            worst = std::max(worst, std::abs(mix[start + k] - std::clamp(b.expected[k], -32768, 32767)));
        EXPECT_LE(worst, 1) << "the recording differs from the shipped sound";
        shift = static_cast<double>(start) / RATE - nominal(b);
    }
    std::size_t stray = 0;
    for (std::size_t k = 0; k < mix.size(); ++k)
        if (!covered[k] && mix[k] != 0) ++stray;
    EXPECT_EQ(stray, 0u) << "samples sound where no sound was started";
}

// A first launch into an easy game whose board has both bonuses, with each event 1.5 s
// apart; with `thenLose`, a second game lost after the first is won.
struct Plan {
    std::string script;
    std::vector<std::string> events;  // the sounds of the guesses and bonuses, in order
};

// The tick of moving onto the cell and the sound of the click start in one frame.
std::string Press(int cell) { return "click cell:" + std::to_string(cell) + "\nwait 1.5\n"; }

Plan WholeGame(GameDriver& game, bool thenLose = false) {
    const std::string start = FIRST_LAUNCH + StartGame("freePlayEasy");
    // Sound takes nothing from the random source, so a silent run shows the board to come.
    const json board = game.Run(start).state;
    std::vector<int> lifeCell, dudCell;
    for (const auto& [id, group] : board["groups"].items()) {
        if (group["bonus"] == "extraLife" && lifeCell.empty()) lifeCell = group["cells"].get<std::vector<int>>();
        if (group["bonus"] == "removeDud" && dudCell.empty()) dudCell = group["cells"].get<std::vector<int>>();
    }
    const std::vector<int> wrong = WrongWordCells(board);
    const std::vector<int> password = CellsOfWord(board, board["password"]);
    if (lifeCell.empty() || dudCell.empty() || wrong.size() < 3 || password.empty()) return {};
    Plan plan;
    // A tick on its own first, then the events.
    plan.script = start + "wait 1.5\nmove cell:" + std::to_string(wrong[1]) + "\nwait 1.5\n" + Press(wrong[0]) +
                  Press(lifeCell[0]) + Press(wrong[1]) + Press(wrong[2]) + Press(dudCell[0]) + Press(password[0]) +
                  "wait 7\n";
    plan.events = {"print", "denied", "extraLife", "denied", "lastLife", "dudRemoved", "win"};
    if (!thenLose) return plan;
    plan.script += "tap freePlayEasy\nframes 2\n";
    const std::vector<int> second = WrongWordCells(game.Run(plan.script).state);
    if (second.size() < 3) return {};
    plan.script += "wait 1.5\n" + Press(second[0]) + Press(second[1]) + Press(second[2]) + "wait 7\n";
    plan.events.insert(plan.events.end(), {"print", "denied", "lastLife", "lockout"});
    return plan;
}

std::vector<std::string> EventSounds(const json& state) {
    std::vector<std::string> out;
    for (const auto& n : state["soundsPlayed"])
        if (n != "tick" && n != "press" && n != "count") out.push_back(n);
    return out;
}

}  // namespace

TEST(SoundOutput, AWonAndALostGameAreHeardEventByEventAndSilentBetween) {
    GameDriver game;
    const Plan plan = WholeGame(game, true);
    ASSERT_FALSE(plan.script.empty()) << "the seed's board lacks a bonus of each kind";
    std::filesystem::remove_all(game.File("data"));
    const auto recording = game.File("mix.raw");
    const GameRun run = game.Run(plan.script, 7, {}, DiskAudio(recording));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.state["audioDevice"], "open");
    EXPECT_EQ(EventSounds(run.state), plan.events);
    const auto& played = run.state["soundsPlayed"];
    for (const char* kind : {"tick", "press", "count"})
        EXPECT_NE(std::find(played.begin(), played.end(), kind), played.end()) << kind;
    const auto mix = ReadRawSamples(ReadBytes(recording));
    ExpectHeardAtTheirFrames(mix, run.state);
    // Kept for listening and for tools/sound-check.sh.
    WriteWav(std::filesystem::path(ZB_TEST_OUTPUT) / "whole-game-mix.wav", mix, RATE);
}

TEST(SoundOutput, SwitchedOffInTheSettingsTheRestIsSilence) {
    GameDriver game;
    const Plan plan = WholeGame(game);
    ASSERT_FALSE(plan.script.empty());
    std::filesystem::remove_all(game.File("data"));
    const auto recording = game.File("mix.raw");
    const std::string off = FIRST_LAUNCH + "tap settings\nframes 2\ntap settingsSound\nframes 2\ndump " +
                            game.File("off.json").string() + "\ntap settingsReturn\nframes 2\n";
    // The same game after the switch: the board differs, so its taps mostly hit symbols, and
    // whatever they do must stay silent.
    const GameRun run = game.Run(off + plan.script.substr(FIRST_LAUNCH.size()), 7, {}, DiskAudio(recording));
    ASSERT_EQ(run.status, 0) << run.errors;
    const json atSwitch = GameDriver::ReadJson(game.File("off.json"));
    EXPECT_EQ(atSwitch["sound"], "off");
    EXPECT_EQ(atSwitch["prefs"]["SOUND_KEY"], 0);
    EXPECT_EQ(run.state["soundsPlayed"], atSwitch["soundsPlayed"]) << "sounds started after the switch";

    const auto mix = ReadRawSamples(ReadBytes(recording));
    const std::uint64_t origin = run.state["soundFrames"][0];
    const std::uint64_t last = atSwitch["soundFrames"].back();
    // The device stays open for the recording, which goes on in silence to the end.
    const std::size_t quiet = static_cast<std::size_t>((static_cast<double>(last - origin) * FRAME + 0.3) * RATE);
    const std::uint64_t end = run.state["frame"];
    ASSERT_GT(mix.size(), static_cast<std::size_t>((static_cast<double>(end - origin) * FRAME - 1.0) * RATE));
    EXPECT_TRUE(std::all_of(mix.begin() + static_cast<long>(quiet), mix.end(), [](std::int16_t v) { return v == 0; }));
    ExpectHeardAtTheirFrames(std::vector<std::int16_t>(mix.begin(), mix.begin() + static_cast<long>(quiet)), atSwitch);
}

TEST(SoundOutput, WithoutADeviceOrMutedAGamePlaysToItsEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        std::string environment;
        std::string device;
        bool recorded;  // the game still started its sounds
    };
    GameDriver game;
    const Plan plan = WholeGame(game);
    ASSERT_FALSE(plan.script.empty());
    const auto recording = game.File("mix.raw");
    const Case cases[] = {
        {"no device", {}, "SDL_AUDIODRIVER=nosuchdriver", "unavailable", true},
        {"muted", {"--mute"}, DiskAudio(recording), "closed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(game.File("data"));
        const GameRun run = game.Run(plan.script, 7, c.extra, c.environment);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.state["page"], "freeplay");
        EXPECT_GT(run.state["score"]["overall"], 0);
        EXPECT_EQ(run.state["audioDevice"], c.device);
        EXPECT_EQ(run.state["sound"], c.recorded ? "on" : "off");
        EXPECT_EQ(EventSounds(run.state), c.recorded ? plan.events : std::vector<std::string>{});
        // Muted for the session only: the stored choice is untouched.
        EXPECT_EQ(run.state["prefs"]["SOUND_KEY"], 1);
        const auto& log = run.state["log"];
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const json& l) { return l.get<std::string>().starts_with("No audio device"); }),
                  c.recorded ? 1 : 0);
        EXPECT_FALSE(std::filesystem::exists(recording));
    }
}
