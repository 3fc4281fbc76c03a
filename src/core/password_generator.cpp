#include "core/password_generator.h"

#include <utility>

#include "flow/difficulty_ui.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "rules/draw.h"

template <class T>
void PasswordGenerator::Shuffle(std::vector<T>& list) {
    rules::Shuffle(list, plat::Random::Source());
}
template void PasswordGenerator::Shuffle<std::string>(std::vector<std::string>&);
template void PasswordGenerator::Shuffle<int>(std::vector<int>&);

void PasswordGenerator::Fail(std::string message) {
    plat::Log::Warn(message);
    lastError = std::move(message);
}

void PasswordGenerator::Setup() {
    if (isSetup) return;
    const auto text = plat::Resources::LoadText(FILE_PATH);
    rules::WordList list = text ? rules::ReadWordList(*text) : rules::WordList{};
    allWords = std::move(list.words);
    shippedWords = allWords;
    Shuffle(allWords);
    allWordsLength = static_cast<int>(allWords.size());
    wordsOfLength = std::move(list.counts);
    isSetup = true;
    if (!text) Fail("Word list '" + FILE_PATH + "' could not be loaded");
    const int unplayable = list.unplayable;
    if (unplayable > 0)
        Fail("Word list '" + FILE_PATH + "' has " + std::to_string(unplayable) +
             " entries with characters other than letters A to Z; they are never chosen");
}

std::vector<std::string> PasswordGenerator::ExchangeWords(std::vector<std::string> words) {
    std::swap(words, allWords);
    allWordsLength = static_cast<int>(allWords.size());
    return words;
}

void PasswordGenerator::CreatePasswords(Difficulty _diff) {
    if (!isSetup) Setup();
    rules::Shape shape = rules::DrawShape(_diff, plat::Random::Source());
    passwordLength = shape.passwordLength;
    numPasswords = shape.numPasswords;
    DifficultyUI::Get().SetDifficultyUI(shape.label);
    // A shortened or custom list may lack a length: draw among the lengths it can fill, and
    // with none say so rather than deal a board without words.
    if (!rules::FitShape(shape, wordsOfLength, plat::Random::Source())) {
        Fail("The word list '" + FILE_PATH + "' has too few words of " + std::to_string(shape.shortest) + " or " +
             std::to_string(shape.longest - 1) + " letters for " + shape.article + " " + shape.label + " game");
        possiblePasswords.clear();
        numPasswords = 0;
        passwordWord.clear();
        return;
    }
    passwordLength = shape.passwordLength;
    numPasswords = shape.numPasswords;
    wordSpacing = rules::WordSpacing(numPasswords, passwordLength);
    SelectPasswords();
}

void PasswordGenerator::SelectPasswords() {
    rules::Selection selection =
        rules::SelectCandidates(allWords, passwordLength, numPasswords, plat::Random::Source());
    if (!selection.filled) {
        Fail("Word list '" + FILE_PATH + "' has no word of " + std::to_string(passwordLength) +
             " letters; this game has no candidates");
        possiblePasswords = std::vector<std::string>();
        numPasswords = 0;
        passwordWord.clear();
        return;
    }
    possiblePasswords = std::move(selection.candidates);
    passwordWord = std::move(selection.password);
}

void PasswordGenerator::ResetState() {
    isSetup = false;
    numPasswords = 0;
    possiblePasswords.clear();
    passwordWord.clear();
    passwordLength = 0;
    wordSpacing = 0;
    allWords.clear();
    shippedWords.clear();
    allWordsLength = 0;
    wordsOfLength.clear();
    lastError.clear();
}
