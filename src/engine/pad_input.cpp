/*
 * Turns pad buttons and stick movement into key presses for the scene. A direction from either
 * source goes through Hold, which presses at once and arms the single repeat that Tick fires; the
 * latest direction replaces the one before.
 */
#include "engine/pad_input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "sys/clock.h"

namespace plat {
namespace {

std::optional<Key> Direction(PadButton button) {
    switch (button) {
        case PadButton::Up:
            return Key::Up;
        case PadButton::Down:
            return Key::Down;
        case PadButton::Left:
            return Key::Left;
        case PadButton::Right:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

void PadInput::Hold(Scene& scene, Key key, bool fromStick) {
    held_ = key;
    heldByStick_ = fromStick;
    nextRepeat_ = Clock::Time() + REPEAT_DELAY;
    scene.KeyPress(key);
}

void PadInput::Press(Scene& scene, PadButton button) {
    if (const auto key = Direction(button)) {
        Hold(scene, *key, false);
        return;
    }
    scene.KeyPress(button == PadButton::A ? Key::Return : button == PadButton::B ? Key::Escape : Key::Pause);
}

void PadInput::Release(PadButton button) {
    const auto key = Direction(button);
    // Letting go of Left after Right was pressed leaves Right repeating.
    if (key && held_ == key && !heldByStick_) held_.reset();
}

void PadInput::Stick(Scene& scene, float x, float y) {
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float reach = std::max(ax, ay);
    std::optional<Key> direction = stick_;
    // A reach from RELEASE_ZONE up to DEAD_ZONE keeps the previous direction, so a stick wavering
    // near the threshold does not press again and again. On an exact diagonal the horizontal axis
    // wins.
    if (reach < RELEASE_ZONE)
        direction.reset();
    else if (reach >= DEAD_ZONE)
        direction = ax >= ay ? (x < 0 ? Key::Left : Key::Right) : (y < 0 ? Key::Up : Key::Down);
    // Without this return, each report of a steady stick would press again and restart the repeat
    // delay.
    if (direction == stick_) return;
    stick_ = direction;
    if (direction)
        Hold(scene, *direction, true);
    else if (heldByStick_)
        held_.reset();
}

void PadInput::ReleaseAll() {
    held_.reset();
    stick_.reset();
}

void PadInput::Tick(Scene& scene, double now) {
    if (!held_ || now < nextRepeat_) return;
    // One repeat per frame at most: a stalled frame must not fire a burst.
    nextRepeat_ = now + REPEAT_INTERVAL;
    scene.KeyPress(*held_);
}

}  // namespace plat
