#include "flow/tutorial_manager.h"

#include "engine/element.h"
#include "flow/page_manager.h"

namespace {
std::string At(const std::vector<std::string>& slides, int index) {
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

void TutorialManager::ManageUI(int _index) {
    forePanel->SetImage(At(foreSlides, _index));
    backPanel->SetImage(At(backSlides, _index));
    textPanel->SetImage(At(textSlides, _index));
}
