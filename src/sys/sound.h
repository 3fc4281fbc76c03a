#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "sys/fresh_start.h"

namespace plat {

// What makes a sound heard: the SDL backend's mixer. Without one (headless runs, tests) the
// sounds are only recorded.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& name) = 0;
    // Ends every sound now (the app went to the background, or sound was switched off).
    virtual void StopAll() = 0;
    // "closed", "open" or "unavailable": for the state dump and tests.
    virtual std::string DeviceState() const = 0;
};

// Sounds by name, started by the game at the moment of an event. Each started sound is
// recorded with its frame, so headless tests can read back what would have been heard.
class Sound {
public:
    struct Started {
        std::string name;
        std::uint64_t frame;
    };
    // The sound a plain button makes when pressed.
    static constexpr const char* BUTTON_PRESS = "press";
    // The list keeps the newest entries only, so a long session never grows without bound.
    static constexpr std::size_t MAX_RECORDED = 5000;

    // Starts `name` unless sound is off, the app is in the background, or the same sound
    // started less than minInterval seconds of game time ago. True when it started.
    static bool Play(std::string_view name, double minInterval = 0.0);

    static void SetEnabled(bool on);
    static bool Enabled();
    // While in the background nothing sounds; sound comes back with the app.
    static void SetSuspended(bool suspended);
    // While quiet no new sound starts (a game taken up again replays its moves silently);
    // what is playing goes on.
    static void SetQuiet(bool quiet);

    // The player is not owned; pass nullptr before it goes away.
    static void SetPlayer(SoundPlayer* player);
    static std::string DeviceState();

    static const std::deque<Started>& Recorded();
    // Forgets what was played and switches sound back on, as at a fresh start.
    static void Reset();

private:
    static inline const bool freshStart_ = FreshStart::Register(&Reset);
};

}  // namespace plat
