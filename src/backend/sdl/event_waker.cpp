#include "backend/sdl/event_waker.h"

namespace plat::sdl {

EventWaker::EventWaker() : sem_(SDL_CreateSemaphore(0)) {
    if (sem_) SDL_AddEventWatch(&EventWaker::Post, this);
}

EventWaker::~EventWaker() {
    if (!sem_) return;
    SDL_DelEventWatch(&EventWaker::Post, this);
    SDL_DestroySemaphore(sem_);
}

int SDLCALL EventWaker::Post(void* self, SDL_Event*) {
    SDL_SemPost(static_cast<EventWaker*>(self)->sem_);
    return 0;
}

void EventWaker::Wait(int ms) {
    if (!sem_ || ms == 0) return;
    // Posts of events already handled are spent; one queued since the last poll ends the wait
    // before it starts, and any queued from now on posts again.
    while (SDL_SemTryWait(sem_) == 0) {
    }
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    if (ms < 0)
        SDL_SemWait(sem_);
    else
        SDL_SemWaitTimeout(sem_, static_cast<Uint32>(ms));
}

}  // namespace plat::sdl
