/*
 * Shows one of two texts in the consent panel and stores the player's choice as 1 for agreed or 0
 * for declined. isBasic must match the text on display, since the toggle relies on it to pick the
 * next one.
 */
#include "services/relevant_manager.h"

#include "engine/element.h"
#include "storage/save_load.h"

void RelevantManager::SetupRelevance() {
    infoText->SetText(basicInfo);
    moreInfoButtonText->SetText(moreText);
    isBasic = true;
}

void RelevantManager::ToggleMoreInfo() {
    if (isBasic) {
        infoText->SetText(moreInfo);
        moreInfoButtonText->SetText(backText);
        isBasic = false;
    } else {
        infoText->SetText(basicInfo);
        moreInfoButtonText->SetText(moreText);
        isBasic = true;
    }
}

void RelevantManager::ShowPanel() {
    // Returns to the basic text if the panel was hidden while the longer one showed.
    if (!isBasic) ToggleMoreInfo();
    relevantAdsPanel->SetActive(true);
}

void RelevantManager::HidePanel() { relevantAdsPanel->SetActive(false); }

int RelevantManager::TryGrabRelevantValue() {
    if (SaveLoad::HasKey(SaveLoad::SHOW_RELEVANT_KEY)) {
        // HasKey comes first because GetIntPref stores its default for a missing key, which would
        // write -1 where no answer was given.
        showRelevantAds = SaveLoad::GetIntPref(SaveLoad::SHOW_RELEVANT_KEY, -1);
        if (showRelevantAds == 0 || showRelevantAds == 1) return showRelevantAds;
    }
    // A stored number other than 0 or 1 also ends up here, and the question is asked again.
    if (!isBasic) ToggleMoreInfo();
    relevantAdsPanel->SetActive(true);
    return -1;
}

bool RelevantManager::Answered() const {
    if (!SaveLoad::HasKey(SaveLoad::SHOW_RELEVANT_KEY)) return false;
    const int stored = SaveLoad::GetIntPref(SaveLoad::SHOW_RELEVANT_KEY, -1);
    return stored == 0 || stored == 1;
}

void RelevantManager::Agree() {
    showRelevantAds = 1;
    SaveLoad::SavePref(SaveLoad::SHOW_RELEVANT_KEY, 1);
    HidePanel();
}

void RelevantManager::Decline() {
    showRelevantAds = 0;
    SaveLoad::SavePref(SaveLoad::SHOW_RELEVANT_KEY, 0);
    HidePanel();
}
