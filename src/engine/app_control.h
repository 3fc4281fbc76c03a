#pragma once

#include "sys/fresh_start.h"

namespace plat {

// Lets game code ask the frame loop to end the app (Android's back key on the main menu).
class AppControl {
public:
    static void RequestQuit() { quit_ = true; }
    static bool QuitRequested() { return quit_; }
    static void Reset() { quit_ = false; }

private:
    static inline bool quit_ = false;
    static inline const bool freshStart_ = FreshStart::Register(&Reset);
};

}  // namespace plat
