#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"

class UI_Button;

// Fills the 25 x 10 game terminal at every game set-up and scrambles it at the end.
class TerminalCreator : public plat::Component {
public:
    static constexpr int TERMINAL_WIDTH = 25;
    static constexpr int TERMINAL_HEIGHT = 10;
    static constexpr int HEADER_LENGTH = 6;
    static constexpr int NULL_GROUPID = -1;

    static inline plat::InstanceCache<TerminalCreator> Instance;
    static TerminalCreator& Get() { return Instance.Get(); }

    TerminalCreator();

    std::vector<UI_Button*> allCellButtons;  // 250 cells, row-major, from the scene
    bool runEffect = true;

    void Generate();
    void PlaceHexHeaders(int& _currentGroupID);
    void PlaceWordSymbol(int& _currentGroupID);
    std::string RandomSymbol() const;
    plat::Sequence ScrabbleEffect(bool _hasWon);
    void DisableAllButtons();
    void PrintAll() const;

private:
    int RandomSpacing() const;
    // The largest gap that still leaves room for every later word at its shortest gap.
    int FittingGap(int target, int cell, int wordIndex) const;
    UI_Button& Cell(int row, int column) const;

    std::array<std::string, 44> symbols;
    int symbolsLength;
};
