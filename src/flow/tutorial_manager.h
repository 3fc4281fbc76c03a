#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The six-slide tutorial: three layered images per slide.
class TutorialManager : public plat::Component {
public:
    static inline plat::InstanceCache<TutorialManager> Instance;
    static TutorialManager& Get() { return Instance.Get(); }

    std::vector<std::string> foreSlides;
    std::vector<std::string> backSlides;
    std::vector<std::string> textSlides;
    plat::Element* forePanel = nullptr;
    plat::Element* backPanel = nullptr;
    plat::Element* textPanel = nullptr;
    int currentSlideIndex = 0;
    int slideLength = 6;

    void SetupTutorial();
    void NextTip();
    void PrevTip();

private:
    void ManageUI(int _index);
};
