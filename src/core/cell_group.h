#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/cell_action.h"

class UI_Button;

// One group of cells: a word, a header, a symbol, a bonus pair or a menu button.
class CellGroup {
public:
    explicit CellGroup(int _groupID) : groupID(_groupID) {}
    CellGroup(int _groupID, UI_Button* _button) : groupID(_groupID) {
        // Room for a whole word or header: their cells are added one at a time, and growing
        // the list cell by cell cost more than planning the board.
        buttons.reserve(8);
        buttons.push_back(_button);
    }

    int GroupID() const { return groupID; }
    bool isBonus() const { return action != nullptr; }
    void ApplyBonus() {
        if (action) action->Result();
    }

private:
    int groupID;

public:
    std::vector<UI_Button*> buttons;  // the scene owns the cells
    std::string contents;
    std::unique_ptr<CellAction> action;
};
