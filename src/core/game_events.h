#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rules/assist.h"
#include "sys/fresh_start.h"

// What a game was dealt as: free play, the day's daily, or a past day's daily played again.
enum class GameKind { Free, Daily, Practice };

// What flows up from a game to the screens that follow it. A listener registers its function
// (in its Awake); the game fires without knowing who listens, and a fresh start empties every
// list with the rest of the game's state.
class GameEvents {
public:
    // What a bonus did, as the prompt line tells it.
    enum class Bonus { LifeAdded, LivesFull, DudRemoved, NoDudLeft };
    enum class End { Won, Lost, Left };
    struct Ended {
        GameKind kind = GameKind::Free;
        End end = End::Lost;
    };

    static void OnGameSetUp(std::function<void(GameKind)> listener);
    static void OnGuessListed(std::function<void(const rules::Guess&)> listener);
    // A guess the assist ignores as a repeat.
    static void OnRepeatIgnored(std::function<void(const std::string&)> listener);
    static void OnBonusFired(std::function<void(Bonus)> listener);
    // A bonus pair used up, by its group, with the dud group it removed (-1 none): what a
    // resumed game needs to fire it again the same way.
    static void OnBonusUsed(std::function<void(int group, int dud)> listener);
    static void OnGameEnded(std::function<void(const Ended&)> listener);
    // The end banner is gone, the board's end effect over.
    static void OnEndShown(std::function<void()> listener);
    // A move of the game in play, in order: a word guessed (bonus -1), or a bonus pair fired
    // (guess empty, bonus the index of its first cell).
    static void OnMoveMade(std::function<void(const std::string& guess, int bonus)> listener);

    static void GameSetUp(GameKind kind);
    static void GuessListed(const rules::Guess& guess);
    static void RepeatIgnored(const std::string& word);
    static void BonusFired(Bonus bonus);
    static void MoveMade(const std::string& guess, int bonus);
    static void BonusUsed(int group, int dud);
    // The two ends are delivered at once, or, during a tap, in order once the tap's own moves
    // are done.
    static void GameEnded(const Ended& ended);
    static void EndShown();

    // Held while a tap is dispatched: a game the tap ends is banked after the tap's moves.
    class Tap {
    public:
        Tap();
        ~Tap();
        Tap(const Tap&) = delete;
        Tap& operator=(const Tap&) = delete;
    };

private:
    struct State {
        std::vector<std::function<void(GameKind)>> setUp;
        std::vector<std::function<void(const rules::Guess&)>> guessListed;
        std::vector<std::function<void(const std::string&)>> repeatIgnored;
        std::vector<std::function<void(Bonus)>> bonusFired;
        std::vector<std::function<void(int, int)>> bonusUsed;
        std::vector<std::function<void(const Ended&)>> ended;
        std::vector<std::function<void()>> endShown;
        std::vector<std::function<void(const std::string&, int)>> moveMade;
        int taps = 0;
        // What a game's end set off during a tap, in order, told once the tap is done.
        std::vector<std::function<void()>> afterTap;
    };
    static inline plat::FreshState<State> state;
};
