#include "flow/pause_manager.h"

#include "flow/page_manager.h"
#include "platform/button.h"

void PauseManager::EnablePauseButton() { pauseButton->interactable = true; }
void PauseManager::DisablePauseButton() { pauseButton->interactable = false; }
void PauseManager::OnPause() { PageManager::Get().ShowPauseMenu(); }
void PauseManager::OnResume() { PageManager::Get().HidePauseMenu(); }
void PauseManager::OnExit() { PageManager::Get().ShowFreePlay(); }
