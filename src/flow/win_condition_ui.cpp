/*
 * Sets the banner's words before making it active, so a new result does not appear under the old
 * text.
 */
#include "flow/win_condition_ui.h"

#include "engine/element.h"

void WinConditionUI::ShowWin() {
    winCondition->SetText("TERMINAL ACCESSED");
    Show();
}

void WinConditionUI::ShowLoss() {
    winCondition->SetText("TERMINAL LOCKED");
    Show();
}

void WinConditionUI::Hide() { winConditionObj->SetActive(false); }
void WinConditionUI::Show() { winConditionObj->SetActive(true); }
