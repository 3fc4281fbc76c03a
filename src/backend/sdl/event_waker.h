#pragma once

#include <SDL.h>

namespace plat::sdl {

// Where SDL cannot wait for events itself (Android, the dummy video driver: SDL 2.26 polls
// every millisecond there), the idle loop sleeps on a semaphore that every event SDL queues
// posts, from whichever thread queues it.
class EventWaker {
public:
    EventWaker();
    ~EventWaker();
    EventWaker(const EventWaker&) = delete;
    EventWaker& operator=(const EventWaker&) = delete;

    bool Ready() const { return sem_ != nullptr; }
    // Sleeps until an event is queued or `ms` pass (-1: no limit); at once when one waits.
    void Wait(int ms);

private:
    static int SDLCALL Post(void* self, SDL_Event* event);
    SDL_sem* sem_ = nullptr;
};

}  // namespace plat::sdl
