/*
 * Fills the menu's buttons with random headers and symbols, keeps the words' own labels, and
 * enters each button as its own group in the shared registry. Awake numbers them in one run:
 * headers, symbols, then words. A game puts its own groups in that registry, so OnEnable checks
 * whether the menu's are still there and otherwise puts them back.
 */
#include "flow/menu_terminal.h"

#include "core/group_manager.h"
#include "core/ui_button.h"
#include "rules/symbols.h"
#include "sys/random.h"

MenuTerminal::MenuTerminal() : symbols(SYMBOL_TABLE), symbolsLength(44) {}

void MenuTerminal::Awake() {
    GroupManager::ClearDictionary();
    GroupManager::ClearDudList();
    // One counter goes by reference through all three steps, so no ID is given twice: after 16
    // headers the first symbol gets 16.
    int id = 0;
    PlaceHexHeaders(id);
    PlaceSymbols(id);
    SetupWords(id);
}

void MenuTerminal::PlaceHexHeaders(int& _currentGroupID) {
    // The addresses run on from one base: 500 gives 500 to 515 before formatting.
    const int base = plat::Random::Range(0, 9900);
    for (int i = 0; i < TERMINAL_HEIGHT && static_cast<std::size_t>(i) < allHexHeaders.size(); ++i) {
        UI_Button& header = *allHexHeaders[static_cast<std::size_t>(i)];
        const std::string text = FormatHexAddress(base + i);
        header.SetLabel(text);
        header.groupID = _currentGroupID;
        GroupManager::AddToDictionary(_currentGroupID, &header);
        GroupManager::SetContents(_currentGroupID, text);
        ++_currentGroupID;
    }
}

void MenuTerminal::PlaceSymbols(int& _currentGroupID) {
    for (UI_Button* b : allSymbols) {
        const std::string s = RandomSymbol();
        b->SetLabel(s);
        b->groupID = _currentGroupID;
        GroupManager::AddToDictionary(_currentGroupID, b);
        GroupManager::SetContents(_currentGroupID, s);
        ++_currentGroupID;
    }
}

void MenuTerminal::SetupWords(int& _currentGroupID) {
    for (UI_Button* b : allWords) {
        b->groupID = _currentGroupID;
        GroupManager::AddToDictionary(_currentGroupID, b);
        GroupManager::SetContents(_currentGroupID, b->Label());
        ++_currentGroupID;
    }
}

void MenuTerminal::OnEnable() { RegisterAgain(); }

std::string MenuTerminal::RandomSymbol() const {
    return symbols[static_cast<std::size_t>(plat::Random::Range(0, symbolsLength))];
}

// One button stands for all, as the groups are replaced together: its ID must lead to a group
// holding that button alone. A game's group under the same ID fails the test. With no buttons
// there is nothing to restore, hence true.
bool MenuTerminal::Registered() const {
    const UI_Button* first = !allHexHeaders.empty() ? allHexHeaders.front()
                             : !allSymbols.empty()  ? allSymbols.front()
                             : !allWords.empty()    ? allWords.front()
                                                    : nullptr;
    if (!first) return true;
    const CellGroup* group = GroupManager::Find(first->groupID);
    return group && group->buttons.size() == 1 && group->buttons.front() == first;
}

void MenuTerminal::RegisterAgain() {
    // Before Awake the buttons have no menu IDs to register under.
    if (!Awakened() || Registered()) return;
    // The game's groups leave the registry here, so the next set-up could no longer put the
    // lost game's highlighted password back to rest: do it before they go.
    GroupManager::UnHighlightAllGroups();
    GroupManager::ClearDictionary();
    GroupManager::ClearDudList();
    for (const auto* list : {&allHexHeaders, &allSymbols, &allWords})
        for (UI_Button* b : *list) {
            GroupManager::AddToDictionary(b->groupID, b);
            GroupManager::SetContents(b->groupID, b->Label());
        }
}
