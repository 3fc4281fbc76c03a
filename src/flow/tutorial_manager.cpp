/*
 * Steps through the slides by index and sets three layered pictures for each; leaving at either
 * end opens the main menu. The index is kept apart from the drawing in use, so turning the screen
 * redraws the same slide.
 */
#include "flow/tutorial_manager.h"

#include "engine/element.h"
#include "flow/page_manager.h"

namespace {
std::string At(const std::vector<std::string>& slides, int index) {
    // An index past a list gives an empty name, so a layer with fewer pictures is left without
    // one.
    return index >= 0 && static_cast<std::size_t>(index) < slides.size() ? slides[static_cast<std::size_t>(index)]
                                                                         : std::string();
}
}  // namespace

void TutorialManager::SetupTutorial() {
    currentSlideIndex = 0;
    if (0 < slideLength)
        ManageUI(0);
    else
        PageManager::Get().ShowMainMenu();
}

void TutorialManager::NextTip() {
    ++currentSlideIndex;
    // With six slides the last index is 5; the step to 6 leaves the tutorial.
    if (currentSlideIndex < slideLength)
        ManageUI(currentSlideIndex);
    else
        PageManager::Get().ShowMainMenu();
}

void TutorialManager::PrevTip() {
    --currentSlideIndex;
    if (currentSlideIndex >= 0)
        ManageUI(currentSlideIndex);
    else
        PageManager::Get().ShowMainMenu();
}

void TutorialManager::SetUpright(bool on) {
    // An unchanged layout ends here, so pictures are not set again for nothing.
    if (on == upright_) return;
    upright_ = on;
    // Only a slide already set turns: pictures are named when the tutorial opens.
    if (forePanel && !forePanel->Image().empty()) ManageUI(currentSlideIndex);
}

void TutorialManager::ManageUI(int _index) {
    const Slides& shown = upright_ ? upright : sideways;
    forePanel->SetImage(At(shown.fore, _index));
    backPanel->SetImage(At(shown.back, _index));
    textPanel->SetImage(At(shown.text, _index));
}
