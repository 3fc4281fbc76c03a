#pragma once

// The one checker of a game board, for a plan made by the rules and for the live terminal
// read back as a plan: what every board keeps, and what a game in play may have changed.
#include <optional>
#include <string>

#include "rules/board.h"
#include "rules/draw.h"

// What a game may have done to its board since the set-up; the defaults are a fresh board.
struct BoardChange {
    int removedDuds = 0;       // duds a bonus wiped off the board so far
    bool labelsIntact = true;  // false once the end's scramble has relabelled the cells
    // Whether every grouped cell is enabled (a game's end disables them all); unset: either.
    std::optional<bool> enabled = true;
    bool asPlanned = true;  // nothing fired or removed yet: the cells are the game's own plan
};

// Every rule of the board; the first fault found, or "". A fresh board has no change.
std::string CheckPlan(const rules::GameDraw& draw, const rules::BoardPlan& plan, const BoardChange& change = {});

// The current game's draw, from the fields the game keeps it in.
rules::GameDraw CurrentDraw();
// The game terminal's cells and the registry as a plan; a fault when they cannot be one (a
// group's cells out of order or on another terminal, a group no cell carries).
std::string ReadTerminal(rules::BoardPlan& plan);
// The live board against the current draw; a fresh one must also be the plan the game made.
std::string CheckBoard(const BoardChange& change = {});
