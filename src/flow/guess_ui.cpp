#include "flow/guess_ui.h"

#include <algorithm>
#include <vector>

#include "flow/daily_manager.h"
#include "platform/element.h"

void GuessUI::ArrangeEntries() {
    std::vector<plat::Element*> entries;
    for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i)
        if (&guessContainer->Child(i) != guessTemplate) entries.push_back(&guessContainer->Child(i));
    const std::size_t across = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t room = rows > 0 ? across * static_cast<std::size_t>(rows) : entries.size();
    const std::size_t first = entries.size() > room ? entries.size() - room : 0;
    // The container arranges its entries: each below (or beside) the one before.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->SetActive(i >= first);
        const std::size_t k = i >= first ? i - first : 0;
        plat::Rect r = guessTemplate->LocalRect();
        r.x += static_cast<float>(k % across) * columnWidth;
        r.y += static_cast<float>(k / across) * entryHeight;
        entries[i]->SetRect(r);
        // Its parts as the template has them now, which the layout may have changed since.
        for (std::size_t c = 0; c < entries[i]->ChildCount() && c < guessTemplate->ChildCount(); ++c) {
            entries[i]->Child(c).SetRect(guessTemplate->Child(c).LocalRect());
            entries[i]->Child(c).SetFontSize(guessTemplate->Child(c).FontSize());
        }
    }
}

void GuessUI::SetupGuessList() {
    std::vector<plat::Element*> entries;
    for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i)
        if (&guessContainer->Child(i) != guessTemplate) entries.push_back(&guessContainer->Child(i));
    for (plat::Element* e : entries) GetScene().Destroy(*e);
    listedLikeness.clear();
}

void GuessUI::AddToGuessList(const std::string& _guess, int _likeness) {
    plat::Element& entry = GetScene().Instantiate(*guessTemplate, *guessContainer);
    if (plat::Element* likeness = entry.FindChild("Likeness"))
        likeness->SetText(LIKENESS + std::to_string(_likeness));
    if (plat::Element* guess = entry.FindChild("Guess")) guess->SetText(_guess);
    entry.SetActive(true);
    ArrangeEntries();
    listedLikeness.push_back(_likeness);
    if (DailyManager* daily = DailyManager::Instance.TryGet()) daily->GuessListed();
}
