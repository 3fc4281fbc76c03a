/*
 * Shows one of seven pages at a time by switching panels on and off, and writes the score. A
 * page's Show method sets the title effect, refreshes what the page needs, then hands its panel to
 * ShowOnly. The pause overlay instead comes up over the current page.
 */
#include "flow/page_manager.h"

#include <string>

#include "core/game_scoring.h"
#include "core/game_sounds.h"
#include "engine/element.h"
#include "flow/daily_manager.h"
#include "flow/record_page.h"
#include "flow/title_effect.h"
#include "flow/tutorial_manager.h"
#include "services/play_games_manager.h"

void PageManager::SetScoreText(int value) { scoreValue->SetText("Score: " + std::to_string(value)); }

const char* PageManager::ShownPage() const {
    for (const Page& page : Pages())
        if (page.panel && page.panel->IsShown()) return page.name;
    return "none";
}

void PageManager::SetFreePlayMessage(const std::string& text) {
    if (!freePlayMessage) return;
    freePlayMessage->SetText(text);
    freePlayMessage->SetActive(!text.empty());
}

void PageManager::TitleOff() { TitleEffect::Get().isRunning = false; }

void PageManager::ShowOnly(plat::Element* page) {
    // The page first, so the one that comes up is active before the others go.
    page->SetActive(true);
    for (const Page& other : Pages())
        if (other.panel != page) other.panel->SetActive(false);
    // The overlay is not in Pages(), so the loop passes it by; without this it would stay up over
    // the next page.
    pausePanel->SetActive(false);
}

void PageManager::ShowMainMenu() {
    TitleEffect::Get().Restart();
    TitleEffect::Get().isRunning = true;
    ShowOnly(mainmenuPanel);
}

void PageManager::ShowFreePlay() {
    TitleOff();
    DailyManager::Get().Refresh();
    ShowOnly(freeplayPanel);
}

void PageManager::ShowSettings() {
    TitleOff();
    PlayGamesManager::Get().UpdateText();
    ShowOnly(settingsPanel);
}

void PageManager::ShowGame() {
    TitleOff();
    ShowOnly(gamePanel);
}

void PageManager::ShowTutorial() {
    TitleOff();
    TutorialManager::Get().SetupTutorial();
    ShowOnly(tutorialPanel);
}

void PageManager::ShowAbout() {
    TitleOff();
    ShowOnly(aboutPanel);
}

void PageManager::ShowRecord() {
    TitleOff();
    RecordPage::Get().Refresh();
    ShowOnly(recordPanel);
}

void PageManager::ShowPauseMenu() { pausePanel->SetActive(true); }
void PageManager::HidePauseMenu() { pausePanel->SetActive(false); }

// Counts up from the score before the game, a point a step: 100 and a game score of 3 show 101,
// 102, 103. A game score of 0 leaves the label alone.
plat::Sequence PageManager::ScoreIncreaseEffect() {
    // Both values are read afresh each step: a new game or a reset may change them.
    for (int x = 1; x <= GameScoring::currentGameScore; ++x) {
        SetScoreText(GameScoring::SaturatedSum(GameScoring::preOverallGameScore, x));
        plat::Sound::Play(GameSounds::COUNT, GameSounds::COUNT_INTERVAL);
        // The sequence is suspended between steps, so GameController::GameSetup can stop a count
        // still running.
        co_await plat::Wait(0.005f);
    }
}
