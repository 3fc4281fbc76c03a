#include "flow/pause_manager.h"

#include "flow/daily_manager.h"
#include "flow/page_manager.h"
#include "platform/button.h"

void PauseManager::EnablePauseButton() { pauseButton->interactable = true; }
void PauseManager::DisablePauseButton() { pauseButton->interactable = false; }
void PauseManager::OnPause() { PageManager::Get().ShowPauseMenu(); }
void PauseManager::OnResume() { PageManager::Get().HidePauseMenu(); }
void PauseManager::OnExit() {
    // Leaving a daily game loses it; the record shows what that did.
    if (DailyManager::Get().Abandon()) PageManager::Get().ShowRecord();
    else PageManager::Get().ShowFreePlay();
}
