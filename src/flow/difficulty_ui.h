/*
 * Holds three element pointers that start null and must all be set before the difficulty is shown,
 * since the methods dereference them directly.
 */
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The difficulty name on the game page.
class DifficultyUI : public plat::Component {
public:
    static inline plat::InstanceCache<DifficultyUI> Instance;
    static DifficultyUI& Get() { return Instance.Get(); }

    plat::Element* difficultyHeader = nullptr;
    plat::Element* difficultyValue = nullptr;
    plat::Element* difficultyValueText = nullptr;

    void SetDifficultyUI(const std::string& _text);
    void HideDifficultyUI();
};
