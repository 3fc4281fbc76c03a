#include "flow/back_navigation.h"

#include "engine/app_control.h"
#include "engine/button.h"
#include "engine/element.h"
#include "flow/page_manager.h"
#include "flow/pause_manager.h"
#include "services/neutral_age_manager.h"
#include "services/relevant_manager.h"
#include "storage/reset_manager.h"

bool BackNavigation::BackLeaves() {
    // A consent question stays until answered once; after that the stored answer stands. On a
    // first launch it is the root page.
    const RelevantManager& relevant = RelevantManager::Get();
    if (relevant.relevantAdsPanel->IsShown()) return !relevant.Answered();
    const NeutralAgeManager& age = NeutralAgeManager::Get();
    if (age.neutralAgePanel->IsShown()) return !age.Answered();
    if (ResetManager::Get().resetPanel->IsShown()) return false;
    const PageManager& pages = PageManager::Get();
    return !pages.gamePanel->IsShown() && pages.mainmenuPanel->IsShown();
}

bool BackNavigation::OnKey(plat::Key key) {
    if (key == plat::Key::Pause) return PauseKey();
    if (key != plat::Key::Escape && key != plat::Key::Back) return false;
    // A phone's back on its root page leaves the game running behind the launcher.
    if (BackLeaves()) {
        if (key == plat::Key::Back) plat::AppControl::MoveToBackground();
        return true;
    }
    RelevantManager& relevant = RelevantManager::Get();
    if (relevant.relevantAdsPanel->IsShown()) {
        relevant.HidePanel();
        return true;
    }
    NeutralAgeManager& age = NeutralAgeManager::Get();
    if (age.neutralAgePanel->IsShown()) {
        age.HidePanel();
        return true;
    }
    if (ResetManager::Get().resetPanel->IsShown()) {
        ResetManager::Get().Decline();
        return true;
    }
    PageManager& pages = PageManager::Get();
    if (pages.gamePanel->IsShown()) return PauseKey();
    // The record opens from free play and goes back there.
    if (pages.recordPanel && pages.recordPanel->IsShown())
        pages.ShowFreePlay();
    else
        pages.ShowMainMenu();
    return true;
}

bool BackNavigation::PauseKey() {
    PageManager& pages = PageManager::Get();
    // Outside a game the pause key is reported as unhandled.
    if (!pages.gamePanel->IsShown()) return false;
    PauseManager& pause = PauseManager::Get();
    if (pages.pausePanel->IsShown())
        pause.OnResume();
    else if (pause.pauseButton->interactable)
        pause.OnPause();
    // Also true when the pause button is not interactable: the game then stays unpaused, but the
    // key goes no further.
    return true;
}
