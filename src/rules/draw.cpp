/*
 * Turns the bytes of a word list into entries and per-length counts, then draws one game from
 * them. The counts let FitShape settle on a length that has words before SelectCandidates walks
 * the list for it. Both accept a word by the same test, A to Z once upper-cased, so the counts
 * must come from the list that is walked. Draws come from the caller's random source in a fixed
 * order: length, number of candidates, start of the walk, shuffle, password.
 */
#include "draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "rules.h"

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
    // Line feeds plus one is the exact number of entries: "A\nB\n" gives "A", "B" and a last empty
    // one.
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

// An empty string passes, so blank entries are counted under length 0, a length no difficulty
// draws.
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
    // Distinct playable words, as ReadWordList counts them in one pass.
    std::unordered_set<std::string> distinct;
    WordCounts counts;
    for (const std::string& w : words)
        if (std::string upper = Upper(w); Playable(upper) && distinct.insert(upper).second)
            ++counts[static_cast<int>(upper.size())];
    return counts;
}

WordList ReadWordList(std::string_view text) {
    // The first game waits for this: one pass over the bytes, each line trimmed, upper-cased and
    // hashed as it is checked, and an open-addressed table of the playable words (as views of
    // the text) for the distinct count, so nothing but the entries themselves is copied.
    WordList list;
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    list.words.reserve(lines);
    // A power of two, so that a mask can stand for the modulo, and at least twice the lines, so
    // that a probe always meets a free slot: 100 lines give 256 slots.
    std::size_t slots = 16;
    while (slots < 2 * lines) slots *= 2;
    std::vector<std::string_view> table(slots);
    std::vector<bool> used(slots, false);
    // The white space SplitWordList trims: ' ', '\t', '\n', '\v', '\f' and '\r'.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // Two playable words (letters only) are the same word when they differ only in case,
    // which for ASCII letters is the one bit 0x20.
    const auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
        return true;
    };
    const char* const end = text.data() + text.size();
    const char* line = text.data();
    while (true) {
        // At the end of the text memchr is skipped, since an empty view may hold a null pointer.
        const auto* feed = static_cast<const char*>(line == end ? nullptr : std::memchr(line, '\n', end - line));
        const char* stop = feed ? feed : end;
        const char* first = line;
        while (first < stop && space(*first)) ++first;
        const char* last = stop;
        while (last > first && space(last[-1])) --last;
        const std::string_view word(first, static_cast<std::size_t>(last - first));
        list.words.emplace_back(word);
        std::uint32_t hash = 2166136261u;  // FNV-1a over the upper-case letters
        bool playable = true;
        for (char c : word) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c < 'A' || c > 'Z') {
                playable = false;
                break;
            }
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        // Repeated unplayable entries are counted each time, whereas playable words are counted
        // once.
        if (!playable) {
            ++list.unplayable;
        } else {
            // Linear probing: start at the hash's slot and step on, wrapping at the end, until the
            // word or a free slot turns up. "Cat" and "CAT" hash alike, so the second finds the
            // first and is not counted.
            std::size_t i = hash & (slots - 1);
            while (used[i] && !same(table[i], word)) i = (i + 1) & (slots - 1);
            if (!used[i]) {
                used[i] = true;
                table[i] = word;
                ++list.counts[static_cast<int>(word.size())];
            }
        }
        if (!feed) break;
        line = feed + 1;
    }
    return list;
}

// With the upper ends excluded, EASY draws 4 or 5 letters and 5 or 6 words, MEDIUM 5 or 6 letters
// and 7 to 9 words, HARD 6 or 7 letters and 10 to 13 words.
GameShape ShapeOf(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return {0, 0, 4, 6, 5, 7, "EASY", "an"};
        case Difficulty::Medium:
            return {0, 0, 5, 7, 7, 10, "MEDIUM", "a"};
        case Difficulty::Hard:
            break;
    }
    return {0, 0, 6, 8, 10, MAX_PASSWORDS, "HARD", "a"};
}

