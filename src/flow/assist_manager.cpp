/*
 * Keeps one assist switch in step across the stored preference, Guesses and the label, and
 * repaints the board's word marks whenever a guess is listed. MarkBoard reads the switch afresh at
 * each call.
 */
#include "flow/assist_manager.h"

#include <algorithm>

#include "core/game_events.h"
#include "core/group_manager.h"
#include "core/guesses.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "storage/save_load.h"

void AssistManager::Awake() {
    // A missing preference reads as 0, so the assist starts off.
    enabled_ = SaveLoad::GetIntPref(SaveLoad::ASSIST_KEY, 0) == 1;
    Guesses::SetAssistOn(enabled_);
    GameEvents::OnGuessListed([this](const rules::Guess&) { MarkBoard(); });
    UpdateText();
}

void AssistManager::ToggleAssist() {
    enabled_ = !enabled_;
    Guesses::SetAssistOn(enabled_);
    SaveLoad::SavePref(SaveLoad::ASSIST_KEY, enabled_ ? 1 : 0);
    UpdateText();
}

void AssistManager::UpdateText() {
    if (assistStateUI) assistStateUI->SetText(enabled_ ? ON_TEXT : OFF_TEXT);
}

void AssistManager::MarkBoard() {
    TerminalCreator* terminal = TerminalCreator::Instance.TryGet();
    if (!terminal) return;
    static const std::vector<rules::Guess> none;
    // With the assist off an empty list stands in, so the loop still runs and overwrites marks set
    // earlier.
    const std::vector<rules::Guess>& guesses = enabled_ ? Guesses::List() : none;
    const std::vector<std::string>& candidates = PasswordGenerator::possiblePasswords;
    for (UI_Button* cell : terminal->allCellButtons) {
        const std::string text = GroupManager::GetContents(cell->groupID);
        // Only a group whose whole text is a candidate password is judged; other cells get None.
        const bool word = std::find(candidates.begin(), candidates.end(), text) != candidates.end();
        cell->SetMark(word ? rules::MarkOf(text, guesses) : rules::WordMark::None);
    }
}

void AssistManager::ClearMarks() {
    if (TerminalCreator* terminal = TerminalCreator::Instance.TryGet())
        for (UI_Button* cell : terminal->allCellButtons) cell->SetMark(rules::WordMark::None);
}
