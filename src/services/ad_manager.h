#pragma once

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "services/clients/ads_client.h"

// Sets up the advertising client once both consent answers are stored.
class AdManager : public plat::Component {
public:
    static inline plat::InstanceCache<AdManager> Instance;
    static AdManager& Get() { return Instance.Get(); }

    bool isInitalised = false;

    void InitialiseAds();

private:
    void HandleInitCompleteAction(plat::InitializationStatus status);
};
