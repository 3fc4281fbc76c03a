#include "core/password_generator.h"

#include <algorithm>
#include <utility>

#include "flow/difficulty_ui.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace {
std::string Trim(std::string_view s) {
    constexpr std::string_view SPACE = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(SPACE);
    return std::string(s.substr(first, last - first + 1));
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The board shows one byte a cell and a guess must be all letters, so only A to Z can be played.
bool Playable(const std::string& upper) {
    for (char c : upper)
        if (c < 'A' || c > 'Z') return false;
    return true;
}
}  // namespace

template <class T>
void PasswordGenerator::Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = plat::Random::Range(0, n);
        --n;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}
template void PasswordGenerator::Shuffle<std::string>(std::vector<std::string>&);
template void PasswordGenerator::Shuffle<int>(std::vector<int>&);

void PasswordGenerator::Fail(std::string message) {
    plat::Log::Write(message);
    lastError = std::move(message);
}

void PasswordGenerator::Setup() {
    if (isSetup) return;
    const auto text = plat::Resources::LoadText(FILE_PATH);
    allWords.clear();
    if (text) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text->find('\n', start);
            const std::size_t stop = end == std::string::npos ? text->size() : end;
            allWords.push_back(Trim(std::string_view(*text).substr(start, stop - start)));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    shippedWords = allWords;
    Shuffle(allWords);
    allWordsLength = static_cast<int>(allWords.size());
    isSetup = true;
    if (!text) Fail("Word list '" + FILE_PATH + "' could not be loaded");
    const auto unplayable = std::count_if(allWords.begin(), allWords.end(),
                                          [](const std::string& w) { return !w.empty() && !Playable(Upper(w)); });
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
    const char* label = "EASY";
    switch (_diff) {
        case Difficulty::Easy:
            passwordLength = plat::Random::Range(4, 6);
            numPasswords = plat::Random::Range(5, 7);
            label = "EASY";
            break;
        case Difficulty::Medium:
            passwordLength = plat::Random::Range(5, 7);
            numPasswords = plat::Random::Range(7, 10);
            label = "MEDIUM";
            break;
        case Difficulty::Hard:
            passwordLength = plat::Random::Range(6, 8);
            numPasswords = plat::Random::Range(10, 14);
            label = "HARD";
            break;
    }
    DifficultyUI::Get().SetDifficultyUI(label);
    wordSpacing = (SYMBOL_WORD_AREA - numPasswords * passwordLength) / (numPasswords + 1);
    SelectPasswords();
}

void PasswordGenerator::SelectPasswords() {
    possiblePasswords = std::vector<std::string>();
    int i = plat::Random::Range(0, allWordsLength);
    // A full lap of the list without one word of the wanted length would never end:
    // stop there and play a board without words instead of hanging.
    int sinceLastFound = 0;
    while (static_cast<int>(possiblePasswords.size()) < numPasswords) {
        if (allWordsLength == 0 || sinceLastFound >= allWordsLength) {
            Fail("Word list '" + FILE_PATH + "' has no word of " + std::to_string(passwordLength) +
                 " letters; this game has no candidates");
            possiblePasswords.clear();
            numPasswords = 0;
            passwordWord.clear();
            return;
        }
        if (i > allWordsLength - 1) i = 0;
        std::string w = Upper(allWords[static_cast<std::size_t>(i)]);
        if (static_cast<int>(w.size()) == passwordLength && Playable(w)) {
            possiblePasswords.push_back(std::move(w));
            sinceLastFound = 0;
        } else {
            ++sinceLastFound;
        }
        ++i;
    }
    Shuffle(possiblePasswords);
    passwordWord = possiblePasswords[static_cast<std::size_t>(plat::Random::Range(0, numPasswords))];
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
    lastError.clear();
}
