#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sys/sound.h"

struct Mix_Chunk;

namespace plat::sdl {

struct MixerLibrary;

// Plays the game's sounds through SDL_mixer. The audio device opens on the first sound; when it
// is let go depends on the Hold. No device means silence and one log line, and a later sound
// tries again.
class AudioPlayer : public SoundPlayer {
public:
    enum class Hold {
        // The device and SDL's audio subsystem go after a silence, so an idle game keeps no
        // audio thread or stream awake, and the next sound opens a stream on the output in use
        // then (a phone's stream can die when headphones come or go, and SDL 2.26 does not
        // reopen it).
        WhileSounding,
        // A recording (SDL's disk driver) is one stream from start to end, or to the background.
        Always,
    };
    // How long a silence lets the device go: a second on a desktop, where a reopen costs a few
    // milliseconds; on a phone, whose reopen runs on the game's thread, long enough that taps
    // one to three seconds apart keep it.
    static std::uint64_t PlatformIdleMs();

    struct Options {
        Hold hold = Hold::WhileSounding;
        std::uint64_t idleMs = PlatformIdleMs();
        // After a failed open, sounds stay silent this long before one tries again, twice as
        // long after each failure in a row up to a minute: a missing device costs an attempt
        // now and then, not one per tick.
        std::uint64_t retryMs = 3000;
    };
    // What the device cost so far: for tests and benchmarks.
    struct Counts {
        int opens = 0;
        int failures = 0;
        int loads = 0;  // sound files read (once each: a reopen converts them again from memory)
    };
    // The mix runs at the sounds' own format, so a recording of it holds their exact samples.
    static constexpr int RATE = 22050;
    static constexpr int CHANNELS = 1;

    explicit AudioPlayer(Options options);
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void Play(const std::string& name) override;
    // Background or sound switched off: silent now, and the device goes unless it is Always held.
    void StopAll() override;
    // The app went to the background: the device goes whatever the hold (a recording starts
    // afresh at the return), as a phone's app must hold no stream there.
    void LetGo() { Close(); }
    // SDL reports the open device gone (unplugged, or its stream lost): the next sound opens
    // whatever output there is now.
    void DeviceLost();
    std::string DeviceState() const override;
    // Once a frame, after its events and steps: starts the frame's sounds together, and releases
    // the device once it has been silent long enough.
    void Update();
    // Milliseconds until Update has something to do with no sound asked for (the idle release),
    // or -1 for never: an idle loop sleeps no longer than this.
    std::int64_t WakeInMs() const;
    const Counts& Stats() const { return counts_; }
    const Options& Settings() const { return options_; }

private:
    bool Open();
    void Close();
    bool Failed(const std::string& why);
    Mix_Chunk* Chunk(const std::string& name);
    void StartPending();

    Options options_;
    const MixerLibrary* mix_ = nullptr;
    bool open_ = false;
    bool unavailable_ = false;
    static constexpr std::uint64_t MAX_RETRY_MS = 60000;
    std::uint64_t failedAt_ = 0;
    std::uint64_t retryDelayMs_ = 0;
    std::string lastError_;
    std::uint64_t silentSince_ = 0;
    Counts counts_;
    std::map<std::string, Mix_Chunk*> chunks_;                 // for the open device; null: the file is unreadable
    std::map<std::string, std::optional<std::string>> files_;  // read once; nullopt: missing
    std::vector<std::string> pending_;                         // asked for in this frame, started at its end
};

}  // namespace plat::sdl
