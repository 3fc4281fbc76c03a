/*
 * Asks for the player's age group through a panel and keeps the answer in the saved preferences,
 * where -1 counts as no answer.
 */
#include "services/neutral_age_manager.h"

#include "engine/element.h"
#include "storage/save_load.h"

int NeutralAgeManager::TryGrabAgeGroup() {
    if (SaveLoad::HasKey(SaveLoad::AD_AGE_KEY)) {
        ageGroup = SaveLoad::GetIntPref(SaveLoad::AD_AGE_KEY, -1);
        if (ageGroup != -1) return ageGroup;
    }
    neutralAgePanel->SetActive(true);
    return -1;
}

void NeutralAgeManager::ShowPanel() { neutralAgePanel->SetActive(true); }
void NeutralAgeManager::HidePanel() { neutralAgePanel->SetActive(false); }

bool NeutralAgeManager::Answered() const {
    return SaveLoad::HasKey(SaveLoad::AD_AGE_KEY) && SaveLoad::GetIntPref(SaveLoad::AD_AGE_KEY, -1) != -1;
}

// Writes only the stored value; ageGroup picks it up at the next TryGrabAgeGroup.
void NeutralAgeManager::SubmitAgeGroup(int _group) {
    SaveLoad::SavePref(SaveLoad::AD_AGE_KEY, _group);
    HidePanel();
}
