#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/draw.h"
#include "sys/fresh_start.h"
#include "sys/random.h"

// The game's vocabulary and each game's draw of word length, candidates and password.
class PasswordGenerator {
    struct State {
        bool isSetup = false;
        bool orderDrawn = false;
        // Between the launch's draw of the order and the first game: the file and that order.
        std::string listText;
        std::vector<std::uint32_t> launchOrder;
        int numPasswords = 0;
        std::vector<std::string> possiblePasswords;
        std::string passwordWord;
        int passwordLength = 0;
        int wordSpacing = 0;
        std::vector<std::string> allWords;
        // Where each entry of the shipped file went in allWords: one table of words, not two.
        std::vector<std::uint32_t> shippedAt;
        int allWordsLength = 0;
        // So a draw never asks for a length the list lacks.
        rules::WordCounts wordsOfLength;
        std::string lastError;
    };
    static inline plat::FreshState<State> state;

public:
    using Difficulty = ::Difficulty;

    static inline bool& isSetup = state.value.isSetup;
    static constexpr int MAX_PASSWORDS = rules::MAX_PASSWORDS;
    static constexpr int SYMBOL_WORD_AREA = rules::SYMBOL_WORD_AREA;
    static inline const std::string FILE_PATH = "newdict";

    static inline int& numPasswords = state.value.numPasswords;
    static inline std::vector<std::string>& possiblePasswords = state.value.possiblePasswords;
    static inline std::string& passwordWord = state.value.passwordWord;
    static inline int& passwordLength = state.value.passwordLength;
    static inline int& wordSpacing = state.value.wordSpacing;

    // What a game is dealt from: an order of the word list, its counts and a random source.
    // The game's own unless a kind of game (the daily terminal) brings its own.
    struct Deal {
        const std::vector<std::string>& words;
        const rules::WordCounts& counts;
        plat::RandomSource& random;
    };
    // The launch's order of the list and the game's random source.
    static Deal GameDeal();

    // At launch: loads the list and draws its order from the game's random source, which is
    // all a launch needs; the words are read at the first Setup (every game calls it).
    static void DrawLaunchOrder();
    // Reads the words in the launch's order (drawing it first if that has not happened).
    static void Setup();
    static void CreatePasswords(Difficulty _diff);
    static void CreatePasswords(Difficulty _diff, const Deal& _deal);

    static const std::vector<std::string>& AllWords() { return allWords; }
    static int AllWordsLength() { return allWordsLength; }
    // The list in the order of the shipped file, before the launch's shuffle (a copy).
    static std::vector<std::string> ShippedWords();
    // Playable entries of each length; the same for any order of the list.
    static const rules::WordCounts& WordsOfLength() { return wordsOfLength; }
    // The last problem with the word list, empty when there is none.
    static const std::string& LastError() { return lastError; }
    // Forgets the loaded list and the current draw, as at a fresh start of the app.
    static void ResetState() { state.Reset(); }

private:
    static void Fail(std::string message);

    static inline bool& orderDrawn = state.value.orderDrawn;
    static inline std::string& listText = state.value.listText;
    static inline std::vector<std::uint32_t>& launchOrder = state.value.launchOrder;
    static inline std::vector<std::string>& allWords = state.value.allWords;
    static inline std::vector<std::uint32_t>& shippedAt = state.value.shippedAt;
    static inline int& allWordsLength = state.value.allWordsLength;
    static inline rules::WordCounts& wordsOfLength = state.value.wordsOfLength;
    static inline std::string& lastError = state.value.lastError;
};
