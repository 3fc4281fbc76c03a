#pragma once

// A bonus action carried by a bonus pair until it fires.
class CellAction {
public:
    virtual ~CellAction() = default;
    virtual void Result() = 0;
};

// One more life, never more than the maximum.
class ExtraLife : public CellAction {
public:
    void Result() override;
};

// Wipes one randomly chosen dud word off the board.
class RemoveDud : public CellAction {
public:
    void Result() override;
};
