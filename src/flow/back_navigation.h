#pragma once

#include "engine/component.h"

// Escape and the phone's back key: pause during a game, close the reset panel,
// return to the main menu from the other pages; on the main menu the back key leaves.
// A controller's Start pauses and resumes a game.
class BackNavigation : public plat::Component {
public:
    bool OnKey(plat::Key key) override;

private:
    // Escape or a controller's Start during a game: pause, or resume when paused.
    bool PauseKey();
};
