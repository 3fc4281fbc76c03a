#include "draw.h"

#include <algorithm>
#include <string_view>

namespace rules {

namespace {
std::string Trim(std::string_view s) {
    constexpr std::string_view SPACE = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(SPACE);
    return std::string(s.substr(first, last - first + 1));
}
}  // namespace

std::vector<std::string> SplitWordList(std::string_view text) {
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        words.push_back(Trim(text.substr(start, stop - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return words;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool Playable(const std::string& upper) {
    for (char c : upper)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

int CountUnplayable(const std::vector<std::string>& words) {
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [](const std::string& w) { return !w.empty() && !Playable(Upper(w)); }));
}

WordCounts CountWordsOfLength(const std::vector<std::string>& words) {
    WordCounts counts;
    for (const std::string& w : words)
        if (!w.empty() && Playable(Upper(w))) ++counts[static_cast<int>(w.size())];
    return counts;
}

Shape ShapeOf(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return {0, 0, 4, 6, 5, "EASY", "an"};
        case Difficulty::Medium:
            return {0, 0, 5, 7, 7, "MEDIUM", "a"};
        case Difficulty::Hard:
            break;
    }
    return {0, 0, 6, 8, 10, "HARD", "a"};
}

Shape DrawShape(Difficulty difficulty, plat::RandomSource& random) {
    Shape shape = ShapeOf(difficulty);
    // The most candidates, excluded: Hard's bound is MAX_PASSWORDS.
    const int most = difficulty == Difficulty::Easy ? 7 : difficulty == Difficulty::Medium ? 10 : 14;
    shape.passwordLength = random.Range(shape.shortest, shape.longest);
    shape.numPasswords = random.Range(shape.fewest, most);
    return shape;
}

bool FitShape(Shape& shape, const WordCounts& counts) {
    auto has = [&](int length) { return counts.contains(length); };
    if (has(shape.passwordLength)) return true;
    for (int n = shape.shortest; n < shape.longest; ++n)
        if (has(n)) {
            shape.passwordLength = n;
            return true;
        }
    return false;
}

Selection SelectCandidates(const std::vector<std::string>& words, int passwordLength, int numPasswords,
                           plat::RandomSource& random) {
    Selection out;
    const int total = static_cast<int>(words.size());
    int i = random.Range(0, total);
    int sinceLastFound = 0;
    while (static_cast<int>(out.candidates.size()) < numPasswords) {
        if (total == 0 || sinceLastFound >= total) {
            out.candidates.clear();
            return out;
        }
        if (i > total - 1) i = 0;
        std::string w = Upper(words[static_cast<std::size_t>(i)]);
        if (static_cast<int>(w.size()) == passwordLength && Playable(w)) {
            out.candidates.push_back(std::move(w));
            sinceLastFound = 0;
        } else {
            ++sinceLastFound;
        }
        ++i;
    }
    Shuffle(out.candidates, random);
    out.password = out.candidates[static_cast<std::size_t>(random.Range(0, numPasswords))];
    out.filled = true;
    return out;
}

GameDraw DrawGame(const std::vector<std::string>& words, const WordCounts& counts, Difficulty difficulty,
                  plat::RandomSource& random) {
    GameDraw draw;
    draw.difficulty = difficulty;
    Shape shape = DrawShape(difficulty, random);
    draw.label = shape.label;
    if (!FitShape(shape, counts)) {
        draw.passwordLength = shape.passwordLength;
        return draw;
    }
    draw.passwordLength = shape.passwordLength;
    draw.numPasswords = shape.numPasswords;
    draw.wordSpacing = WordSpacing(draw.numPasswords, draw.passwordLength);
    Selection selection = SelectCandidates(words, draw.passwordLength, draw.numPasswords, random);
    draw.filled = selection.filled;
    if (!draw.filled) draw.numPasswords = 0;
    draw.candidates = std::move(selection.candidates);
    draw.password = std::move(selection.password);
    return draw;
}

GameDraw DrawGame(const std::vector<std::string>& words, Difficulty difficulty, plat::RandomSource& random) {
    return DrawGame(words, CountWordsOfLength(words), difficulty, random);
}

}  // namespace rules
