/*
 * Decides whether a named sound may start, records each start and passes it to the player if one
 * is set. All calls share the one State, whose three switches block Play independently. Switching
 * sound off or suspending it also stops what is playing, while quiet only holds back new starts.
 */
#include "sys/sound.h"

#include <map>

#include "sys/clock.h"

namespace plat {
namespace {
struct State {
    bool enabled = true;
    bool suspended = false;
    bool quiet = false;
    SoundPlayer* player = nullptr;
    std::deque<Sound::Started> recorded;
    std::map<std::string, double, std::less<>> lastStart;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

bool Sound::Play(std::string_view name, double minInterval) {
    State& s = S();
    if (!s.enabled || s.suspended || s.quiet) return false;
    const double now = Clock::Time();
    auto last = s.lastStart.find(name);
    // With an interval of 0.1, a sound started at 2.00 is refused at 2.05. A refusal leaves the
    // stored time alone, so the wait runs from the last real start.
    if (last != s.lastStart.end() && now - last->second < minInterval) return false;
    if (last == s.lastStart.end()) last = s.lastStart.emplace(std::string(name), now).first;
    last->second = now;
    s.recorded.push_back({std::string(name), Clock::Frame()});
    if (s.recorded.size() > MAX_RECORDED) s.recorded.pop_front();
    if (s.player) s.player->Play(last->first);
    return true;
}

void Sound::SetEnabled(bool on) {
    State& s = S();
    if (s.enabled == on) return;
    s.enabled = on;
    if (!on && s.player) s.player->StopAll();
}

bool Sound::Enabled() { return S().enabled; }

void Sound::SetQuiet(bool quiet) { S().quiet = quiet; }

void Sound::SetSuspended(bool suspended) {
    State& s = S();
    if (s.suspended == suspended) return;
    s.suspended = suspended;
    if (suspended && s.player) s.player->StopAll();
}

void Sound::SetPlayer(SoundPlayer* player) { S().player = player; }

std::string Sound::DeviceState() { return S().player ? S().player->DeviceState() : "none"; }

const std::deque<Sound::Started>& Sound::Recorded() { return S().recorded; }

void Sound::Reset() {
    State& s = S();
    s.recorded.clear();
    // A stored time later than the clock's would give a negative difference and block the sound
    // even with an interval of 0.
    s.lastStart.clear();
    s.quiet = false;
    SetEnabled(true);
}

}  // namespace plat
