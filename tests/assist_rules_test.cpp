// What the guesses tell about the board, and the best possible game, on boards known by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "rules/assist.h"
#include "rules/rules.h"
#include "sys/random.h"

namespace {

using rules::Guess;
using rules::WordMark;

TEST(Assist, AWordStaysPossibleOnlyWithTheLikenessOfEveryGuess) {
    // STORE against the password STONE showed 4; then SHINE showed 3.
    const std::vector<Guess> one{{"STORE", 4}};
    const std::vector<Guess> two{{"STORE", 4}, {"SHINE", 3}};
    struct Case {
        const char* word;
        WordMark afterOne;
        WordMark afterTwo;
    };
    const Case cases[] = {
        {"STONE", WordMark::None, WordMark::None},          // 4 with STORE, 3 with SHINE
        {"STORE", WordMark::Guessed, WordMark::Guessed},    // a guess is marked as one, not ruled out
        {"SHONE", WordMark::RuledOut, WordMark::RuledOut},  // 3 with STORE
        {"STOKE", WordMark::None, WordMark::RuledOut},      // 4 with STORE, but 2 with SHINE
        {"QUART", WordMark::RuledOut, WordMark::RuledOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(rules::MarkOf(c.word, {}), WordMark::None);
        EXPECT_EQ(rules::MarkOf(c.word, one), c.afterOne);
        EXPECT_EQ(rules::MarkOf(c.word, two), c.afterTwo);
        EXPECT_EQ(rules::StillPossible(c.word, two), c.afterTwo == WordMark::None);
    }
    EXPECT_TRUE(rules::AlreadyGuessed("SHINE", two));
    EXPECT_FALSE(rules::AlreadyGuessed("SHINE", one));
}

TEST(BestGame, BoardsKnownByHand) {
    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        int best;
    };
    const Case cases[] = {
        {"no board", {}, 0},
        {"one word", {"TENT"}, 1},
        {"two words: one may miss", {"TENT", "BOLD"}, 2},
        {"two spelled alike: either finds it", {"TENT", "TENT"}, 1},
        // No letter in common anywhere: each guess rules out only itself.
        {"four strangers", {"AAAA", "BBBB", "CCCC", "DDDD"}, 4},
        {"thirteen strangers",
         {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG", "HHHH", "IIII", "JJJJ", "KKKK", "LLLL", "MMMM"},
         13},
        // ABCDE tells every other word apart by its likeness (4, 3, 2, 1, 0).
        {"one word splits the rest", {"ABCDX", "ABCYY", "ABCDE", "ABZZZ", "AWWWW", "VVVVV"}, 2},
        // Two pairs: any guess leaves its partner and the other pair apart, so two guesses.
        {"two pairs", {"AAAB", "AAAA", "BBBB", "BBBA"}, 2},
        // AABB shows 2 to both AAAA and BBBB, and no other word tells anything from CCCC: no
        // first guess leaves one word a likeness, so three guesses.
        {"no first guess tells all apart", {"AAAA", "BBBB", "CCCC", "AABB"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::BestGame(c.candidates), c.best);
    }
}

// The same question answered by brute force over every order of guesses, for small boards.
int Naive(const std::vector<std::string>& all, const std::vector<int>& possible) {
    if (possible.size() == 1) return 1;
    int best = 1 << 20;
    for (std::size_t g = 0; g < all.size(); ++g) {
        std::map<int, std::vector<int>> classes;
        for (int p : possible) classes[rules::Likeness(all[g], all[static_cast<std::size_t>(p)])].push_back(p);
        const int found = static_cast<int>(all[g].size());
        if (classes.size() == 1 && classes.begin()->first != found) continue;
        int worst = 1;
        for (const auto& [likeness, rest] : classes)
            if (likeness != found) worst = std::max(worst, 1 + Naive(all, rest));
        best = std::min(best, worst);
    }
    return best;
}

TEST(BestGame, AgreesWithBruteForceOnRandomBoards) {
    plat::RandomSource random(2026);
    for (int board = 0; board < 300; ++board) {
        const int n = random.Range(1, 8);
        std::vector<std::string> words;
        for (int w = 0; w < n; ++w) {
            std::string word;
            for (int i = 0; i < 4; ++i) word += static_cast<char>('A' + random.Range(0, 3));
            words.push_back(word);
        }
        std::vector<int> all(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) all[static_cast<std::size_t>(i)] = i;
        SCOPED_TRACE(board);
        ASSERT_EQ(rules::BestGame(words), Naive(words, all));
    }
}

// A perfect player by brute force: every guess keeps the surest win (Naive), and of those the
// one whose guesses, added up over the possible passwords, are fewest; the first where tied.
struct NaivePlan {
    int guess = -1;
    int total = 0;
};
NaivePlan NaivePerfect(const std::vector<std::string>& all, const std::vector<int>& possible) {
    if (possible.size() == 1) return {possible.front(), 1};
    const int sure = Naive(all, possible);
    NaivePlan best{-1, 1 << 20};
    for (std::size_t g = 0; g < all.size(); ++g) {
        std::map<int, std::vector<int>> classes;
        for (int p : possible) classes[rules::Likeness(all[g], all[static_cast<std::size_t>(p)])].push_back(p);
        const int found = static_cast<int>(all[g].size());
        if (classes.size() == 1 && classes.begin()->first != found) continue;
        int worst = 1;
        int total = 0;
        for (const auto& [likeness, rest] : classes) {
            total += static_cast<int>(rest.size());
            if (likeness == found) continue;
            worst = std::max(worst, 1 + Naive(all, rest));
            total += NaivePerfect(all, rest).total;
        }
        if (worst == sure && total < best.total) best = {static_cast<int>(g), total};
    }
    return best;
}

int NaiveGuesses(const std::vector<std::string>& all, std::vector<int> possible, int password) {
    const std::string& word = all[static_cast<std::size_t>(password)];
    for (int guesses = 1;; ++guesses) {
        const std::string& guess = all[static_cast<std::size_t>(NaivePerfect(all, possible).guess)];
        const int shown = rules::Likeness(guess, word);
        if (shown == static_cast<int>(guess.size())) return guesses;
        std::erase_if(possible,
                      [&](int p) { return rules::Likeness(guess, all[static_cast<std::size_t>(p)]) != shown; });
    }
}

TEST(PerfectPlay, BoardsKnownByHand) {
    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        const char* password;
        int perfect;
    };
    const Case cases[] = {
        {"no board", {}, "TENT", 0},
        {"not on the board", {"TENT", "BOLD"}, "MOLD", 0},
        {"one word", {"TENT"}, "TENT", 1},
        // Strangers tell nothing: the perfect player tries them in the board's order.
        {"the first stranger", {"AAAA", "BBBB", "CCCC", "DDDD"}, "AAAA", 1},
        {"the last stranger", {"AAAA", "BBBB", "CCCC", "DDDD"}, "DDDD", 4},
        // ABCDX (first) and ABCDE tell every other word apart: the perfect player opens with ABCDX.
        {"the first splitter", {"ABCDX", "ABCYY", "ABCDE", "ABZZZ", "AWWWW", "VVVVV"}, "ABCDX", 1},
        {"after the splitter", {"ABCDX", "ABCYY", "ABCDE", "ABZZZ", "AWWWW", "VVVVV"}, "ABCDE", 2},
        // Only BBBC, third on the board, tells the other three apart: the sure win comes first.
        {"the sure win before the board's order", {"AAAA", "BBBB", "BBBC", "CCCC"}, "BBBC", 1},
        {"found by the second", {"AAAA", "BBBB", "BBBC", "CCCC"}, "AAAA", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules::PerfectPlay(c.candidates, c.password), c.perfect);
    }
}

TEST(PerfectPlay, AgreesWithBruteForceAndNeverPassesTheSureWin) {
    plat::RandomSource random(39);
    for (int board = 0; board < 200; ++board) {
        const int n = random.Range(1, 7);
        std::vector<std::string> words;
        for (int w = 0; w < n; ++w) {
            std::string word;
            for (int i = 0; i < 4; ++i) word += static_cast<char>('A' + random.Range(0, 3));
            words.push_back(word);
        }
        std::vector<int> all(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) all[static_cast<std::size_t>(i)] = i;
        SCOPED_TRACE(board);
        const int sure = rules::BestGame(words);
        for (int p = 0; p < n; ++p) {
            // A word spelled like an earlier one is found as that one.
            const int first = static_cast<int>(
                std::find(words.begin(), words.end(), words[static_cast<std::size_t>(p)]) - words.begin());
            const int perfect = rules::PerfectPlay(words, words[static_cast<std::size_t>(p)]);
            ASSERT_EQ(perfect, NaiveGuesses(words, all, first)) << words[static_cast<std::size_t>(p)];
            EXPECT_GE(perfect, 1);
            EXPECT_LE(perfect, sure);
        }
    }
}

TEST(PossibleWhenGuessed, EachGuessAgainstTheLikenessShownBeforeIt) {
    // STORE showed 4: SHONE (3 with STORE) could not be it; STONE (4 with both) could; STORE
    // again could not, having shown 4 already.
    const std::vector<Guess> guesses{{"STORE", 4}, {"SHONE", 4}, {"STONE", 4}, {"STORE", 4}};
    EXPECT_EQ(rules::PossibleWhenGuessed(guesses), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(rules::PossibleWhenGuessed({}).empty());
}

}  // namespace