GameShape DrawShape(Difficulty difficulty, plat::RandomSource& random) {
    GameShape shape = ShapeOf(difficulty);
    shape.passwordLength = random.Range(shape.shortest, shape.longest);
    shape.numPasswords = random.Range(shape.fewest, shape.most);
    return shape;
}

bool FitShape(GameShape& shape, const WordCounts& counts) {
    auto has = [&](int length) { return counts.contains(length); };
    if (has(shape.passwordLength)) return true;
    // Tries the shortest length first and draws nothing, so the fallback does not shift later
    // draws. If HARD drew 7 and the list has only 6-letter words, the length becomes 6.
    for (int n = shape.shortest; n < shape.longest; ++n)
        if (has(n)) {
            shape.passwordLength = n;
            return true;
        }
    return false;
}

// Needs numPasswords of at least 1, because the password is picked by index from the filled list.
Selection SelectCandidates(const std::vector<std::string>& words, int passwordLength, int numPasswords,
                           plat::RandomSource& random) {
    Selection out;
    const int total = static_cast<int>(words.size());
    int i = random.Range(0, total);
    int sinceLastFound = 0;
    while (static_cast<int>(out.candidates.size()) < numPasswords) {
        // Once one word has matched, the next lap meets it again, so a full lap of misses can only
        // happen before the first match: the result is complete or empty.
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
    // The walk collects words in list order; this shuffle gives them a new one. With repeats in a
    // short list, several candidates can equal the password.
    Shuffle(out.candidates, random);
    out.password = out.candidates[static_cast<std::size_t>(random.Range(0, numPasswords))];
    out.filled = true;
    return out;
}

GameDraw DrawGame(const std::vector<std::string>& words, const WordCounts& counts, Difficulty difficulty,
                  plat::RandomSource& random) {
    GameDraw draw;
    draw.difficulty = difficulty;
    GameShape shape = DrawShape(difficulty, random);
    draw.label = shape.label;
    // Leaves before the walk, so no more random numbers are used and the draw keeps its length but
    // has no words.
    if (!FitShape(shape, counts)) {
        draw.passwordLength = shape.passwordLength;
        return draw;
    }
    draw.passwordLength = shape.passwordLength;
    draw.numPasswords = shape.numPasswords;
    // Whole division: 8 words of 6 letters leave (180 - 48) / 9 = 14 symbols.
    draw.wordSpacing = WordSpacing(draw.numPasswords, draw.passwordLength);
    Selection selection = SelectCandidates(words, draw.passwordLength, draw.numPasswords, random);
    draw.filled = selection.filled;
    // Reached when the counts promise a length that the list itself does not have.
    if (!draw.filled) draw.numPasswords = 0;
    draw.candidates = std::move(selection.candidates);
    draw.password = std::move(selection.password);
    return draw;
}

GameDraw DrawGame(const std::vector<std::string>& words, Difficulty difficulty, plat::RandomSource& random) {
    return DrawGame(words, CountWordsOfLength(words), difficulty, random);
}

// With the present constants: length 7, factor 3, (180 - 10 * 6) / 2 = 60 pairs and 3 - 1 + 60 =
// 62 wrong guesses, so 62 * 14 + 16 + 240 = 1124.
std::int64_t MaxGameScore() {
    const GameShape hard = ShapeOf(Difficulty::Hard);
    const int length = hard.longest - 1;
    const int factor = DifficultyFactor(Difficulty::Hard);
    // Every bonus pair is two symbol cells; the words take at least HARD's fewest of its shortest.
    const int pairs = (SYMBOL_WORD_AREA - hard.fewest * hard.shortest) / 2;
    const std::int64_t wrongGuesses = STARTING_LIVES - 1 + pairs;
    return wrongGuesses * LikenessBonus(length - 1) + LikenessBonus(length) + FoundPasswordBonus(factor);
}

}  // namespace rules
