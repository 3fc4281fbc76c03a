#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw.h"
#include "sys/random.h"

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

// What one cell shows: one character of at most four UTF-8 bytes, or nothing. A value this
// small keeps planning a board as cheap as filling one.
class CellText {
public:
    CellText() = default;
    explicit CellText(std::string_view text) { Assign(text); }
    // In place and byte by byte: a library copy of one to four bytes, or a copy of a whole
    // CellText built elsewhere, costs more than the rest of planning a cell.
    void Assign(std::string_view text) {
        size_ = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 4));
        for (std::size_t i = 0; i < 4; ++i) bytes_[i] = i < size_ ? text[i] : '\0';
    }
    std::string_view View() const { return {bytes_.data(), size_}; }
    std::string String() const { return std::string(View()); }
    bool Empty() const { return size_ == 0; }
    bool operator==(const CellText& other) const { return View() == other.View(); }

private:
    std::array<char, 4> bytes_{};
    unsigned char size_ = 0;
};

struct PlannedCell {
    CellText text;
    int groupID = NULL_GROUPID;
    bool enabled = false;
};

constexpr int GROUPED_CELLS = TERMINAL_HEIGHT * (TERMINAL_WIDTH - 1);
// Every grouped cell in the order the board fills them: the headers row by row, then the
// content cells in reading order. A group's cells are a run of this order.
inline constexpr std::array<int, GROUPED_CELLS> FILL_ORDER = [] {
    std::array<int, GROUPED_CELLS> order{};
    std::size_t k = 0;
    for (int r = 0; r < TERMINAL_HEIGHT; ++r)
        for (int c = 0; c < HEADER_LENGTH; ++c) order[k++] = r * TERMINAL_WIDTH + c;
    for (int r = 0; r < TERMINAL_HEIGHT; ++r)
        for (int c = HEADER_LENGTH + 1; c < TERMINAL_WIDTH; ++c) order[k++] = r * TERMINAL_WIDTH + c;
    return order;
}();
// Where a grouped cell stands in FILL_ORDER.
constexpr int FillPosition(int cell) {
    const int r = cell / TERMINAL_WIDTH;
    const int c = cell % TERMINAL_WIDTH;
    return c < HEADER_LENGTH
               ? r * HEADER_LENGTH + c
               : TERMINAL_HEIGHT * HEADER_LENGTH + r * (TERMINAL_WIDTH - HEADER_LENGTH - 1) + c - HEADER_LENGTH - 1;
}

struct PlannedGroup {
    int groupID = 0;
    int first = 0;  // into FILL_ORDER
    int count = 0;
    std::string contents;
    BonusKind bonus = BonusKind::None;
    bool dud = false;
};

struct BoardPlan {
    std::array<PlannedCell, CELL_COUNT> cells;  // row-major
    std::vector<PlannedGroup> groups;           // in rising ID order, as registered
    std::vector<int> duds;                      // dud group IDs in board order

    // The cells of a group, in the order they joined it.
    static std::span<const int> Cells(const PlannedGroup& group) {
        return std::span<const int>(FILL_ORDER)
            .subspan(static_cast<std::size_t>(group.first), static_cast<std::size_t>(group.count));
    }
};

// The words one board places (references into a draw or into the game's own fields).
struct BoardWords {
    const std::vector<std::string>& candidates;
    const std::string& password;
    int numPasswords = 0;
    int passwordLength = 0;
    int wordSpacing = 0;
};

// The gap before a word: the nominal spacing less up to half of it.
int RandomSpacing(int wordSpacing, plat::RandomSource& random);

// Columns 0 to 6 of every row: ten consecutive addresses and the empty separators.
void PlanHexHeaders(BoardPlan& plan, int& currentGroupID, plat::RandomSource& random);
// The 180 content cells: symbols, bonus pairs and the words, each word whole.
void PlanWordSymbol(BoardPlan& plan, int& currentGroupID, const BoardWords& words, plat::RandomSource& random);
// Both steps, the IDs counted from 0.
BoardPlan PlanBoard(const BoardWords& words, plat::RandomSource& random);
BoardPlan PlanBoard(const GameDraw& draw, plat::RandomSource& random);

}  // namespace rules
