#include "core/password_generator.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "flow/difficulty_ui.h"
#include "sys/log.h"
#include "sys/resources.h"

void PasswordGenerator::Fail(std::string message) {
    plat::Log::Warn(message);
    // Stays until a later failure replaces it or the state is reset; a successful draw does not
    // clear it.
    lastError = std::move(message);
}

std::vector<std::string> PasswordGenerator::ShippedWords() {
    std::vector<std::string> words;
    words.reserve(shippedAt.size());
    for (const std::uint32_t at : shippedAt) words.push_back(allWords[at]);
    return words;
}

PasswordGenerator::Deal PasswordGenerator::GameDeal() { return {allWords, wordsOfLength, plat::Random::Source()}; }

void PasswordGenerator::DrawLaunchOrder() {
    if (orderDrawn) return;
    orderDrawn = true;
    std::optional<std::string> text = plat::Resources::LoadText(FILE_PATH);
    if (!text) {
        isSetup = true;  // an empty list: nothing is left to read
        Fail("Word list '" + FILE_PATH + "' could not be loaded (" + plat::Resources::LastFailure() + ")");
        return;
    }
    // The launch's order is drawn now, as a shuffle of the entries (one a line) would draw it,
    // so the game's random source moves on as it always has; the words themselves are read
    // when a game first needs them.
    launchOrder.resize(static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n')) + 1);
    std::iota(launchOrder.begin(), launchOrder.end(), 0u);
    rules::Shuffle(launchOrder, plat::Random::Source());
    listText = std::move(*text);
}

void PasswordGenerator::Setup() {
    DrawLaunchOrder();
    if (isSetup) return;
    rules::WordList list = rules::ReadWordList(listText);
    allWords = std::move(list.words);
    // The words put in the launch's order cycle by cycle: never copied, and the shipped order is
    // kept as indices.
    const std::vector<std::uint32_t> order = std::exchange(launchOrder, {});
    const std::size_t n = allWords.size();
    std::vector<bool> placed(n, false);
    for (std::size_t start = 0; start < n; ++start) {
        if (placed[start]) continue;
        std::string first = std::move(allWords[start]);
        std::size_t at = start;
        for (; order[at] != start; at = order[at]) {
            allWords[at] = std::move(allWords[order[at]]);
            placed[at] = true;
        }
        allWords[at] = std::move(first);
        placed[at] = true;
    }
    shippedAt.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) shippedAt[order[i]] = static_cast<std::uint32_t>(i);
    allWordsLength = static_cast<int>(allWords.size());
    wordsOfLength = std::move(list.counts);
    listText = std::string();
    isSetup = true;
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
        const rules::GameShape shape = rules::ShapeOf(_diff);
        Fail("The word list '" + FILE_PATH + "' has no word of " + std::to_string(shape.shortest) + " or " +
             std::to_string(shape.longest - 1) + " letters for " + shape.article + " " + shape.label + " game");
        return;
    }
    wordSpacing = draw.wordSpacing;
}
