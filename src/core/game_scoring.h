#pragma once

#include "sys/fresh_start.h"

// Scores: the current game's, the stored overall score and the difficulty factor.
class GameScoring {
    struct State {
        int overallGameScore = 0;
        int preOverallGameScore = 0;
        int currentGameScore = 0;
        int selectedDifficulty = 1;
    };
    static inline plat::FreshState<State> state;

public:
    static inline int& overallGameScore = state.value.overallGameScore;
    static inline int& preOverallGameScore = state.value.preOverallGameScore;
    static inline int& currentGameScore = state.value.currentGameScore;
    static inline int& selectedDifficulty = state.value.selectedDifficulty;

    static void GrabScoreValue();
    static void AddToOverallScore();
    static void ResetGameScore();
    static void ClearGameScore();
    static void GuessBonus();
    static void LikenessBonus(int _likeness);
    static void FoundPasswordBonus();
    // a + b, held at the largest int instead of wrapping to a negative total.
    static int SaturatedSum(int a, int b);

private:
    static void IncreaseGameScore(int _value);
    static void DecreaseGameScore(int _value);
};
