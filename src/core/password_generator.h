#pragma once

#include <string>
#include <vector>

#include "rules/draw.h"

// The game's vocabulary and each game's draw of word length, candidates and password.
class PasswordGenerator {
public:
    using Difficulty = ::Difficulty;

    static inline bool isSetup = false;
    static constexpr int MAX_PASSWORDS = 14;
    static constexpr int SYMBOL_WORD_AREA = rules::SYMBOL_WORD_AREA;
    static inline const std::string FILE_PATH = "newdict";

    static inline int numPasswords = 0;
    static inline std::vector<std::string> possiblePasswords;
    static inline std::string passwordWord;
    static inline int passwordLength = 0;
    static inline int wordSpacing = 0;

    static void Setup();
    static void CreatePasswords(Difficulty _diff);

    static const std::vector<std::string>& AllWords() { return allWords; }
    static int AllWordsLength() { return allWordsLength; }
    // The list in the order of the shipped file, before the launch's shuffle.
    static const std::vector<std::string>& ShippedWords() { return shippedWords; }
    // Puts another order of the list in place for the next draws; returns the one replaced.
    static std::vector<std::string> ExchangeWords(std::vector<std::string> words);
    // The last problem with the word list, empty when there is none.
    static const std::string& LastError() { return lastError; }
    // Forgets the loaded list and the current draw, as at a fresh start of the app.
    static void ResetState();

    template <class T>
    static void Shuffle(std::vector<T>& list);

private:
    static void SelectPasswords();
    static void Fail(std::string message);

    static inline std::vector<std::string> allWords;
    static inline std::vector<std::string> shippedWords;
    static inline int allWordsLength = 0;
    // Distinct playable words of each length, so a draw never asks for a length the list lacks.
    static inline rules::WordCounts wordsOfLength;
    static inline std::string lastError;
};
