#pragma once

// Scores: the current game's, the stored overall score and the difficulty factor.
class GameScoring {
public:
    static inline int overallGameScore = 0;
    static inline int preOverallGameScore = 0;
    static inline int currentGameScore = 0;
    static inline int selectedDifficulty = 1;

    static void GrabScoreValue();
    static void AddToOverallScore();
    static void ResetGameScore();
    static void ClearGameScore();
    static void GuessBonus();
    static void LikenessBonus(int _likeness);
    static void FoundPasswordBonus();
    static void ResetState();
    // a + b, held at the largest int instead of wrapping to a negative total.
    static int SaturatedSum(int a, int b);

private:
    static void IncreaseGameScore(int _value);
    static void DecreaseGameScore(int _value);
};
