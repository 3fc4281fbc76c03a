/*
 * Shows the first icons up to the life count, hiding the rest.
 */
#include "flow/life_ui.h"

#include "core/lives_manager.h"
#include "engine/element.h"

void LifeUI::UpdateLives() {
    const int lives = LivesManager::GetLives();
    for (std::size_t i = 0; i < lifeIcon.size(); ++i) lifeIcon[i]->SetActive(static_cast<int>(i) < lives);
}
