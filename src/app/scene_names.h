#pragma once

// The parts of the scene that the description builds in loops, named once here for it and
// for the layout tables that place them.
#include <array>
#include <string>

#include "core/terminal_creator.h"
#include "flow/menu_terminal.h"

namespace scene_names {

// Pages and panels, each filling the screen.
inline const std::array<const char*, 11> PAGES{"mainmenuPanel", "freeplayPanel",   "settingsPanel",   "gamePanel",
                                               "pausePanel",    "tutorialPanel",   "aboutPanel",      "recordPanel",
                                               "resetPanel",    "neutralAgePanel", "relevantAdsPanel"};
// The backdrops of the overlay and the panels, filling them.
inline const std::array<const char*, 4> BACKDROPS{"pauseBackground", "resetBackground", "ageBackground",
                                                  "relevantBackground"};

// The menu terminal's words: the row each stands on, its name and text. Each starts after the
// row's address and a space; symbols fill the rest of every row.
struct MenuWord {
    int row;
    const char* name;
    const char* text;
};
inline constexpr std::array<MenuWord, 4> MENU_WORDS{{
    {3, "howToPlay", "HOW TO PLAY"},
    {6, "freePlay", "FREE PLAY"},
    {9, "settings", "SETTINGS"},
    {12, "about", "ABOUT"},
}};
inline constexpr int MENU_COLUMNS = MenuTerminal::TERMINAL_WIDTH;
inline constexpr int MENU_ROWS = MenuTerminal::TERMINAL_HEIGHT;
inline constexpr int MENU_HEADER = MenuTerminal::HEADER_LENGTH;

// Every cell of the menu terminal with its row, first column and width in columns, in the
// order the description builds them: each row's header, its words, its symbols.
template <class F>
void ForEachMenuCell(F&& f) {
    int symbol = 0;
    for (int r = 0; r < MENU_ROWS; ++r) {
        f("menuHeader" + std::to_string(r), r, 0, MENU_HEADER);
        int column = MENU_HEADER + 1;
        for (const MenuWord& w : MENU_WORDS) {
            if (w.row != r) continue;
            const int length = static_cast<int>(std::string(w.text).size());
            f(std::string(w.name), r, column, length);
            column += length;
        }
        for (; column < MENU_COLUMNS; ++column) f("menuSymbol" + std::to_string(symbol++), r, column, 1);
    }
}

inline constexpr int BOARD_COLUMNS = TerminalCreator::TERMINAL_WIDTH;
inline constexpr int BOARD_ROWS = TerminalCreator::TERMINAL_HEIGHT;
inline constexpr int BOARD_HEADER = TerminalCreator::HEADER_LENGTH;  // the address; a space follows
inline std::string BoardCell(int i) { return "cell" + std::to_string(i); }

inline constexpr int LIVES = 4;
inline std::string Life(int i) { return "life" + std::to_string(i); }

// The settings page's rows, top to bottom; with a game service the handle's entry follows them.
inline constexpr const char* SETTINGS_HANDLE = "settingsHandle";
inline const std::array<const char*, 7> SETTINGS_ROWS{
    "settingsCycle",          "settingsSound",           "settingsAssist",    "settingsResetStats",
    "settingsPrivacyOptions", "settingsAgeVerification", "settingsLoginState"};

// The record's two columns: the name each figure's labels start with and their rows.
struct RecordRow {
    const char* suffix;
    const char* text;
};
inline const std::array<RecordRow, 3> RECORD_FREE_ROWS{{{"Played", "PLAYED"}, {"Won", "WON"}, {"Rate", "WIN RATE"}}};
inline const std::array<RecordRow, 5> RECORD_DAILY_ROWS{
    {{"Played", "PLAYED"}, {"Won", "WON"}, {"Rate", "WIN RATE"}, {"Streak", "STREAK"}, {"BestStreak", "BEST STREAK"}}};
inline constexpr int RECORD_BUCKETS = 5;

// The age panel's buttons, youngest first: the block and its label.
inline const std::array<std::pair<const char*, const char*>, 4> AGE_BUTTONS{
    {{"age3Back", "age3Text"}, {"age7Back", "age7Text"}, {"age12Back", "age12Text"}, {"age16Back", "age16Text"}}};

}  // namespace scene_names
