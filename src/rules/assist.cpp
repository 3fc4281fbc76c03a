#include "assist.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>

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
// solved: at most 2^n sets, and only those the guesses can reach are visited.
class Search {
public:
    explicit Search(const std::vector<std::string>& words) : words_(words), n_(static_cast<int>(words.size())) {
        likeness_.assign(static_cast<std::size_t>(n_ * n_), 0);
        for (int a = 0; a < n_; ++a)
            for (int b = 0; b < n_; ++b) likeness_[Index(a, b)] = Likeness(At(a), At(b));
    }

    // Guesses still needed in the worst case when the password is one of `possible`.
    int Solve(std::uint32_t possible) {
        if (std::popcount(possible) == 1) return 1;
        if (const auto it = memo_.find(possible); it != memo_.end()) return it->second;
        int best = std::numeric_limits<int>::max();
        for (int g = 0; g < n_; ++g) {
            // Split the possible passwords by the likeness this guess would show.
            std::map<int, std::uint32_t> classes;
            for (int p = 0; p < n_; ++p)
                if (possible & (1u << p)) classes[likeness_[Index(g, p)]] |= 1u << p;
            const int found = static_cast<int>(At(g).size());
            if (classes.size() == 1 && !classes.count(found)) continue;  // learns nothing
            int worst = 1;
            for (const auto& [likeness, rest] : classes) {
                if (likeness == found) continue;  // this guess was the password
                worst = std::max(worst, 1 + Solve(rest));
                if (worst >= best) break;
            }
            best = std::min(best, worst);
        }
        memo_[possible] = best;
        return best;
    }

private:
    std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a * n_ + b); }
    const std::string& At(int i) const { return words_[static_cast<std::size_t>(i)]; }

    const std::vector<std::string>& words_;
    int n_;
    std::vector<int> likeness_;
    std::map<std::uint32_t, int> memo_;
};

}  // namespace

int BestGame(const std::vector<std::string>& candidates) {
    const int n = static_cast<int>(candidates.size());
    if (n == 0 || n > BEST_GAME_MAX_CANDIDATES) return 0;
    Search search(candidates);
    return search.Solve((1u << n) - 1u);
}

}  // namespace rules
