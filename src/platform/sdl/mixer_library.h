#pragma once

#include <SDL_mixer.h>

#include <string>

namespace plat::sdl {

// The few SDL_mixer calls the game makes. On desktop Linux the library is loaded at the first
// sound rather than at launch: Debian's build pulls in every music decoder it supports, which
// would add some thirty libraries to every start. Elsewhere it is linked as usual.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    // The loaded library, or nullptr with a reason in `error`.
    static const MixerLibrary* Load(std::string& error);
};

}  // namespace plat::sdl
