/*
 * Sets the text before activating header and value, so they appear with the new text; hiding keeps
 * it.
 */
#include "flow/difficulty_ui.h"

#include "engine/element.h"

void DifficultyUI::SetDifficultyUI(const std::string& _text) {
    difficultyValueText->SetText(_text);
    difficultyHeader->SetActive(true);
    difficultyValue->SetActive(true);
}

void DifficultyUI::HideDifficultyUI() {
    difficultyHeader->SetActive(false);
    difficultyValue->SetActive(false);
}
