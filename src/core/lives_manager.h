#pragma once

#include "rules/rules.h"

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
    static void ResetState() { currentLives = 0; }

private:
    static inline int currentLives = 0;
};
