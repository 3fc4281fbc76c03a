/*
 * Changes the lives count through the shared rules or the starting constant and then has the life
 * display update, so count and display stay in step. Ending the game at zero lives is left to the
 * caller.
 */
#include "core/lives_manager.h"

#include "flow/life_ui.h"
#include "rules/rules.h"

int LivesManager::GetLives() { return currentLives; }

void LivesManager::SetLives(int _lives) {
    currentLives = rules::CappedLives(_lives);
    LifeUI::Get().UpdateLives();
}

void LivesManager::ResetLives() {
    currentLives = STARTING_LIVES;
    LifeUI::Get().UpdateLives();
}

void LivesManager::AddLife() {
    currentLives = rules::LivesAfterExtraLife(currentLives);
    LifeUI::Get().UpdateLives();
}

void LivesManager::DeductLife() {
    currentLives = rules::LivesAfterWrongGuess(currentLives);
    LifeUI::Get().UpdateLives();
}

bool LivesManager::IsAlive() { return rules::IsAlive(currentLives); }
