#pragma once

#include "platform/component.h"

// Escape and the phone's back key: pause during a game, close the reset panel,
// return to the main menu from the other pages; on the main menu the back key leaves.
class BackNavigation : public plat::Component {
public:
    bool OnKey(plat::Key key) override;
};
