#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The life icons: icon i is shown while the player holds more than i lives.
class LifeUI : public plat::Component {
public:
    static inline plat::InstanceCache<LifeUI> Instance;
    static LifeUI& Get() { return Instance.Get(); }

    std::vector<plat::Element*> lifeIcon;

    void UpdateLives();
};
