#pragma once

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "sys/fresh_start.h"

// The age-group panel and its stored answer.
class NeutralAgeManager : public plat::Component {
public:
    static inline plat::InstanceCache<NeutralAgeManager> Instance;
    static NeutralAgeManager& Get() { return Instance.Get(); }

    plat::Element* neutralAgePanel = nullptr;
    static inline int ageGroup = -1;
    static inline const bool freshStart_ = plat::FreshStart::Register([] { ageGroup = -1; });

    int TryGrabAgeGroup();
    void ShowPanel();
    void HidePanel();
    // Whether an age group is stored: reopened from the settings, the panel may be left without one.
    bool Answered() const;
    void Selected3() { SubmitAgeGroup(3); }
    void Selected7() { SubmitAgeGroup(7); }
    void Selected12() { SubmitAgeGroup(12); }
    void Selected16() { SubmitAgeGroup(16); }

private:
    void SubmitAgeGroup(int _group);
};
