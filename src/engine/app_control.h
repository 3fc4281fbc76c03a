#pragma once

#include <functional>
#include <utility>

#include "sys/fresh_start.h"

namespace plat {

// Lets game code send the app to the background (the back key on the main menu), as a phone's
// home button does: the game is not ended, and comes back as it was. The backend installs how
// (Android moves its task back, a desktop window is minimised); without one, as headless, the
// request is only counted.
class AppControl {
public:
    using Mover = std::function<void()>;
    static void SetMover(Mover mover) { mover_ = std::move(mover); }
    static void MoveToBackground() {
        ++moves_;
        if (mover_) mover_();
    }
    // How often this run asked, for tests and the state dump.
    static int MovesToBackground() { return moves_; }
    static void Reset() { moves_ = 0; }

private:
    static inline Mover mover_;
    static inline int moves_ = 0;
    static inline const bool freshStart_ = FreshStart::Register(&Reset);
};

}  // namespace plat
