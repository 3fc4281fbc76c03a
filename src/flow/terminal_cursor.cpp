/*
 * Moves a key cursor over the board and lights the group under it, working on plain cell indexes
 * counted row by row. OnKey is the way in: it takes over from the pointer if that lights a cell,
 * then either lets Step choose a target for Light or clicks the cell. The state is the cell,
 * whether the cursor is shown now, and whether a key has been used in this game. Hiding keeps the
 * cell, so a later key can bring the cursor back there; Reset forgets it.
 */
#include "flow/terminal_cursor.h"
#include "engine/scene.h"

#include "core/group_manager.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"

namespace {
constexpr int W = TerminalCreator::TERMINAL_WIDTH;
constexpr int CELLS = TerminalCreator::TERMINAL_WIDTH * TerminalCreator::TERMINAL_HEIGHT;

// Also answers for -1, the index of no cell, which the range check turns away.
bool Content(int index) {
    const int column = index % W;
    return index >= 0 && index < CELLS && column >= TerminalCursor::FIRST_COLUMN &&
           column <= TerminalCursor::LAST_COLUMN;
}

// The next content cell after (or before) index, or -1 past the ends of the board.
int NextContent(int index, int direction) {
    // Walks through the columns outside the content too, so a step past the end of one row reaches
    // the content of the next.
    for (int i = index + direction; i >= 0 && i < CELLS; i += direction)
        if (Content(i)) return i;
    return -1;
}
}  // namespace

UI_Button* TerminalCursor::CellAt(int index) const {
    const auto& cells = TerminalCreator::Get().allCellButtons;
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(index)] : nullptr;
}

int TerminalCursor::CellIndexOf(const plat::Element* element) const {
    const auto& cells = TerminalCreator::Get().allCellButtons;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (element && &cells[i]->GetElement() == element) return static_cast<int>(i);
    return -1;
}

bool TerminalCursor::Enabled(int index) const {
    const UI_Button* b = CellAt(index);
    return b && b->isEnabled;
}

int TerminalCursor::Group(int index) const {
    const UI_Button* b = CellAt(index);
    return b ? b->groupID : TerminalCreator::NULL_GROUPID;
}

int TerminalCursor::Step(int from, plat::Key key) const {
    using plat::Key;
    const int row = from / W;
    switch (key) {
        case Key::Right:
        case Key::Tab: {
            // Neighbouring cells with the same group id are one stop, so the rest of the current
            // group is skipped. At the end of the board the cursor stays.
            int i = NextContent(from, 1);
            while (i >= 0 && Group(i) == Group(from)) i = NextContent(i, 1);
            return i >= 0 ? i : from;
        }
        case Key::Left:
        case Key::BackTab: {
            // Going back meets the previous group at its last cell, so a second walk below goes on
            // to its first.
            int i = NextContent(from, -1);
            while (i >= 0 && Group(i) == Group(from)) i = NextContent(i, -1);
            if (i < 0) return from;
            // A word is lit from its first letter.
            for (int p = NextContent(i, -1); p >= 0 && Group(p) == Group(i); p = NextContent(p, -1)) i = p;
            return i;
        }
        case Key::Up:
        case Key::Down:
            return Vertical(from, key == Key::Down);
        case Key::Home:
            return row * W + FIRST_COLUMN;
        case Key::End:
            return row * W + LAST_COLUMN;
        default:
            return from;
    }
}

int TerminalCursor::Vertical(int from, bool down) const {
    const int row = from / W;
    constexpr int CONTENT = LAST_COLUMN - FIRST_COLUMN + 1;
    // The content is 18 cells wide, and only a length that divides it evenly is used: 9 gives two
    // lines per row, while 7 falls back to one line of 18.
    const int length = lineLength > 0 && lineLength < CONTENT && CONTENT % lineLength == 0 ? lineLength : CONTENT;
    const int c = from % W - FIRST_COLUMN;
    const int line = c / length;
    const int lastLine = CONTENT / length - 1;
    // With lines of 9, Down from column 10 goes to column 19 in the same row, the next Down to
    // column 10 of the row below. Up retraces the same way.
    if (down) {
        if (line < lastLine) return from + length;
        return from + W < CELLS ? (row + 1) * W + FIRST_COLUMN + c % length : from;
    }
    if (line > 0) return from - length;
    return row > 0 ? (row - 1) * W + FIRST_COLUMN + lastLine * length + c % length : from;
}

