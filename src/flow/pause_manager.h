#pragma once

#include "engine/component.h"
#include "engine/instance_cache.h"

namespace plat {
class Button;
}

// The pause button of the game page and the actions of the pause overlay.
class PauseManager : public plat::Component {
public:
    static inline plat::InstanceCache<PauseManager> Instance;
    static PauseManager& Get() { return Instance.Get(); }

    plat::Button* pauseButton = nullptr;

    void EnablePauseButton();
    void DisablePauseButton();
    void OnPause();
    void OnResume();
    void OnExit();
};
