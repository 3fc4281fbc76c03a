#include "core/terminal_creator.h"

#include <algorithm>

#include "core/group_manager.h"
#include "core/password_generator.h"
#include "core/symbols.h"
#include "core/ui_button.h"
#include "platform/log.h"
#include "platform/random.h"

TerminalCreator::TerminalCreator() : symbols(SYMBOL_TABLE), symbolsLength(44) {}

UI_Button& TerminalCreator::Cell(int row, int column) const {
    return *allCellButtons[static_cast<std::size_t>(TERMINAL_WIDTH * row + column)];
}

void TerminalCreator::Generate() {
    if (allCellButtons.size() != static_cast<std::size_t>(TERMINAL_WIDTH * TERMINAL_HEIGHT)) {
        plat::Log::Warn("The game terminal needs 250 cells; the scene has " +
                         std::to_string(allCellButtons.size()));
        return;
    }
    int counter = 0;
    PlaceHexHeaders(counter);
    PlaceWordSymbol(counter);
}

void TerminalCreator::PlaceHexHeaders(int& _currentGroupID) {
    int address = plat::Random::Range(0, 9900);
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        const std::string text = FormatHexAddress(address);
        for (int k = 0; k < HEADER_LENGTH; ++k) {
            UI_Button& cell = Cell(r, k);
            cell.SetLabel(text.substr(static_cast<std::size_t>(k), 1));
            cell.groupID = _currentGroupID;
            cell.isEnabled = true;
            GroupManager::AddToDictionary(_currentGroupID, &cell);
        }
        GroupManager::SetContents(_currentGroupID, text);
        _currentGroupID += HEADER_LENGTH;
        ++address;
        UI_Button& separator = Cell(r, HEADER_LENGTH);
        separator.isEnabled = false;
        separator.SetLabel("");
        separator.groupID = NULL_GROUPID;
    }
}

int TerminalCreator::RandomSpacing() const {
    const int spacing = PasswordGenerator::wordSpacing;
    return spacing - plat::Random::Range(0, spacing / 2);
}

int TerminalCreator::FittingGap(int target, int cell, int wordIndex) const {
    const int length = PasswordGenerator::passwordLength;
    const int spacing = PasswordGenerator::wordSpacing;
    const int shortest = spacing - std::max(0, spacing / 2 - 1);
    const int later = PasswordGenerator::numPasswords - wordIndex - 1;
    const int room = PasswordGenerator::SYMBOL_WORD_AREA - cell - length - later * (shortest + 1 + length) - 1;
    return std::max(0, std::min(target, room));
}

void TerminalCreator::PlaceWordSymbol(int& _currentGroupID) {
    const auto& words = PasswordGenerator::possiblePasswords;
    const int count = std::min(PasswordGenerator::numPasswords, static_cast<int>(words.size()));
    const int length = PasswordGenerator::passwordLength;
    int wordIndex = 0;
    int letterIndex = 0;
    bool inWord = false;
    int gap = 0;
    bool pair = false;
    int target = RandomSpacing();
    if (count > 0) target = FittingGap(target, 0, 0);

    int cellIndex = 0;
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        for (int c = HEADER_LENGTH + 1; c < TERMINAL_WIDTH; ++c, ++cellIndex) {
            UI_Button& cell = Cell(r, c);
            if ((!inWord && gap <= target) || wordIndex >= count) {
                const std::string s = RandomSymbol();
                cell.SetLabel(s);
                cell.groupID = _currentGroupID;
                cell.isEnabled = true;
                GroupManager::AddToDictionary(_currentGroupID, &cell);
                GroupManager::SetContents(_currentGroupID, s);
                if (pair) {
                    ++_currentGroupID;
                    pair = false;
                } else if (gap < target && plat::Random::Value() > 0.97f) {
                    GroupManager::GiveBonus(_currentGroupID);
                    --_currentGroupID;
                    pair = true;
                }
                ++gap;
                ++_currentGroupID;
                continue;
            }
            const std::string& w = words[static_cast<std::size_t>(wordIndex)];
            cell.SetLabel(w.substr(static_cast<std::size_t>(letterIndex), 1));
            cell.groupID = _currentGroupID;
            cell.isEnabled = true;
            GroupManager::AddToDictionary(_currentGroupID, &cell);
            inWord = true;
            ++letterIndex;
            if (letterIndex == length) {
                if (w != PasswordGenerator::passwordWord) GroupManager::AddDud(_currentGroupID);
                GroupManager::SetContents(_currentGroupID, w);
                _currentGroupID += length;
                ++wordIndex;
                letterIndex = 0;
                target = RandomSpacing();
                if (wordIndex < count) target = FittingGap(target, cellIndex + 1, wordIndex);
                inWord = false;
                gap = 0;
            }
        }
    }
}

std::string TerminalCreator::RandomSymbol() const {
    return symbols[static_cast<std::size_t>(plat::Random::Range(0, symbolsLength))];
}

plat::Sequence TerminalCreator::ScrabbleEffect(bool _hasWon) {
    for (UI_Button* b : allCellButtons) b->isEnabled = false;
    if (allCellButtons.size() != static_cast<std::size_t>(TERMINAL_WIDTH * TERMINAL_HEIGHT)) co_return;
    for (int r = 0; r < TERMINAL_HEIGHT; ++r) {
        for (int c = HEADER_LENGTH + 1; c < TERMINAL_WIDTH; ++c) {
            if (!runEffect) co_return;
            const std::string s = RandomSymbol();
            UI_Button& cell = Cell(r, c);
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
