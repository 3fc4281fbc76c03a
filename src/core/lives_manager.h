#pragma once

#include "rules/rules.h"
#include "sys/fresh_start.h"

// The lives counter of the current game: 3 at the start, never more than 4.
class LivesManager {
public:
    static constexpr int MAX_LIVES = rules::MAX_LIVES;
    static constexpr int STARTING_LIVES = rules::STARTING_LIVES;

    static int GetLives();
    static void SetLives(int _lives);
    static void ResetLives();
    static void AddLife();
    static void DeductLife();
    static bool IsAlive();

private:
    struct State {
        int currentLives = 0;
    };
    static inline plat::FreshState<State> state;
    static inline int& currentLives = state.value.currentLives;
};
