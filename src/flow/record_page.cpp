/*
 * Turns the stored player record into texts, bar widths and button states. Refresh sets the whole
 * page, while Arrange repeats only the columns and the place of the note, for when the layout has
 * changed. The day picker is one number, pastBack_: the arrows step it freely and Refresh brings
 * it back into range before anything reads it for display. Sharing writes its outcome into the
 * same note that Refresh fills.
 */
#include "flow/record_page.h"

#include <algorithm>

#include "engine/element.h"
#include "flow/daily_manager.h"
#include "sys/clipboard.h"

void RecordPage::Fill(Column& column, const ModeRecord& mode, const std::vector<int>& extra) {
    std::vector<std::string> texts{std::to_string(mode.Played()), std::to_string(mode.Won()),
                                   std::to_string(mode.WinRate()) + "%"};
    for (int e : extra) texts.push_back(std::to_string(e));
    // Stops at the shorter list: free play brings three texts, the daily column five with its two
    // streaks.
    for (std::size_t i = 0; i < column.values.size() && i < texts.size(); ++i) column.values[i]->SetText(texts[i]);

    // With no games counted this is 0, but then no n is above 0 and the division below is not
    // reached.
    const int most = *std::max_element(mode.guesses.begin(), mode.guesses.end());
    for (std::size_t i = 0; i < mode.guesses.size(); ++i) {
        const int n = mode.guesses[i];
        if (plat::Element* bar = column.bars[i]) {
            plat::Rect r = bar->LocalRect();
            // With a width of 400 and a highest count of 8, a count of 2 draws 100. A count of 1
            // against 100 would draw 4 and is raised to EMPTY_BAR, so a counted game is not
            // narrower than an empty bucket.
            r.w = n > 0 ? std::max(EMPTY_BAR, barWidth * static_cast<float>(n) / static_cast<float>(most)) : EMPTY_BAR;
            bar->SetRect(r);
        }
        if (plat::Element* count = column.counts[i]) count->SetText(std::to_string(n));
    }
}

void RecordPage::FillColumns() {
    const DailyManager& manager = DailyManager::Get();
    const PlayerRecord& record = manager.Record();
    Fill(freeColumn, record.freePlay, {});
    Fill(dailyColumn, record.dailyPlay,
         {rules::daily::CurrentStreak(record.streak, manager.Today()), record.streak.best});
}

void RecordPage::PlaceNote() {
    // Reads the button's active state, so Refresh must set that state before it calls this.
    const bool canShare = shareButton && shareButton->ActiveSelf();
    if (!shareNote) return;
    shareNote->SetRect(canShare ? noteBeside : noteAlone);
    shareNote->SetAlign(canShare ? plat::TextAlign::Left : plat::TextAlign::Centre);
}

void RecordPage::Refresh() {
    FillColumns();
    const DailyManager& manager = DailyManager::Get();
    const PlayerRecord& record = manager.Record();
    // An arrow may have stepped one past either end: 0 becomes 1 again here.
    pastBack_ = std::clamp(pastBack_, 1, DailyManager::PRACTICE_DAYS);
    if (pastDate) pastDate->SetText(rules::daily::FormatDay(manager.Today() - pastBack_));
    // An end of the range has no arrow past it: a day not reached yet cannot be picked.
    if (pastPrev) pastPrev->SetActive(pastBack_ < DailyManager::PRACTICE_DAYS);
    if (pastNext) pastNext->SetActive(pastBack_ > 1);
    // While the daily is still in play both lines below stay empty, so the best possible game is
    // not given away.
    const bool dayDone = manager.PlayedToday() && !record.DailyInPlay();
    if (dailyBest)
        dailyBest->SetText(dayDone && record.dailyBest > 0 ? rules::daily::SureWinText(record.dailyBest) : "");
    if (dailyAssist) dailyAssist->SetText(dayDone && record.dailyAssisted ? WITH_ASSIST : "");
    const bool canShare = !manager.ShareText().empty();
    if (shareButton) shareButton->SetActive(canShare);
    // Where no daily can be played here (a second window), the note says why, not to play it.
    const std::string closed = manager.ClosedReason();
    if (shareNote) shareNote->SetText(canShare ? "" : closed.empty() ? NOTHING_TO_SHARE : closed);
    PlaceNote();
}

void RecordPage::Arrange() {
    FillColumns();
    PlaceNote();
}

std::string RecordPage::ShareNote(plat::Clipboard::Shared outcome) {
    switch (outcome) {
        case plat::Clipboard::Shared::Copied:
            return COPIED;
        case plat::Clipboard::Shared::SheetShared:
            return SHARED;
        case plat::Clipboard::Shared::SheetClosed:
        case plat::Clipboard::Shared::SheetOpened:
            return "";
        case plat::Clipboard::Shared::Refused:
            break;
    }
    // Reached by Refused, which breaks out of the switch.
    return REFUSED;
}

void RecordPage::Share() {
    const std::string text = DailyManager::Get().ShareText();
    if (text.empty()) return;
    // Clears the last outcome, so it is not taken for the answer to this press.
    if (shareNote) shareNote->SetText("");
    // The note says what really happened; a browser's answer may come a few frames later.
    plat::Clipboard::Share(text, [note = shareNote](plat::Clipboard::Shared outcome) {
        // The callback holds its own copy of the element pointer and uses nothing else of the
        // page.
        if (note) note->SetText(ShareNote(outcome));
    });
}

void RecordPage::OlderDay() {
    ++pastBack_;
    Refresh();
}

void RecordPage::NewerDay() {
    --pastBack_;
    Refresh();
}

void RecordPage::PlayPastDay() {
    DailyManager& manager = DailyManager::Get();
    manager.PlayPractice(manager.Today() - pastBack_);
}
