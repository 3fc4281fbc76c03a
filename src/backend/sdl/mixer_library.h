#pragma once

#include <SDL.h>

#include <string>

struct Mix_Chunk;

namespace plat::sdl {

// The few SDL_mixer calls the game makes. On desktop Linux the library is loaded at the first
// sound rather than at launch: Debian's build pulls in every music decoder it supports, which
// would add some thirty libraries to every start. Elsewhere it is linked as usual, and a build
// made without SDL_mixer's headers (a port that has not added the library yet) is silent.
struct MixerLibrary {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*CloseAudio)() = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*Playing)(int channel) = nullptr;

    // The loaded library, or nullptr with a reason in `error`.
    static const MixerLibrary* Load(std::string& error);
};

}  // namespace plat::sdl
