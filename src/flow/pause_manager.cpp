#include "flow/pause_manager.h"

#include "engine/button.h"
#include "flow/daily_manager.h"
#include "flow/game_controller.h"
#include "flow/page_manager.h"

void PauseManager::EnablePauseButton() { pauseButton->interactable = true; }
void PauseManager::DisablePauseButton() { pauseButton->interactable = false; }
void PauseManager::OnPause() {
    DailyManager::Get().ResetExit();
    PageManager::Get().ShowPauseMenu();
}
void PauseManager::OnResume() { PageManager::Get().HidePauseMenu(); }
void PauseManager::OnExit() {
    // A daily game is lost only by a choice made twice: the first press asks.
    if (!DailyManager::Get().ConfirmExit()) return;
    // Leaving a daily game loses it; the record shows what that did.
    // A practice game left costs nothing and goes back to where it was picked.
    if (GameController::Get().LeaveGame() != GameKind::Free)
        PageManager::Get().ShowRecord();
    else
        PageManager::Get().ShowFreePlay();
}
