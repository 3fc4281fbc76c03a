#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/types.h"

class UI_Button;

// A finger on the game terminal where no cell is (beside the board, the blank start of a
// wrapped line) means the group nearest to it, when one group is clearly nearer than every
// other; a tap on a cell keeps that cell's meaning.
class BoardAim : public plat::Component {
public:
    // How far past the board's edge a finger still means the board.
    static constexpr float REACH = 26.0f;
    // How much nearer the nearest group must be than the next one, in reference units.
    static constexpr float CLEAR = 16.0f;

    std::vector<UI_Button*> cells;

    bool Aims(plat::Vec2 p) const override;
    plat::Element* AimAt(plat::Vec2 p) const override;
};
