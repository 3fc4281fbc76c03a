#include "core/password_generator.h"

#include <utility>

#include "flow/difficulty_ui.h"
#include "sys/log.h"
#include "sys/resources.h"

void PasswordGenerator::Fail(std::string message) {
    plat::Log::Warn(message);
    lastError = std::move(message);
}

PasswordGenerator::Deal PasswordGenerator::GameDeal() { return {allWords, wordsOfLength, plat::Random::Source()}; }

void PasswordGenerator::Setup() {
    if (isSetup) return;
    const auto text = plat::Resources::LoadText(FILE_PATH);
    rules::WordList list = text ? rules::ReadWordList(*text) : rules::WordList{};
    allWords = std::move(list.words);
    shippedWords = allWords;
    rules::Shuffle(allWords, plat::Random::Source());
    allWordsLength = static_cast<int>(allWords.size());
    wordsOfLength = std::move(list.counts);
    isSetup = true;
    if (!text) Fail("Word list '" + FILE_PATH + "' could not be loaded");
    const int unplayable = list.unplayable;
    if (unplayable > 0)
        Fail("Word list '" + FILE_PATH + "' has " + std::to_string(unplayable) +
             " entries with characters other than letters A to Z; they are never chosen");
}

void PasswordGenerator::CreatePasswords(Difficulty _diff) {
    if (!isSetup) Setup();
    CreatePasswords(_diff, GameDeal());
}

void PasswordGenerator::CreatePasswords(Difficulty _diff, const Deal& _deal) {
    if (!isSetup) Setup();
    rules::GameDraw draw = rules::DrawGame(_deal.words, _deal.counts, _diff, _deal.random);
    DifficultyUI::Get().SetDifficultyUI(draw.label);
    passwordLength = draw.passwordLength;
    numPasswords = draw.numPasswords;
    possiblePasswords = std::move(draw.candidates);
    passwordWord = std::move(draw.password);
    if (!draw.filled) {
        // A list without a playable word of either length would deal a board nobody can win:
        // say so rather than deal it.
        const rules::Shape shape = rules::ShapeOf(_diff);
        Fail("The word list '" + FILE_PATH + "' has no word of " + std::to_string(shape.shortest) + " or " +
             std::to_string(shape.longest - 1) + " letters for " + shape.article + " " + shape.label + " game");
        return;
    }
    wordSpacing = draw.wordSpacing;
}
