/*
 * Declares the banner as two elements, one switched on and off and one carrying the words; both
 * must be set before a result is shown.
 */
#pragma once

#include "engine/component.h"
#include "engine/instance_cache.h"

// The result banner of the game page.
class WinConditionUI : public plat::Component {
public:
    static inline plat::InstanceCache<WinConditionUI> Instance;
    static WinConditionUI& Get() { return Instance.Get(); }

    plat::Element* winConditionObj = nullptr;
    plat::Element* winCondition = nullptr;

    void ShowWin();
    void ShowLoss();
    void Hide();

private:
    void Show();
};
