/*
 * Collects the sounds asked for during a frame and starts them together in Update. Play opens the
 * device if needed and only queues the name; StartPending loads and starts the chunks. Chunks are
 * cached until Close, which Update calls after enough silence.
 */
#include "platform/sdl/audio_player.h"

#include <SDL.h>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/mixer_library.h"

namespace plat::sdl {

AudioPlayer::AudioPlayer(Options options) : options_(options) {}

AudioPlayer::~AudioPlayer() {
    // The mixer closes before the audio subsystem it runs on is shut down.
    Close();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioPlayer::Open() {
    if (open_) return true;
    // A failure is remembered for this object's lifetime, so later sounds neither try again nor
    // log again.
    if (unavailable_) return false;
    std::string error;
    mix_ = MixerLibrary::Load(error);
    if (!mix_) {
        unavailable_ = true;
        Log::Warn("No audio device, playing without sound: " + error);
        return false;
    }
    // Close leaves the subsystem running, so reopening must not start it twice: the destructor
    // quits it once.
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            unavailable_ = true;
            Log::Warn(std::string("No audio device, playing without sound: ") + SDL_GetError());
            return false;
        }
        subsystem_ = true;
    }
    // A short buffer keeps a sound within a frame of its event.
    if (mix_->OpenAudio(RATE, AUDIO_S16SYS, CHANNELS, 512) != 0) {
        unavailable_ = true;
        Log::Warn(std::string("No audio device, playing without sound: ") + SDL_GetError());
        return false;
    }
    open_ = true;
    silentSince_ = SDL_GetTicks64();
    return true;
}

void AudioPlayer::Close() {
    if (!open_) return;
    // Channels stop first because they may still be playing chunks freed below.
    mix_->HaltChannel(-1);
    pending_.clear();
    // Chunks are converted for the open device, so they go with it.
    for (auto& [name, chunk] : chunks_)
        if (chunk) mix_->FreeChunk(chunk);
    chunks_.clear();
    mix_->CloseAudio();
    open_ = false;
}

Mix_Chunk* AudioPlayer::Chunk(const std::string& name) {
    // A null entry counts as found, so a missing file is not looked up again until Close empties
    // the cache.
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string file = "sounds/" + name + ".wav";
    if (const auto bytes = Resources::LoadText(file)) {
        // The memory stream does not copy, so bytes must outlive this call; the final 1 makes the
        // mixer close the stream.
        chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (!chunk) Log::Warn("Could not read the sound " + file + ": " + SDL_GetError());
    }
    chunks_[name] = chunk;
    return chunk;
}

void AudioPlayer::Play(const std::string& name) {
    if (!Open()) return;
    silentSince_ = SDL_GetTicks64();
    pending_.push_back(name);
}

void AudioPlayer::StartPending() {
    if (pending_.empty()) return;
    // Every file is read before the first sound starts, so the mixer cannot run between the
    // sounds of one frame and start them apart.
    std::vector<Mix_Chunk*> ready;
    for (const std::string& name : pending_)
        if (Mix_Chunk* chunk = Chunk(name)) ready.push_back(chunk);
    pending_.clear();
    // Channel -1 takes any free one, 0 means no repeats and the last -1 sets no time limit.
    for (Mix_Chunk* chunk : ready) mix_->PlayChannelTimed(-1, chunk, 0, -1);
}

void AudioPlayer::StopAll() {
    if (options_.releaseWhenIdle) Close();
    else if (open_) {
        mix_->HaltChannel(-1);  // a recording goes on, silent
        pending_.clear();
    }
}

std::string AudioPlayer::DeviceState() const { return unavailable_ ? "unavailable" : open_ ? "open" : "closed"; }

void AudioPlayer::Update() {
    StartPending();
    if (!open_ || !options_.releaseWhenIdle) return;
    const std::uint64_t now = SDL_GetTicks64();
    // With idleMs at 1000 and sound last heard at 5000, the first Update at 6000 or later closes
    // the device.
    if (mix_->Playing(-1) > 0) silentSince_ = now;
    else if (now - silentSince_ >= options_.idleMs) Close();
}

}  // namespace plat::sdl
