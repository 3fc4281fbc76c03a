/*
 * Supplies the table of SDL_mixer functions, either by opening the shared library on the first
 * call to Load or from the functions linked in. The outcome of the first attempt is kept in static
 * variables, so a failure is final and later calls only repeat it.
 */
#include "platform/sdl/mixer_library.h"

#include <SDL.h>

namespace plat::sdl {

#ifdef ZB_LOAD_MIXER_AT_FIRST_SOUND

namespace {
template <class F>
bool Resolve(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return out != nullptr;
}
}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    static MixerLibrary mixer;
    static bool tried = false;
    static bool loaded = false;
    if (tried) {
        if (!loaded) error = "SDL_mixer could not be loaded";
        return loaded ? &mixer : nullptr;
    }
    tried = true;
    // Kept for the rest of the process: unloading and loading again would gain nothing.
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!library) {
        error = SDL_GetError();
        return nullptr;
    }
    // The chain stops at the first function not found, so SDL_GetError below tells of that one. A
    // partly filled table is never handed out.
    loaded = Resolve(library, "Mix_OpenAudio", mixer.OpenAudio) && Resolve(library, "Mix_CloseAudio", mixer.CloseAudio) &&
             Resolve(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) && Resolve(library, "Mix_FreeChunk", mixer.FreeChunk) &&
             Resolve(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
             Resolve(library, "Mix_HaltChannel", mixer.HaltChannel) && Resolve(library, "Mix_Playing", mixer.Playing);
    if (!loaded) error = SDL_GetError();
    return loaded ? &mixer : nullptr;
}

#else

// The initialisers follow the order of the fields in MixerLibrary; both must change together.
const MixerLibrary* MixerLibrary::Load(std::string&) {
    static const MixerLibrary mixer{&Mix_OpenAudio, &Mix_CloseAudio,  &Mix_LoadWAV_RW, &Mix_FreeChunk,
                                    &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Playing};
    return &mixer;
}

#endif

}  // namespace plat::sdl