void TerminalCursor::Light(int index) {
    // The old group goes dark only if the cursor really leaves it, and only on an enabled cell,
    // since disabled ones may be lit by the end effect.
    if (shown_ && Group(cell_) != Group(index) && Enabled(cell_)) GroupManager::UnHighlightGroup(Group(cell_));
    cell_ = index;
    shown_ = true;
    GroupManager::HighlightGroup(Group(cell_));
}

bool TerminalCursor::OnKey(plat::Key key) {
    using plat::Key;
    const bool move = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right || key == Key::Home ||
                      key == Key::End || key == Key::Tab || key == Key::BackTab;
    const bool enter = key == Key::Return || key == Key::Enter || key == Key::Space;
    // Returning false leaves the key to others; the returns of true below consume it even when
    // nothing moves.
    if ((!move && !enter) || !GetScene().Reachable(GetElement())) return false;
    // Disabled cells (the end sequence) take keys and do nothing with them.
    if (!Enabled(cell_) && !Enabled(FIRST_COLUMN)) return true;

    // The hovered cell must be read before Reveal, which ends the hover.
    const int hovered = CellIndexOf(GetScene().Hovered());
    const bool pointerLit = !shown_ && Content(hovered) && Enabled(hovered);
    GetScene().Focus().Reveal();  // ends the hover: the cursor carries the highlight on
    if (!appeared_ || (!shown_ && !pointerLit)) {
        // The first key of a game only shows the cursor, where the pointer lit last or at the start.
        appeared_ = true;
        // Prefers the pointer's cell, then the last cell if still enabled, then the first content
        // cell. An enter key that lands here clicks nothing.
        Light(pointerLit ? hovered : Enabled(cell_) ? cell_ : FIRST_COLUMN);
        return true;
    }
    // Once a key has been used in this game, the cursor goes on from the cell under the pointer
    // without a key spent on showing it.
    if (pointerLit) cell_ = hovered;
    shown_ = true;
    if (move) {
        Light(Step(cell_, key));
        return true;
    }
    UI_Button* cell = CellAt(cell_);
    if (!cell || !cell->isEnabled) return true;
    cell->OnPointerClick(plat::PointerData{cell->GetElement().WorldRect().Centre(), 0, false});
    // A bonus splits its pair and a wrong word stays on the board: light what is there now.
    if (cell->isEnabled) GroupManager::HighlightGroup(cell->groupID);
    return true;
}

void TerminalCursor::OnFocusHidden() {
    if (!shown_) return;
    shown_ = false;
    // The lost game's end effect lights the password on disabled cells: leave that alone.
    if (Enabled(cell_)) GroupManager::UnHighlightGroup(Group(cell_));
}

void TerminalCursor::Reset() {
    appeared_ = false;
    shown_ = false;
    // Changes only the cursor's own state and puts out no highlight.
    cell_ = FIRST_COLUMN;
}

int TerminalCursor::Cell() const { return shown_ && Enabled(cell_) && GetElement().IsShown() ? cell_ : -1; }

int TerminalCursor::LitGroup() const {
    // A shown cursor on an enabled cell wins over the pointer; the hover counts only without one.
    if (const int c = Cell(); c >= 0) return Group(c);
    const int hovered = CellIndexOf(GetScene().Hovered());
    return Content(hovered) && Enabled(hovered) ? Group(hovered) : TerminalCreator::NULL_GROUPID;
}
