#include "flow/guess_ui.h"
#include "engine/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/element.h"
#include "rules/daily.h"

std::vector<plat::Element*> GuessUI::Entries() const {
    std::vector<plat::Element*> entries;
    for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i)
        if (&guessContainer->Child(i) != guessTemplate) entries.push_back(&guessContainer->Child(i));
    return entries;
}

std::vector<plat::Element*> GuessUI::EndLines() const {
    std::vector<plat::Element*> lines;
    for (plat::Element* line : {bestGameText, perfectText, possibleNote})
        if (line && !line->Text().empty()) lines.push_back(line);
    return lines;
}

void GuessUI::ArrangeEntries() {
    const std::vector<plat::Element*> entries = Entries();
    const std::vector<plat::Element*> lines = EndLines();
    const std::size_t across = static_cast<std::size_t>(std::max(columns, 1));
    const float lineStep = lineHeight > 0 ? lineHeight : entryHeight;
    // The rows of entries that many lines take, each line at its own step.
    const auto rowsOf = [&](std::size_t n) {
        return static_cast<std::size_t>(std::ceil(static_cast<float>(n) * lineStep / entryHeight - 0.001f));
    };
    // Where rows are capped, the lines after a game take the oldest rows' place, as many as
    // the list holds while it keeps a row of entries.
    std::size_t entryRows = rows > 0 ? static_cast<std::size_t>(rows) : entries.size();
    std::size_t shownLines = lines.size();
    if (rows > 0 && linesBelowEntries) {
        const std::size_t keep = rows > 1 ? entryRows - 1 : entryRows;
        while (shownLines > 0 && rowsOf(shownLines) > keep) --shownLines;
        entryRows -= rowsOf(shownLines);
    }
    const std::size_t room = rows > 0 ? across * entryRows : entries.size();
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
    // The lines below the last row of entries, as the next rows would stand.
    const std::size_t shown = entries.size() - first;
    const auto used = static_cast<float>((shown + across - 1) / across);
    const plat::Rect list = guessContainer->LocalRect();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        lines[k]->SetActive(k < shownLines);
        if (!linesBelowEntries) continue;
        plat::Rect r = lines[k]->LocalRect();
        // The layout places the first line's column; the others follow it.
        r.x = lines.front()->LocalRect().x;
        r.w = lines.front()->LocalRect().w;
        const auto below = static_cast<float>(shownLines - std::min(k, shownLines));
        r.y = std::min(list.y + used * entryHeight + static_cast<float>(k) * lineStep, list.y + list.h - below * r.h);
        lines[k]->SetRect(r);
    }
    for (plat::Element* line : {bestGameText, perfectText, possibleNote})
        if (line && line->Text().empty()) line->SetActive(false);
}

void GuessUI::SetupGuessList() {
    for (plat::Element* e : Entries()) GetScene().Destroy(*e);
    ShowBestGame(0);
}

void GuessUI::AddToGuessList(const std::string& _guess, int _likeness) {
    plat::Element& entry = GetScene().Instantiate(*guessTemplate, *guessContainer);
    if (plat::Element* likeness = entry.FindChild("Likeness")) likeness->SetText(LIKENESS + std::to_string(_likeness));
    if (plat::Element* guess = entry.FindChild("Guess")) guess->SetText(_guess);
    entry.SetActive(true);
    ArrangeEntries();
}

void GuessUI::ShowBestGame(int _guesses) { ShowGameEnd(_guesses, 0, {}); }

void GuessUI::ShowGameEnd(int _sureWin, int _perfect, const std::vector<bool>& _possible) {
    const std::vector<plat::Element*> entries = Entries();
    bool marked = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool possible = _sureWin > 0 && i < _possible.size() && _possible[i];
        if (plat::Element* mark = entries[i]->FindChild("Possible")) mark->SetText(possible ? POSSIBLE_MARK : "");
        marked = marked || possible;
    }
    // A line without text is not shown; ArrangeEntries shows the others as the list has room.
    const auto put = [](plat::Element* line, bool shown, const std::string& text) {
        if (line) line->SetText(shown ? text : "");
    };
    put(bestGameText, _sureWin > 0, rules::daily::SureWinText(_sureWin));
    put(perfectText, _sureWin > 0 && _perfect > 0, rules::daily::PerfectPlayText(_perfect));
    put(possibleNote, _sureWin > 0 && marked, rules::daily::POSSIBLE_NOTE);
    ArrangeEntries();
}
