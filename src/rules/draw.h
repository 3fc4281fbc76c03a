#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "difficulty.h"
#include "sys/random.h"

// The word list and the draw of one game, as values: no screen, no store, no log.
namespace rules {

// Content cells of the game terminal: 10 rows of 18.
constexpr int SYMBOL_WORD_AREA = 180;
// Candidates in a game: fewer than this at any difficulty.
constexpr int MAX_PASSWORDS = 14;

// One entry per line feed, trimmed; blank lines stay as empty entries.
std::vector<std::string> SplitWordList(std::string_view text);
std::string Upper(std::string s);
// The board shows one byte a cell and a guess must be all letters, so only A to Z can be played.
bool Playable(const std::string& upper);
// Entries that are neither empty nor playable once upper-cased.
int CountUnplayable(const std::vector<std::string>& words);

// Fisher-Yates from the back; k is drawn before n is lowered.
template <class T>
void Shuffle(std::vector<T>& list, plat::RandomSource& random) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = random.Range(0, n);
        --n;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// Distinct playable words of each length, once upper-cased.
using WordCounts = std::map<int, int>;
WordCounts CountWordsOfLength(const std::vector<std::string>& words);

// A word list read in one pass: its entries as SplitWordList gives them, their counts as
// CountWordsOfLength gives them and the number CountUnplayable gives.
struct WordList {
    std::vector<std::string> words;
    WordCounts counts;
    int unplayable = 0;
};
WordList ReadWordList(std::string_view text);

// Word length and number of candidates of a difficulty, drawn in that order, with the
// difficulty's bounds (upper ends excluded) and its name.
struct GameShape {
    int passwordLength = 0;
    int numPasswords = 0;
    int shortest = 0, longest = 0, fewest = 0, most = 0;
    const char* label = "EASY";
    const char* article = "an";  // "an EASY game"
};
// A difficulty's bounds and names, nothing drawn.
GameShape ShapeOf(Difficulty difficulty);
GameShape DrawShape(Difficulty difficulty, plat::RandomSource& random);
// A drawn length without a single playable word would walk forever: it gives way to the
// difficulty's other length. The count stays as drawn (a short list repeats its words).
// False when no length of the difficulty has a playable word.
bool FitShape(GameShape& shape, const WordCounts& counts);

// Nominal symbols between two words.
constexpr int WordSpacing(int numPasswords, int passwordLength) {
    return (SYMBOL_WORD_AREA - numPasswords * passwordLength) / (numPasswords + 1);
}

// The candidates walked from a random start of the (shuffled) list, shuffled, and the
// password. The walk passes its start and takes entries again, so a short list gives repeated
// candidates. Not filled when a whole lap finds no word of the length: it stops, never hangs.
struct Selection {
    bool filled = false;
    std::vector<std::string> candidates;
    std::string password;
};
Selection SelectCandidates(const std::vector<std::string>& words, int passwordLength, int numPasswords,
                           plat::RandomSource& random);

// A whole game's draw; a draw that could not be filled has no candidates. A shape the list
// cannot fill leaves the spacing at 0.
struct GameDraw {
    Difficulty difficulty = Difficulty::Easy;
    const char* label = "EASY";
    int passwordLength = 0;
    int numPasswords = 0;
    int wordSpacing = 0;
    std::vector<std::string> candidates;
    std::string password;
    bool filled = false;
};
GameDraw DrawGame(const std::vector<std::string>& words, const WordCounts& counts, Difficulty difficulty,
                  plat::RandomSource& random);
// Counts the list first: for a single draw. Many draws over one list take its counts.
GameDraw DrawGame(const std::vector<std::string>& words, Difficulty difficulty, plat::RandomSource& random);

// The most one game can score, whatever its board: HARD's factor and its longest words, every
// wrong guess one letter short of the password, as many of them as the lives allow if every
// bonus pair the symbols beside the words could hold (two cells each) gave a life, then the password.
// The game service caps reported scores with it.
std::int64_t MaxGameScore();

}  // namespace rules
