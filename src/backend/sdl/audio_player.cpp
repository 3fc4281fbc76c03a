#include "backend/sdl/audio_player.h"

#include <SDL.h>

#include <algorithm>

#include "backend/sdl/mixer_library.h"
#include "sys/log.h"
#include "sys/resources.h"

namespace plat::sdl {

std::uint64_t AudioPlayer::PlatformIdleMs() {
#ifdef __ANDROID__
    return 4000;
#else
    return 1000;
#endif
}

AudioPlayer::AudioPlayer(Options options) : options_(options) {}

AudioPlayer::~AudioPlayer() { Close(); }

bool AudioPlayer::Failed(const std::string& why) {
    // A failed try costs tens of milliseconds (ALSA's watcher thread is joined): each one in a
    // row waits twice as long, up to a minute.
    retryDelayMs_ =
        unavailable_ ? std::min(retryDelayMs_ * 2, std::max(options_.retryMs, MAX_RETRY_MS)) : options_.retryMs;
    unavailable_ = true;
    failedAt_ = SDL_GetTicks64();
    ++counts_.failures;
    // A retry that fails the same way says nothing new.
    if (why != lastError_) Log::Warn("No audio device, playing without sound: " + why);
    lastError_ = why;
    return false;
}

bool AudioPlayer::Open() {
    if (open_) return true;
    const std::uint64_t now = SDL_GetTicks64();
    if (unavailable_ && now - failedAt_ < retryDelayMs_) return false;
    std::string error;
    mix_ = MixerLibrary::Load(error);
    if (!mix_) return Failed(error);
    // The subsystem comes and goes with the device: left up, SDL's device watcher thread
    // (ALSA's wakes ten times a second) keeps an idle game awake.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failed(SDL_GetError());
    // A short buffer keeps a sound within a frame of its event.
    if (mix_->OpenAudio(RATE, AUDIO_S16SYS, CHANNELS, 512) != 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Failed(why);
    }
    if (unavailable_) Log::Write("Audio device open after all");
    unavailable_ = false;
    lastError_.clear();
    open_ = true;
    ++counts_.opens;
    silentSince_ = now;
    return true;
}

void AudioPlayer::Close() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    pending_.clear();
    // Chunks are converted for the open device, so they go with it.
    for (auto& [name, chunk] : chunks_)
        if (chunk) mix_->FreeChunk(chunk);
    chunks_.clear();
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* AudioPlayer::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    const std::string file = "sounds/" + name + ".wav";
    // The files stay when the device goes: a phone would read them from its package again.
    auto bytes = files_.find(name);
    if (bytes == files_.end()) {
        bytes = files_.emplace(name, Resources::LoadText(file)).first;
        if (bytes->second) ++counts_.loads;
    }
    Mix_Chunk* chunk = nullptr;
    if (const std::optional<std::string>& data = bytes->second) {
        chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1);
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
    for (Mix_Chunk* chunk : ready) mix_->PlayChannelTimed(-1, chunk, 0, -1);
}

void AudioPlayer::StopAll() {
    if (options_.hold != Hold::Always)
        Close();
    else if (open_) {
        mix_->HaltChannel(-1);  // a recording goes on, silent
        pending_.clear();
    }
}

void AudioPlayer::DeviceLost() {
    if (!open_) return;
    Log::Write("The audio device went away; the next sound opens the output in use then");
    Close();
}

std::string AudioPlayer::DeviceState() const { return unavailable_ ? "unavailable" : open_ ? "open" : "closed"; }

void AudioPlayer::Update() {
    StartPending();
    if (!open_ || options_.hold != Hold::WhileSounding) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (mix_->Playing(-1) > 0)
        silentSince_ = now;
    else if (now - silentSince_ >= options_.idleMs)
        Close();
}

std::int64_t AudioPlayer::WakeInMs() const {
    if (!open_ || options_.hold != Hold::WhileSounding) return -1;
    const std::uint64_t due = silentSince_ + options_.idleMs;
    const std::uint64_t now = SDL_GetTicks64();
    return due > now ? static_cast<std::int64_t>(due - now) : 0;
}

}  // namespace plat::sdl
