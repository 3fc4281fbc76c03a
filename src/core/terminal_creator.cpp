/*
 * Deals a board onto the scene's cells and scrambles it when the game ends. Generate has
 * rules::PlanBoard work out the whole layout, then copies that plan into the cells and
 * GroupManager, headers first and the rest after. The group IDs written into the cells tie the two
 * together: ScrabbleEffect looks a cell's contents up by them, so the registry must still hold the
 * board while it runs.
 */
#include "core/terminal_creator.h"

#include <algorithm>

#include "core/group_manager.h"
#include "core/password_generator.h"
#include "core/ui_button.h"
#include "rules/symbols.h"
#include "sys/log.h"
#include "sys/random.h"

TerminalCreator::TerminalCreator() : symbols(SYMBOL_TABLE), symbolsLength(44) {}

UI_Button& TerminalCreator::Cell(int row, int column) const {
    const int index = TERMINAL_WIDTH * row + column;
    return *allCellButtons[static_cast<std::size_t>(index)];
}

void TerminalCreator::Generate() { Generate(plat::Random::Source()); }

void TerminalCreator::Generate(plat::RandomSource& _random) {
    // On a wrong cell count the previous plan, cells and registry stay untouched.
    if (allCellButtons.size() != static_cast<std::size_t>(rules::CELL_COUNT)) {
        plat::Log::Warn("The game terminal needs 250 cells; the scene has " + std::to_string(allCellButtons.size()));
        return;
    }
    // Takes the draw that CreatePasswords left in PasswordGenerator, so the words must be drawn
    // before the board.
    const rules::BoardWords words{PasswordGenerator::possiblePasswords, PasswordGenerator::passwordWord,
                                  PasswordGenerator::numPasswords, PasswordGenerator::passwordLength,
                                  PasswordGenerator::wordSpacing};
    plan = rules::PlanBoard(words, _random);
    int counter = 0;
    PlaceHexHeaders(counter);
    PlaceWordSymbol(counter);
}

void TerminalCreator::PlaceHexHeaders(int& _currentGroupID) {
    // The plan lists one header group per row ahead of all others. They are applied before the
    // loop below because ApplyGroups sets lights to true on each cell it fills, which would undo
    // the switching off.
    _currentGroupID = ApplyGroups(0, static_cast<std::size_t>(TERMINAL_HEIGHT));
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        for (int k = 0; k < HEADER_LENGTH; ++k) Cell(r, k).lights = false;
        UI_Button& separator = Cell(r, HEADER_LENGTH);
        separator.isEnabled = false;
        separator.SetLabel("");
        separator.groupID = NULL_GROUPID;
    }
}

void TerminalCreator::PlaceWordSymbol(int& _currentGroupID) {
    _currentGroupID = ApplyGroups(static_cast<std::size_t>(TERMINAL_HEIGHT), plan.groups.size());
}

int TerminalCreator::ApplyGroups(std::size_t _from, std::size_t _to) {
    int next = 0;
    for (std::size_t i = _from; i < _to && i < plan.groups.size(); ++i) {
        const rules::PlannedGroup& group = plan.groups[i];
        for (int index : plan.Cells(group)) {
            const rules::PlannedCell& planned = plan.cells[static_cast<std::size_t>(index)];
            UI_Button& cell = *allCellButtons[static_cast<std::size_t>(index)];
            cell.SetLabel(planned.text.String());
            cell.groupID = planned.groupID;
            cell.isEnabled = planned.enabled;
            cell.lights = true;
            GroupManager::AddToDictionary(group.groupID, &cell);
        }
        GroupManager::SetContents(group.groupID, group.contents);
        if (group.bonus != rules::BonusKind::None) GroupManager::GiveBonus(group.groupID, group.bonus);
        if (group.dud) GroupManager::AddDud(group.groupID);
        // The next free ID follows from the group's own count: ID 12 with a count of 3 gives 15.
        // An empty range returns 0.
        next = group.groupID + group.count;
    }
    return next;
}

std::string TerminalCreator::RandomSymbol() const {
    return symbols[static_cast<std::size_t>(plat::Random::Range(0, symbolsLength))];
}

plat::Sequence TerminalCreator::ScrabbleEffect(bool _hasWon) {
    // Taps and hover stop before the first symbol changes, even when the cell count then ends the
    // effect.
    for (UI_Button* b : allCellButtons) b->isEnabled = false;
    if (allCellButtons.size() != static_cast<std::size_t>(rules::CELL_COUNT)) co_return;
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        for (int c = HEADER_LENGTH + 1; c < TERMINAL_WIDTH; ++c) {
            // Checked again for each cell, so clearing runEffect stops the scramble partway and
            // skips the closing pause.
            if (!runEffect) co_return;
            const std::string s = RandomSymbol();
            UI_Button& cell = Cell(r, c);
            // After a loss the password's cells keep their letters and light up, which reveals the
            // answer; after a win they are scrambled like the rest.
            if (_hasWon || GroupManager::GetContents(cell.groupID) != PasswordGenerator::passwordWord) {
                cell.SetLabel(s);
            } else {
                GroupManager::HighlightGroup(cell.groupID);
            }
            co_await plat::Wait(0.001);
        }
    }
    co_await plat::Wait(_hasWon ? 1.0 : 2.0);
}

void TerminalCreator::DisableAllButtons() {
    for (UI_Button* b : allCellButtons) b->isEnabled = false;
}

void TerminalCreator::PrintAll() const {
    std::string line;
    for (const UI_Button* b : allCellButtons) line += b->Label();
    plat::Log::Write(line);
}
