#pragma once

#include "engine/component.h"
#include "engine/instance_cache.h"

// The confirmation panel that clears the stored overall score.
class ResetManager : public plat::Component {
public:
    static inline plat::InstanceCache<ResetManager> Instance;
    static ResetManager& Get() { return Instance.Get(); }

    plat::Element* resetPanel = nullptr;

    void ShowPanel();
    void HidePanel();
    void Agree();
    void Decline();
};
