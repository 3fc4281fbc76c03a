/*
 * Agreeing clears the game score and then closes the panel; declining closes it and changes
 * nothing else.
 */
#include "storage/reset_manager.h"

#include "core/game_scoring.h"
#include "engine/element.h"

void ResetManager::ShowPanel() { resetPanel->SetActive(true); }
void ResetManager::HidePanel() { resetPanel->SetActive(false); }

void ResetManager::Agree() {
    GameScoring::ClearGameScore();
    HidePanel();
}

void ResetManager::Decline() { HidePanel(); }
