#include "flow/guess_ui.h"

#include <algorithm>
#include <vector>

#include "flow/assist_manager.h"
#include "flow/daily_manager.h"
#include "rules/daily.h"
#include "platform/element.h"

void GuessUI::SetupGuessList() {
    std::vector<plat::Element*> entries;
    for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i)
        if (&guessContainer->Child(i) != guessTemplate) entries.push_back(&guessContainer->Child(i));
    for (plat::Element* e : entries) GetScene().Destroy(*e);
    listedLikeness.clear();
    listedWords.clear();
    ShowBestGame(0);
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
    listedLikeness.push_back(_likeness);
    listedWords.push_back(_guess);
    if (DailyManager* daily = DailyManager::Instance.TryGet()) daily->GuessListed();
    if (AssistManager* assist = AssistManager::Instance.TryGet()) assist->MarkBoard();
}

void GuessUI::ShowBestGame(int _guesses) {
    if (!bestGameText) return;
    bestGameText->SetActive(_guesses > 0);
    if (_guesses <= 0) return;
    bestGameText->SetText(BEST_GAME + daily::GuessesText(_guesses));
    // The line below the last entry, as the next entry would stand.
    const plat::Rect list = guessContainer->LocalRect();
    plat::Rect r = bestGameText->LocalRect();
    r.y = std::min(list.y + static_cast<float>(listedLikeness.size()) * entryHeight, list.y + list.h - r.h);
    bestGameText->SetRect(r);
}
