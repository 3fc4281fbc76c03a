#include "flow/page_manager.h"

#include <string>

#include "core/game_scoring.h"
#include "flow/title_effect.h"
#include "flow/tutorial_manager.h"
#include "platform/element.h"
#include "services/play_games_manager.h"

void PageManager::SetScoreText(int value) { scoreValue->SetText("Score: " + std::to_string(value)); }

void PageManager::TitleOff() { TitleEffect::Get().isRunning = false; }

void PageManager::ShowMainMenu() {
    mainmenuPanel->SetActive(true);
    TitleEffect::Get().Restart();
    TitleEffect::Get().isRunning = true;
    settingsPanel->SetActive(false);
    freeplayPanel->SetActive(false);
    gamePanel->SetActive(false);
    tutorialPanel->SetActive(false);
    aboutPanel->SetActive(false);
    pausePanel->SetActive(false);
}

void PageManager::ShowFreePlay() {
    TitleOff();
    freeplayPanel->SetActive(true);
    settingsPanel->SetActive(false);
    mainmenuPanel->SetActive(false);
    gamePanel->SetActive(false);
    tutorialPanel->SetActive(false);
    aboutPanel->SetActive(false);
    pausePanel->SetActive(false);
}

void PageManager::ShowSettings() {
    TitleOff();
    PlayGamesManager::Get().UpdateText();
    settingsPanel->SetActive(true);
    freeplayPanel->SetActive(false);
    mainmenuPanel->SetActive(false);
    gamePanel->SetActive(false);
    tutorialPanel->SetActive(false);
    aboutPanel->SetActive(false);
    pausePanel->SetActive(false);
}

void PageManager::ShowGame() {
    TitleOff();
    gamePanel->SetActive(true);
    settingsPanel->SetActive(false);
    mainmenuPanel->SetActive(false);
    freeplayPanel->SetActive(false);
    tutorialPanel->SetActive(false);
    aboutPanel->SetActive(false);
    pausePanel->SetActive(false);
}

void PageManager::ShowTutorial() {
    TitleOff();
    TutorialManager::Get().SetupTutorial();
    tutorialPanel->SetActive(true);
    settingsPanel->SetActive(false);
    mainmenuPanel->SetActive(false);
    freeplayPanel->SetActive(false);
    gamePanel->SetActive(false);
    aboutPanel->SetActive(false);
    pausePanel->SetActive(false);
}

void PageManager::ShowAbout() {
    TitleOff();
    aboutPanel->SetActive(true);
    settingsPanel->SetActive(false);
    mainmenuPanel->SetActive(false);
    freeplayPanel->SetActive(false);
    gamePanel->SetActive(false);
    tutorialPanel->SetActive(false);
    pausePanel->SetActive(false);
}

void PageManager::ShowPauseMenu() { pausePanel->SetActive(true); }
void PageManager::HidePauseMenu() { pausePanel->SetActive(false); }

plat::Sequence PageManager::ScoreIncreaseEffect() {
    // Both values are read afresh each step: a new game or a reset may change them.
    for (int x = 1; x <= GameScoring::currentGameScore; ++x) {
        SetScoreText(GameScoring::preOverallGameScore + x);
        co_await plat::Wait(0.005f);
    }
}
