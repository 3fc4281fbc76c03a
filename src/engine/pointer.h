#pragma once

#include "engine/types.h"

namespace plat {

// What the platform knows about a pointer event. Handlers receive a pointer to it
// for real events; the same handlers called with nullptr are programmatic calls.
struct PointerData {
    Vec2 position;  // reference units
    int pointerId = 0;
    bool touch = false;
};

// Keys and controller buttons as the game sees them. Enter is the keypad's; Pause is a
// controller's Start button.
enum class Key {
    Escape,
    Back,
    Return,
    F11,
    Up,
    Down,
    Left,
    Right,
    Tab,
    BackTab,
    Space,
    Home,
    End,
    Enter,
    Pause,
    Backspace,
    Other
};

}  // namespace plat
