#include "flow/guess_ui.h"

#include <algorithm>
#include <vector>

#include "engine/element.h"
#include "rules/daily.h"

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
    PlaceBestGame();
}

void GuessUI::SetupGuessList() {
    std::vector<plat::Element*> entries;
    for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i)
        if (&guessContainer->Child(i) != guessTemplate) entries.push_back(&guessContainer->Child(i));
    for (plat::Element* e : entries) GetScene().Destroy(*e);
    ShowBestGame(0);
}

void GuessUI::AddToGuessList(const std::string& _guess, int _likeness) {
    plat::Element& entry = GetScene().Instantiate(*guessTemplate, *guessContainer);
    if (plat::Element* likeness = entry.FindChild("Likeness")) likeness->SetText(LIKENESS + std::to_string(_likeness));
    if (plat::Element* guess = entry.FindChild("Guess")) guess->SetText(_guess);
    entry.SetActive(true);
    ArrangeEntries();
}

void GuessUI::ShowBestGame(int _guesses) {
    if (!bestGameText) return;
    bestGameText->SetActive(_guesses > 0);
    if (_guesses <= 0) return;
    bestGameText->SetText(BEST_GAME + daily::GuessesText(_guesses));
    PlaceBestGame();
}

void GuessUI::PlaceBestGame() {
    if (!bestGameText || !bestGameText->ActiveSelf()) return;
    // The line below the last row of entries, as the next row would stand.
    const std::size_t across = static_cast<std::size_t>(std::max(columns, 1));
    std::size_t shown = guessContainer->ChildCount() - 1;  // less the template
    if (rows > 0) shown = std::min(shown, across * static_cast<std::size_t>(rows));
    const auto used = static_cast<float>((shown + across - 1) / across);
    const plat::Rect list = guessContainer->LocalRect();
    plat::Rect r = bestGameText->LocalRect();
    r.y = std::min(list.y + used * entryHeight, list.y + list.h - r.h);
    bestGameText->SetRect(r);
}
