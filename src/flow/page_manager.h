#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"

// Switches between the pages and the pause overlay, and shows the overall score.
class PageManager : public plat::Component {
public:
    static inline plat::InstanceCache<PageManager> Instance;
    static PageManager& Get() { return Instance.Get(); }

    plat::Element* mainmenuPanel = nullptr;
    plat::Element* freeplayPanel = nullptr;
    plat::Element* settingsPanel = nullptr;
    plat::Element* gamePanel = nullptr;
    plat::Element* pausePanel = nullptr;
    plat::Element* tutorialPanel = nullptr;
    plat::Element* aboutPanel = nullptr;
    plat::Element* recordPanel = nullptr;
    plat::Element* scoreValue = nullptr;
    // Why the last game could not be dealt; hidden while there is nothing to say.
    plat::Element* freePlayMessage = nullptr;

    struct Page {
        plat::Element* panel;
        const char* name;  // as the state dump names it
    };
    // The seven pages, the one list of them; when two were shown the first would count.
    std::array<Page, 7> Pages() const {
        return {{{gamePanel, "game"},
                 {mainmenuPanel, "mainmenu"},
                 {freeplayPanel, "freeplay"},
                 {settingsPanel, "settings"},
                 {tutorialPanel, "tutorial"},
                 {aboutPanel, "about"},
                 {recordPanel, "record"}}};
    }
    // The name of the page shown, "none" when there is none.
    const char* ShownPage() const;

    void SetScoreText(int value);
    // An empty text hides the message.
    void SetFreePlayMessage(const std::string& text);
    void ShowMainMenu();
    void ShowFreePlay();
    void ShowSettings();
    void ShowGame();
    void ShowTutorial();
    void ShowAbout();
    void ShowRecord();
    void ShowPauseMenu();
    void HidePauseMenu();
    plat::Sequence ScoreIncreaseEffect();

private:
    void TitleOff();
    // Shows one page and hides the others and the pause overlay.
    void ShowOnly(plat::Element* page);
};
