/*
 * Hands out a table of SDL_mixer functions, filled in one of three ways chosen at compile time:
 * from a library opened at run time, from linked symbols, or not at all. Loading at run time wins
 * even where the headers are present.
 */
#include "backend/sdl/mixer_library.h"

#if __has_include(<SDL_mixer.h>)
#include <SDL_mixer.h>
#define ZB_HAVE_SDL_MIXER
#endif

namespace plat::sdl {

#if defined(ZB_LOAD_MIXER_AT_FIRST_SOUND)

namespace {
// F is deduced from the table's field, so the field alone decides the type; nothing checks it
// against the library's function.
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
    // One attempt per process: a failure is remembered, and later callers get a general reason
    // instead of SDL's.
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
    // The chain stops at the first name not found, so SDL's error is about that one. A partly
    // filled table is not handed out.
    loaded =
        Resolve(library, "Mix_OpenAudio", mixer.OpenAudio) && Resolve(library, "Mix_CloseAudio", mixer.CloseAudio) &&
        Resolve(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) && Resolve(library, "Mix_FreeChunk", mixer.FreeChunk) &&
        Resolve(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed) &&
        Resolve(library, "Mix_HaltChannel", mixer.HaltChannel) && Resolve(library, "Mix_Playing", mixer.Playing);
    if (!loaded) error = SDL_GetError();
    return loaded ? &mixer : nullptr;
}

#elif defined(ZB_HAVE_SDL_MIXER)

const MixerLibrary* MixerLibrary::Load(std::string&) {
    // The initialisers go by position and must keep the order of the struct's fields.
    static const MixerLibrary mixer{&Mix_OpenAudio,        &Mix_CloseAudio,  &Mix_LoadWAV_RW, &Mix_FreeChunk,
                                    &Mix_PlayChannelTimed, &Mix_HaltChannel, &Mix_Playing};
    return &mixer;
}

#else

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    error = "this build has no SDL_mixer";
    return nullptr;
}

#endif

}  // namespace plat::sdl
