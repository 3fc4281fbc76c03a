#pragma once

#include <limits>
#include <optional>

#include "engine/pointer.h"

namespace plat {

class Scene;

enum class PadButton { Up, Down, Left, Right, A, B, Start };

// A game controller as the game sees it: the D-pad and the left stick act as the arrow keys
// and repeat while held, the south button (A) is Return, the east button (B) Escape and Start
// the pause key. The backend feeds it from real controllers, scripts from their `pad` lines.
class PadInput {
public:
    static constexpr double REPEAT_DELAY = 0.4;     // seconds before a held direction repeats
    static constexpr double REPEAT_INTERVAL = 0.1;  // seconds between repeats
    static constexpr float DEAD_ZONE = 0.5f;        // stick travel, of full deflection, that counts
    static constexpr float RELEASE_ZONE = 0.35f;    // below this a tilted stick counts as let go

    void Press(Scene& scene, PadButton button);
    void Release(PadButton button);
    // The left stick's position, each axis in -1..1.
    void Stick(Scene& scene, float x, float y);
    // The controller went away: nothing stays held.
    void ReleaseAll();
    // Fires the repeat of a held direction when it is due (game time).
    void Tick(Scene& scene, double now);
    // Game time of the next repeat; infinity while nothing is held.
    double NextRepeat() const { return held_ ? nextRepeat_ : std::numeric_limits<double>::infinity(); }

private:
    void Hold(Scene& scene, Key key, bool fromStick);

    std::optional<Key> held_;
    bool heldByStick_ = false;
    std::optional<Key> stick_;
    double nextRepeat_ = 0.0;
};

}  // namespace plat
