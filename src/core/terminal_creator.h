#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "rules/board.h"
#include "sys/random.h"

class UI_Button;

// Fills the 25 x 10 game terminal at every game set-up and scrambles it at the end.
class TerminalCreator : public plat::Component {
public:
    static constexpr int TERMINAL_WIDTH = rules::TERMINAL_WIDTH;
    static constexpr int TERMINAL_HEIGHT = rules::TERMINAL_HEIGHT;
    static constexpr int HEADER_LENGTH = rules::HEADER_LENGTH;
    static constexpr int NULL_GROUPID = rules::NULL_GROUPID;

    static inline plat::InstanceCache<TerminalCreator> Instance;
    static TerminalCreator& Get() { return Instance.Get(); }

    TerminalCreator();

    std::vector<UI_Button*> allCellButtons;  // 250 cells, row-major, from the scene
    bool runEffect = true;

    void Generate();
    // The board dealt from another source than the game's (the daily terminal's).
    void Generate(plat::RandomSource& _random);
    // The planned headers, then the planned symbols and words, into the cells and the registry.
    void PlaceHexHeaders(int& _currentGroupID);
    void PlaceWordSymbol(int& _currentGroupID);
    std::string RandomSymbol() const;
    plat::Sequence ScrabbleEffect(bool _hasWon);
    void DisableAllButtons();
    void PrintAll() const;

    // The plan of the current board, as the last Generate computed it.
    const rules::BoardPlan& Plan() const { return plan; }

private:
    // Puts the planned groups [_from, _to) into the cells and the registry; returns the ID after them.
    int ApplyGroups(std::size_t _from, std::size_t _to);
    UI_Button& Cell(int row, int column) const;

    std::array<std::string, 44> symbols;
    int symbolsLength;
    rules::BoardPlan plan;
};
