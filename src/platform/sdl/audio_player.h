#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/sound.h"

struct Mix_Chunk;

namespace plat::sdl {

struct MixerLibrary;

// Plays the game's sounds through SDL_mixer. The audio device opens on the first sound and,
// with releaseWhenIdle, is closed again after a second of silence, so an idle game keeps no
// audio thread awake. No device at all means silence and one log line.
class AudioPlayer : public SoundPlayer {
public:
    struct Options {
        bool releaseWhenIdle = true;
        std::uint64_t idleMs = 1000;
    };
    // The mix runs at the sounds' own format, so a recording of it holds their exact samples.
    static constexpr int RATE = 22050;
    static constexpr int CHANNELS = 1;

    explicit AudioPlayer(Options options);
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void Play(const std::string& name) override;
    void StopAll() override;
    std::string DeviceState() const override;
    // Once a frame, after its events and steps: starts the frame's sounds together, and releases
    // the device once it has been silent long enough.
    void Update();

private:
    bool Open();
    void Close();
    Mix_Chunk* Chunk(const std::string& name);
    void StartPending();

    Options options_;
    const MixerLibrary* mix_ = nullptr;
    bool subsystem_ = false;
    bool open_ = false;
    bool unavailable_ = false;
    std::uint64_t silentSince_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file is missing or unreadable
    std::vector<std::string> pending_;          // asked for in this frame, started at its end
};

}  // namespace plat::sdl
