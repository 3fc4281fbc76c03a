#pragma once

#include <string>
#include <vector>

// What the guesses made so far tell about the words on the board, and the best possible game.
namespace rules {

struct Guess {
    std::string word;
    int likeness = 0;
};

// A word can still be the password only if it has, with every guess made, the likeness that
// guess showed.
bool StillPossible(const std::string& word, const std::vector<Guess>& guesses);
bool AlreadyGuessed(const std::string& word, const std::vector<Guess>& guesses);

enum class WordMark { None, Guessed, RuledOut };
WordMark MarkOf(const std::string& word, const std::vector<Guess>& guesses);

// The most candidates BestGame searches exactly; the draw never deals more.
constexpr int BEST_GAME_MAX_CANDIDATES = 16;
// The fewest guesses, the finding one included, that find the password among these candidates
// whichever it is, when every guess is one of the candidates chosen by the likeness shown so
// far. 0 for no candidates (or more than BEST_GAME_MAX_CANDIDATES).
int BestGame(const std::vector<std::string>& candidates);
// The guesses that find `password` when every guess keeps the surest win (BestGame) from where
// it stands, and among such guesses the ones that find this password soonest: what a perfect
// player needs on the same board and password. 0 when BestGame is, or the password is not
// among the candidates.
int PerfectPlay(const std::vector<std::string>& candidates, const std::string& password);
// For each guess in order: whether it could still have been the password, given the likeness
// every guess before it showed.
std::vector<bool> PossibleWhenGuessed(const std::vector<Guess>& guesses);

}  // namespace rules
