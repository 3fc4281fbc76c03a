#pragma once

#include "engine/component.h"
#include "engine/instance_cache.h"

class UI_Button;

// The key cursor of the game terminal. It stands on one cell and lights that cell's group
// through the group registry, exactly as the pointer's hover does, so pointer and keys share
// one highlight. It moves group by group over the content columns and enters a group through
// the cell's own click, the path of a tap.
class TerminalCursor : public plat::Component {
public:
    static inline plat::InstanceCache<TerminalCursor> Instance;
    static TerminalCursor& Get() { return Instance.Get(); }

    static constexpr int FIRST_COLUMN = 7;  // after the address and its separator
    static constexpr int LAST_COLUMN = 24;
    // Content cells per drawn line where the layout wraps each row (0: a row is one line), so
    // Up and Down move to the line drawn above or below.
    int lineLength = 0;

    bool OnKey(plat::Key key) override;
    void OnFocusHidden() override;
    // A new board: the cursor waits for the game's first key.
    void Reset();
    // The cell under the shown cursor, or -1 while none is shown.
    int Cell() const;
    // The group the cursor or the pointer lights now, or -1.
    int LitGroup() const;

private:
    UI_Button* CellAt(int index) const;
    int CellIndexOf(const plat::Element* element) const;
    bool Enabled(int index) const;
    int Group(int index) const;
    int Step(int from, plat::Key key) const;
    int Vertical(int from, bool down) const;
    void Light(int index);

    bool appeared_ = false;  // a key has been used in this game
    bool shown_ = false;
    int cell_ = FIRST_COLUMN;
};
