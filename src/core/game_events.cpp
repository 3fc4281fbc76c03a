/*
 * Keeps a list of listeners for each event in one shared static state and calls them in the order
 * they registered. The two end events go through a queue while a Tap is alive, and the outermost
 * Tap's destructor empties it; the other events reach their listeners before the firing call
 * returns.
 */
#include "core/game_events.h"

#include <utility>

namespace {
template <class List, class... Args>
void Fire(const List& listeners, const Args&... args) {
    // A copy: a listener may register another while the list is walked.
    const List copy = listeners;
    // A listener added during this walk is not in the copy, so it first hears the next event.
    for (const auto& listener : copy) listener(args...);
}
}  // namespace

void GameEvents::OnGameSetUp(std::function<void(GameKind)> listener) {
    state.value.setUp.push_back(std::move(listener));
}
void GameEvents::OnGuessListed(std::function<void(const rules::Guess&)> listener) {
    state.value.guessListed.push_back(std::move(listener));
}
void GameEvents::OnRepeatIgnored(std::function<void(const std::string&)> listener) {
    state.value.repeatIgnored.push_back(std::move(listener));
}
void GameEvents::OnBonusFired(std::function<void(Bonus)> listener) {
    state.value.bonusFired.push_back(std::move(listener));
}
void GameEvents::OnBonusUsed(std::function<void(int group, int dud)> listener) {
    state.value.bonusUsed.push_back(std::move(listener));
}
void GameEvents::OnGameEnded(std::function<void(const Ended&)> listener) {
    state.value.ended.push_back(std::move(listener));
}

void GameEvents::OnEndShown(std::function<void()> listener) { state.value.endShown.push_back(std::move(listener)); }

void GameEvents::OnMoveMade(std::function<void(const std::string& guess, int bonus)> listener) {
    state.value.moveMade.push_back(std::move(listener));
}

void GameEvents::GameSetUp(GameKind kind) { Fire(state.value.setUp, kind); }
void GameEvents::GuessListed(const rules::Guess& guess) { Fire(state.value.guessListed, guess); }
void GameEvents::RepeatIgnored(const std::string& word) { Fire(state.value.repeatIgnored, word); }
void GameEvents::BonusFired(Bonus bonus) { Fire(state.value.bonusFired, bonus); }
void GameEvents::MoveMade(const std::string& guess, int bonus) { Fire(state.value.moveMade, guess, bonus); }
void GameEvents::BonusUsed(int group, int dud) { Fire(state.value.bonusUsed, group, dud); }

void GameEvents::GameEnded(const Ended& ended) {
    // The queued function holds its own copy of `ended`, since the caller's object may be gone
    // when the tap finishes. The listener list is read at delivery, not here.
    if (state.value.taps > 0)
        state.value.afterTap.push_back([ended] { Fire(state.value.ended, ended); });
    else
        Fire(state.value.ended, ended);
}

void GameEvents::EndShown() {
    // Shares the queue with GameEnded, so an end and its banner within one tap keep their order.
    if (state.value.taps > 0)
        state.value.afterTap.push_back([] { Fire(state.value.endShown); });
    else
        Fire(state.value.endShown);
}

// A count rather than a flag lets taps nest: with two alive, the inner destructor takes it from 2
// to 1 and delivers nothing.
GameEvents::Tap::Tap() { ++state.value.taps; }

GameEvents::Tap::~Tap() {
    if (--state.value.taps > 0) return;
    // A listener may end another game (none does): that one is told at once.
    const std::vector<std::function<void()>> due = std::exchange(state.value.afterTap, {});
    // The count is already 0 and the queue already emptied, so nothing a listener fires can grow
    // the list being walked.
    for (const auto& deliver : due) deliver();
}
