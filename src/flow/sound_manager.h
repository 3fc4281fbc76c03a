#pragma once

#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The sound entry of the settings page and the stored choice behind it.
class SoundManager : public plat::Component {
public:
    static inline plat::InstanceCache<SoundManager> Instance;
    static SoundManager& Get() { return Instance.Get(); }
    static inline const std::string ON_TEXT = "SOUND: ON";
    static inline const std::string OFF_TEXT = "SOUND: OFF";

    plat::Element* soundStateUI = nullptr;
    // Off for this session whatever is stored (--mute); a press still stores the new choice.
    bool startMuted = false;

    // Before the launch, so its first sounds already follow the stored choice.
    void Awake() override;
    void ToggleSound();
    void UpdateText();
};
