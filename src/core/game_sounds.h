#pragma once

#include <array>

#include "sys/sound.h"

// The game's sounds by name: each one is assets/sounds/NAME.wav, made by tools/sounds.
namespace GameSounds {
inline constexpr const char* TICK = "tick";  // the highlight moved to another group
inline constexpr const char* PRESS = plat::Sound::BUTTON_PRESS;
inline constexpr const char* PRINT = "print";  // a game's terminal appears
inline constexpr const char* DENIED = "denied";
inline constexpr const char* LAST_LIFE = "lastLife";  // the wrong guess that leaves one attempt
inline constexpr const char* WIN = "win";
inline constexpr const char* LOCKOUT = "lockout";
inline constexpr const char* EXTRA_LIFE = "extraLife";
inline constexpr const char* DUD_REMOVED = "dudRemoved";
inline constexpr const char* COUNT = "count";  // a step of the score label counting up
inline constexpr std::array<const char*, 10> ALL{TICK, PRESS,   PRINT,      DENIED,      LAST_LIFE,
                                                 WIN,  LOCKOUT, EXTRA_LIFE, DUD_REMOVED, COUNT};

// Least time between two starts, so a fast sweep or a long count does not machine-gun.
inline constexpr double TICK_INTERVAL = 0.045;
inline constexpr double COUNT_INTERVAL = 0.06;
}  // namespace GameSounds
