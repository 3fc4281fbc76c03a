#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "difficulty.h"
#include "sys/random.h"

// Judging a guess, the score bonuses and the lives rule, as plain functions.
namespace rules {

// Whether every character of the text is a letter (an empty text has none that is not).
bool AllLetters(const std::string& text);
// Positions where the guess has the password's character, over the guess's length.
int Likeness(const std::string& guess, const std::string& password);
// Only a real word against an existing password, and no longer than it, can be judged.
bool Judgeable(const std::string& guess, const std::string& password);
constexpr bool IsCorrect(int likeness, int passwordLength) { return likeness == passwordLength; }

constexpr int DifficultyFactor(Difficulty difficulty) { return static_cast<int>(difficulty) + 1; }
constexpr int LikenessBonus(int likeness) { return 2 * likeness + 2; }
constexpr int FoundPasswordBonus(int difficultyFactor) { return 80 * difficultyFactor; }
constexpr int GuessBonus(int difficultyFactor) { return 5 * difficultyFactor; }

constexpr int MAX_LIVES = 4;
constexpr int STARTING_LIVES = 3;
constexpr int CappedLives(int lives) { return std::min(lives, MAX_LIVES); }
// An extra life at the cap adds nothing.
constexpr bool LivesFull(int lives) { return lives >= MAX_LIVES; }
constexpr int LivesAfterExtraLife(int lives) { return CappedLives(lives + 1); }
// No lower bound: the guess that reaches 0 loses.
constexpr int LivesAfterWrongGuess(int lives) { return lives - 1; }
constexpr bool IsAlive(int lives) { return lives > 0; }

// Which of the duds left a removal takes, each equally likely.
inline int PickDud(int dudsLeft, plat::RandomSource& random) { return random.Range(0, dudsLeft); }
// With the assist on, a removal takes a dud not guessed yet where one is left (removing a
// guessed one tells the player nothing), each of those equally likely; with it off, or with
// every dud guessed, as PickDud. An index into `guessed`, one flag a dud left; -1 for none.
int PickDud(const std::vector<bool>& guessed, bool assist, plat::RandomSource& random);

}  // namespace rules
