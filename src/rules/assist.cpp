#include "assist.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "rules.h"

namespace rules {

bool StillPossible(const std::string& word, const std::vector<Guess>& guesses) {
    return std::all_of(guesses.begin(), guesses.end(),
                       [&](const Guess& g) { return Likeness(g.word, word) == g.likeness; });
}

bool AlreadyGuessed(const std::string& word, const std::vector<Guess>& guesses) {
    return std::any_of(guesses.begin(), guesses.end(), [&](const Guess& g) { return g.word == word; });
}

WordMark MarkOf(const std::string& word, const std::vector<Guess>& guesses) {
    if (AlreadyGuessed(word, guesses)) return WordMark::Guessed;
    return StillPossible(word, guesses) ? WordMark::None : WordMark::RuledOut;
}

namespace {

// Exact minimax over the sets of candidates still possible, each a bit mask, remembered once
// solved in a table of 2^n entries: only the sets the guesses can reach are ever visited.
class Search {
public:
    static constexpr int MAX_LENGTH = 31;

    explicit Search(const std::vector<std::string>& words)
        : n_(static_cast<int>(words.size())), memo_(std::size_t{1} << words.size(), 0) {
        likeness_.assign(static_cast<std::size_t>(n_ * n_), 0);
        for (int a = 0; a < n_; ++a) {
            found_.push_back(static_cast<int>(words[static_cast<std::size_t>(a)].size()));
            for (int b = 0; b < n_; ++b)
                likeness_[Index(a, b)] =
                    Likeness(words[static_cast<std::size_t>(a)], words[static_cast<std::size_t>(b)]);
            longest_ = std::max(longest_, found_.back());
        }
    }

    // Guesses still needed in the worst case when the password is one of `possible`.
    int Solve(std::uint32_t possible) {
        if (std::popcount(possible) == 1) return 1;
        int& known = memo_[possible];
        if (known != 0) return known;
        int best = std::numeric_limits<int>::max();
        std::array<std::uint32_t, MAX_LENGTH + 1> classes{};
        const auto used = static_cast<std::size_t>(longest_ + 1);
        for (int g = 0; g < n_ && best > 2; ++g) {
            // Split the possible passwords by the likeness this guess would show.
            std::fill_n(classes.begin(), used, 0u);
            int kinds = 0;
            for (int p = 0; p < n_; ++p) {
                if (!(possible & (1u << p))) continue;
                std::uint32_t& c = classes[static_cast<std::size_t>(likeness_[Index(g, p)])];
                if (c == 0) ++kinds;
                c |= 1u << p;
            }
            const auto found = static_cast<std::size_t>(found_[static_cast<std::size_t>(g)]);
            if (kinds == 1 && classes[found] == 0) continue;  // learns nothing
            int worst = 1;
            for (std::size_t l = 0; l < used && worst < best; ++l)
                if (classes[l] != 0 && l != found) worst = std::max(worst, 1 + Solve(classes[l]));
            best = std::min(best, worst);
        }
        known = best;
        return best;
    }

private:
    std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a * n_ + b); }

    int n_;
    int longest_ = 0;
    std::vector<int> likeness_;
    std::vector<int> found_;  // the likeness that means a guess was the password
    std::vector<int> memo_;   // 0: not solved yet
};

}  // namespace

int BestGame(const std::vector<std::string>& candidates) {
    const int n = static_cast<int>(candidates.size());
    if (n == 0 || n > BEST_GAME_MAX_CANDIDATES) return 0;
    for (const std::string& w : candidates)
        if (static_cast<int>(w.size()) > Search::MAX_LENGTH) return 0;
    Search search(candidates);
    return search.Solve((1u << n) - 1u);
}

}  // namespace rules
