#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "draw.h"
#include "platform/random.h"

// The plan of a game board: what every cell shows and which group it is in, the groups in
// the order they are registered, their texts, bonuses and dud marks. Made with the same
// random draws, in the same order, as the board the game builds from it.
namespace rules {

constexpr int TERMINAL_WIDTH = 25;
constexpr int TERMINAL_HEIGHT = 10;
constexpr int HEADER_LENGTH = 6;
constexpr int NULL_GROUPID = -1;
constexpr int CELL_COUNT = TERMINAL_WIDTH * TERMINAL_HEIGHT;

enum class BonusKind { None, ExtraLife, RemoveDud };
// Above one half (strictly) a life, otherwise the removal of a dud.
BonusKind DrawBonusKind(plat::RandomSource& random);

struct PlannedCell {
    std::string text;
    int groupID = NULL_GROUPID;
    bool enabled = false;
};

struct PlannedGroup {
    int groupID = 0;
    int first = 0;  // into BoardPlan::order
    int count = 0;
    std::string contents;
    BonusKind bonus = BonusKind::None;
    bool dud = false;
};

struct BoardPlan {
    std::array<PlannedCell, CELL_COUNT> cells;  // row-major
    std::vector<PlannedGroup> groups;          // in rising ID order, as registered
    std::vector<int> order;                    // cell indices in the order they join their groups
    std::vector<int> duds;                     // dud group IDs in board order

    // The cells of a group, in the order they joined it.
    std::span<const int> Cells(const PlannedGroup& group) const {
        return std::span<const int>(order).subspan(static_cast<std::size_t>(group.first),
                                                  static_cast<std::size_t>(group.count));
    }
    // Empties the groups and keeps the storage, for the next board.
    void Clear();
};

// The words one board places (references into a draw or into the game's own fields).
struct BoardWords {
    const std::vector<std::string>& candidates;
    const std::string& password;
    int numPasswords = 0;
    int passwordLength = 0;
    int wordSpacing = 0;
};

// Columns 0 to 6 of every row: ten consecutive addresses and the empty separators.
void PlanHexHeaders(BoardPlan& plan, int& currentGroupID, plat::RandomSource& random);
// The 180 content cells: symbols, bonus pairs and the words, each word whole.
void PlanWordSymbol(BoardPlan& plan, int& currentGroupID, const BoardWords& words, plat::RandomSource& random);
// Both steps, the IDs counted from 0.
BoardPlan PlanBoard(const GameDraw& draw, plat::RandomSource& random);

}  // namespace rules
