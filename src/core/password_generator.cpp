#include "core/password_generator.h"

#include <algorithm>
#include <set>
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
    plat::Log::Warn(message);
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
    wordsOfLength.clear();
    std::set<std::string> distinct;
    for (const std::string& w : allWords)
        if (const std::string upper = Upper(w); Playable(upper) && distinct.insert(upper).second)
            ++wordsOfLength[static_cast<int>(upper.size())];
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

int PasswordGenerator::WordsOfLength(int length) {
    const auto it = wordsOfLength.find(length);
    return it == wordsOfLength.end() ? 0 : it->second;
}

void PasswordGenerator::CreatePasswords(Difficulty _diff) {
    if (!isSetup) Setup();
    struct Draw {
        int shortest, longest, fewest, most;  // the upper ends excluded
        const char* label;
        const char* article;
    };
    const Draw draw = _diff == Difficulty::Hard     ? Draw{6, 8, 10, 14, "HARD", "a"}
                      : _diff == Difficulty::Medium ? Draw{5, 7, 7, 10, "MEDIUM", "a"}
                                                    : Draw{4, 6, 5, 7, "EASY", "an"};
    passwordLength = plat::Random::Range(draw.shortest, draw.longest);
    numPasswords = plat::Random::Range(draw.fewest, draw.most);
    DifficultyUI::Get().SetDifficultyUI(draw.label);
    // A shortened or custom list may lack a length: draw among the lengths it can fill, and
    // with none say so rather than deal a board without words.
    if (WordsOfLength(passwordLength) < draw.fewest) {
        std::vector<int> lengths;
        for (int n = draw.shortest; n < draw.longest; ++n)
            if (WordsOfLength(n) >= draw.fewest) lengths.push_back(n);
        if (lengths.empty()) {
            Fail("The word list '" + FILE_PATH + "' has too few words of " + std::to_string(draw.shortest) + " or " +
                 std::to_string(draw.longest - 1) + " letters for " + draw.article + " " + draw.label + " game");
            possiblePasswords.clear();
            numPasswords = 0;
            passwordWord.clear();
            return;
        }
        passwordLength = lengths[static_cast<std::size_t>(plat::Random::Range(0, static_cast<int>(lengths.size())))];
    }
    numPasswords = std::min(numPasswords, WordsOfLength(passwordLength));
    wordSpacing = (SYMBOL_WORD_AREA - numPasswords * passwordLength) / (numPasswords + 1);
    SelectPasswords();
}

void PasswordGenerator::SelectPasswords() {
    possiblePasswords = std::vector<std::string>();
    int i = plat::Random::Range(0, allWordsLength);
    // The draw checked the counts; should a lap still find nothing new, stop rather than hang.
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
        if (static_cast<int>(w.size()) == passwordLength && Playable(w) &&
            std::find(possiblePasswords.begin(), possiblePasswords.end(), w) == possiblePasswords.end()) {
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
    wordsOfLength.clear();
    lastError.clear();
}
