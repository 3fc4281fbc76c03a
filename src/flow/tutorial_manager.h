#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The six-slide tutorial: three layered images per slide, drawn for a wide screen and, with
// the same words stacked in a larger font, for an upright one.
class TutorialManager : public plat::Component {
public:
    static inline plat::InstanceCache<TutorialManager> Instance;
    static TutorialManager& Get() { return Instance.Get(); }

    // One drawing of the slides: each layer's picture by slide.
    struct Slides {
        std::vector<std::string> fore;
        std::vector<std::string> back;
        std::vector<std::string> text;
    };

    Slides sideways;
    Slides upright;
    plat::Element* forePanel = nullptr;
    plat::Element* backPanel = nullptr;
    plat::Element* textPanel = nullptr;
    int currentSlideIndex = 0;
    // Set apart from the lists: it alone decides where NextTip ends.
    int slideLength = 6;

    void SetupTutorial();
    void NextTip();
    void PrevTip();
    // Which drawing the layout shows; a slide on screen turns with it.
    void SetUpright(bool on);
    bool Upright() const { return upright_; }

private:
    void ManageUI(int _index);
    bool upright_ = false;
};
