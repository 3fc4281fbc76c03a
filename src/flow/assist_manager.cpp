#include "flow/assist_manager.h"

#include <algorithm>

#include "core/group_manager.h"
#include "core/guesses.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "flow/guess_ui.h"
#include "flow/prompt_line.h"
#include "storage/save_load.h"
#include "sys/log.h"

std::vector<rules::Guess> GameGuesses() {
    std::vector<rules::Guess> guesses;
    for (const Guesses::Entry& guess : Guesses::List()) guesses.push_back({guess.word, guess.likeness});
    return guesses;
}

void AssistManager::Awake() {
    enabled_ = SaveLoad::GetIntPref(SaveLoad::ASSIST_KEY, 0) == 1;
    UpdateText();
}

void AssistManager::ToggleAssist() {
    enabled_ = !enabled_;
    SaveLoad::SavePref(SaveLoad::ASSIST_KEY, enabled_ ? 1 : 0);
    UpdateText();
}

void AssistManager::UpdateText() {
    if (assistStateUI) assistStateUI->SetText(enabled_ ? ON_TEXT : OFF_TEXT);
}

bool AssistManager::IgnoresRepeat(const std::string& _guess) {
    if (!enabled_ || !rules::AlreadyGuessed(_guess, GameGuesses())) return false;
    plat::Log::Write("Already guessed: " + _guess);
    if (PromptLine* prompt = PromptLine::Instance.TryGet()) prompt->Say(PromptLine::ALREADY_GUESSED);
    return true;
}

void AssistManager::MarkBoard() {
    TerminalCreator* terminal = TerminalCreator::Instance.TryGet();
    if (!terminal) return;
    const std::vector<rules::Guess> guesses = enabled_ ? GameGuesses() : std::vector<rules::Guess>{};
    const std::vector<std::string>& candidates = PasswordGenerator::possiblePasswords;
    for (UI_Button* cell : terminal->allCellButtons) {
        const std::string text = GroupManager::GetContents(cell->groupID);
        const bool word = std::find(candidates.begin(), candidates.end(), text) != candidates.end();
        cell->SetMark(word ? rules::MarkOf(text, guesses) : rules::WordMark::None);
    }
}

void AssistManager::ClearMarks() {
    if (TerminalCreator* terminal = TerminalCreator::Instance.TryGet())
        for (UI_Button* cell : terminal->allCellButtons) cell->SetMark(rules::WordMark::None);
}
