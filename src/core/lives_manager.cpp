#include "core/lives_manager.h"

#include <algorithm>

#include "flow/life_ui.h"

int LivesManager::GetLives() { return currentLives; }

void LivesManager::SetLives(int _lives) {
    currentLives = std::min(_lives, MAX_LIVES);
    LifeUI::Get().UpdateLives();
}

void LivesManager::ResetLives() {
    currentLives = STARTING_LIVES;
    LifeUI::Get().UpdateLives();
}

void LivesManager::AddLife() {
    currentLives = std::min(currentLives + 1, MAX_LIVES);
    LifeUI::Get().UpdateLives();
}

void LivesManager::DeductLife() {
    currentLives = currentLives - 1;
    LifeUI::Get().UpdateLives();
}

bool LivesManager::IsAlive() { return currentLives > 0; }
