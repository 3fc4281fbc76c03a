#pragma once

#include "engine/component.h"

// Escape and the phone's back key: pause during a game, close the reset panel,
// return to the main menu from the other pages; on the main menu the back key leaves.
// A controller's Start pauses and resumes a game.
class BackNavigation : public plat::Component {
public:
    bool OnKey(plat::Key key) override;
    // Whether back leaves the game from the screen as it stands: the root page, or a consent
    // question not answered yet. A browser lets its own back leave the page only then.
    static bool BackLeaves();

private:
    // Escape or a controller's Start during a game: pause, or resume when paused.
    bool PauseKey();
};
