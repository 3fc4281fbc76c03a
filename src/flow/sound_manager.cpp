/*
 * Applies the stored sound choice at start, then flips, stores and shows it at each press.
 */
#include "flow/sound_manager.h"

#include "engine/element.h"
#include "storage/save_load.h"
#include "sys/sound.h"

void SoundManager::Awake() {
    const bool stored = SaveLoad::GetIntPref(SaveLoad::SOUND_KEY, 1) != 0;
    plat::Sound::SetEnabled(stored && !startMuted);
    UpdateText();
}

void SoundManager::ToggleSound() {
    // Flips what is heard, not what is stored: after a muted start the first press turns sound on.
    const bool on = !plat::Sound::Enabled();
    SaveLoad::SavePref(SaveLoad::SOUND_KEY, on ? 1 : 0);
    plat::Sound::SetEnabled(on);
    UpdateText();
}

void SoundManager::UpdateText() {
    if (soundStateUI) soundStateUI->SetText(plat::Sound::Enabled() ? ON_TEXT : OFF_TEXT);
}
