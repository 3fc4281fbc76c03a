/*
 * Polls the preference store at each update and turns its state into the notice, the score's mark
 * and a timed retry. A lasting reason not to save and a file merely behind are told apart
 * throughout: only the second is retried. The retry time is shared with WakeTime, which keeps
 * updates coming while a retry is waiting.
 */
#include "flow/save_notice.h"

#include <limits>

#include "engine/element.h"
#include "flow/page_manager.h"
#include "sys/clock.h"
#include "sys/prefs.h"

std::string SaveNotice::Text() {
    const plat::PrefStore& store = plat::PrefStore::Current();
    // Comes first because no retry runs in this state, so the text must not promise one.
    if (!store.WhyNotSaved().empty()) return PREFIX + store.WhyNotSaved() + ".";
    if (store.Behind()) return PREFIX + store.SaveProblem() + RETRYING;
    return {};
}

std::string SaveNotice::ScoreMarkText() { return plat::PrefStore::Current().Behind() ? SCORE_MARK : std::string(); }

void SaveNotice::Awake() { Show(); }

void SaveNotice::Show() {
    if (const std::string text = Text(); GetElement().Text() != text) GetElement().SetText(text);
    if (scoreMark) {
        const std::string mark = ScoreMarkText();
        if (scoreMark->Text() != mark) scoreMark->SetText(mark);
        scoreMark->SetActive(!mark.empty());
    }
}

void SaveNotice::Update() {
    plat::PrefStore& store = plat::PrefStore::Current();
    // A save that failed is tried again at the next change, and here when none comes.
    const bool retrying = store.Behind() && store.WhyNotSaved().empty();
    // The first update that sees the failure only sets the timer. Seen at 20, the first retry
    // comes at 25, and the next at 30 if the store is still behind.
    if (!retrying)
        nextRetry_ = -1;
    else if (nextRetry_ < 0)
        nextRetry_ = plat::Clock::Time() + RETRY_SECONDS;
    else if (plat::Clock::Time() >= nextRetry_) {
        store.Retry();
        nextRetry_ = plat::Clock::Time() + RETRY_SECONDS;
    }
    Show();
    const PageManager* pages = PageManager::Instance.TryGet();
    const bool game = pages && pages->gamePanel && pages->gamePanel->IsShown();
    const plat::Rect& want = game ? gameRect : topRect;
    // The game page can open or close at any update, so the place is compared each time and set
    // only when it differs.
    if (!(GetElement().LocalRect() == want)) GetElement().SetRect(want);
}

double SaveNotice::WakeTime() const {
    const plat::PrefStore& store = plat::PrefStore::Current();
    if (!store.Behind() || !store.WhyNotSaved().empty()) return std::numeric_limits<double>::infinity();
    // With no timer set yet it asks to wake now, so that Update can start one.
    return nextRetry_ < 0 ? plat::Clock::Time() : nextRetry_;
}
