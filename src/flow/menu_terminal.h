#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"

class UI_Button;

// The main menu's decorative terminal: 16 address headers, symbols and the menu words,
// each a one-button group in the shared registry.
class MenuTerminal : public plat::Component {
public:
    static inline plat::InstanceCache<MenuTerminal> Instance;
    static MenuTerminal& Get() { return Instance.Get(); }

    static constexpr int TERMINAL_WIDTH = 19;
    static constexpr int TERMINAL_HEIGHT = 16;
    static constexpr int HEADER_LENGTH = 6;
    static constexpr int NULL_GROUPID = -1;

    MenuTerminal();

    std::array<std::string, 44> symbols;
    int symbolsLength;
    std::vector<UI_Button*> allHexHeaders;
    std::vector<UI_Button*> allSymbols;
    std::vector<UI_Button*> allWords;

    void Awake() override;
    // The menu comes back into view after a game: its groups may have been replaced.
    void OnEnable() override;
    void PlaceSymbols(int& _currentGroupID);
    void SetupWords(int& _currentGroupID);
    // After a game replaced the registry, registers the menu's groups again under the
    // IDs and texts they had, so hovering the menu still highlights its buttons.
    void RegisterAgain();

private:
    void PlaceHexHeaders(int& _currentGroupID);
    std::string RandomSymbol() const;
    bool Registered() const;
};
