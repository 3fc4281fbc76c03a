#include "flow/guess_ui.h"

#include <vector>

#include "platform/element.h"

void GuessUI::SetupGuessList() {
    std::vector<plat::Element*> entries;
    for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i)
        if (&guessContainer->Child(i) != guessTemplate) entries.push_back(&guessContainer->Child(i));
    for (plat::Element* e : entries) GetScene().Destroy(*e);
}

void GuessUI::AddToGuessList(const std::string& _guess, int _likeness) {
    const auto index = static_cast<float>(guessContainer->ChildCount() - 1);
    plat::Element& entry = GetScene().Instantiate(*guessTemplate, *guessContainer);
    // The container arranges its entries: each below the one before.
    plat::Rect r = guessTemplate->LocalRect();
    r.y += index * entryHeight;
    entry.SetRect(r);
    if (plat::Element* likeness = entry.FindChild("Likeness"))
        likeness->SetText(LIKENESS + std::to_string(_likeness));
    if (plat::Element* guess = entry.FindChild("Guess")) guess->SetText(_guess);
    entry.SetActive(true);
}
