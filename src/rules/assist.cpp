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
        for (int g = 0; g < n_ && best > 2; ++g) best = std::min(best, Worst(g, possible, best));
        known = best;
        return best;
    }

    // Guesses a perfect player needs for `password`: each guess keeps the surest win from where
    // it stands, and of those guesses it takes the one that finds the possible passwords in the
    // fewest guesses all told (the first on the board where they still tie).
    int Perfect(std::uint32_t possible, int password) {
        if (plans_.empty()) plans_.resize(memo_.size());
        for (int guesses = 1;; ++guesses) {
            const int g = PlanFor(possible).guess;
            const int shown = likeness_[Index(g, password)];
            if (shown == found_[static_cast<std::size_t>(g)]) return guesses;
            possible = Split(g, possible)[static_cast<std::size_t>(shown)];
        }
    }

private:
    std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a * n_ + b); }

    using Classes = std::array<std::uint32_t, MAX_LENGTH + 1>;
    // The possible passwords split by the likeness guessing `g` would show.
    Classes Split(int g, std::uint32_t possible) const {
        Classes classes{};
        for (int p = 0; p < n_; ++p)
            if (possible & (1u << p)) classes[static_cast<std::size_t>(likeness_[Index(g, p)])] |= 1u << p;
        return classes;
    }
    // Whether guessing `g` tells nothing: every possible password would show it the same
    // likeness, and none is found by it.
    bool LearnsNothing(const Classes& classes, int g) const {
        const auto found = static_cast<std::size_t>(found_[static_cast<std::size_t>(g)]);
        return classes[found] == 0 &&
               std::count_if(classes.begin(), classes.end(), [](std::uint32_t c) { return c != 0; }) == 1;
    }

    // The worst case of guessing `g` first when the password is one of `possible`, or a value
    // of at least `bound` once it reaches that; `bound` when the guess learns nothing.
    int Worst(int g, std::uint32_t possible, int bound) {
        const Classes classes = Split(g, possible);
        if (LearnsNothing(classes, g)) return bound;
        const auto found = static_cast<std::size_t>(found_[static_cast<std::size_t>(g)]);
        const auto used = static_cast<std::size_t>(longest_ + 1);
        int worst = 1;
        for (std::size_t l = 0; l < used && worst < bound; ++l)
            if (classes[l] != 0 && l != found) worst = std::max(worst, 1 + Solve(classes[l]));
        return worst;
    }

    struct Plan {
        int guess = -1;  // -1: not planned yet
        int total = 0;   // the guesses that find each possible password, added up
    };
    const Plan& PlanFor(std::uint32_t possible) {
        Plan& known = plans_[possible];
        if (known.guess >= 0) return known;
        if (std::popcount(possible) == 1) {
            known = {std::countr_zero(possible), 1};
            return known;
        }
        const int sure = Solve(possible);
        Plan best{-1, std::numeric_limits<int>::max()};
        for (int g = 0; g < n_; ++g) {
            if (Worst(g, possible, sure + 1) != sure) continue;
            const Classes classes = Split(g, possible);
            const auto found = static_cast<std::size_t>(found_[static_cast<std::size_t>(g)]);
            int total = 0;
            for (std::size_t l = 0; l < classes.size(); ++l)
                if (classes[l] != 0) total += std::popcount(classes[l]) + (l == found ? 0 : PlanFor(classes[l]).total);
            if (total < best.total) best = {g, total};
        }
        known = best;
        return known;
    }

    int n_;
    int longest_ = 0;
    std::vector<int> likeness_;
    std::vector<int> found_;   // the likeness that means a guess was the password
    std::vector<int> memo_;    // 0: not solved yet
    std::vector<Plan> plans_;  // made for the first Perfect only
};

}  // namespace

namespace {

bool Searchable(const std::vector<std::string>& candidates) {
    if (candidates.empty() || candidates.size() > static_cast<std::size_t>(BEST_GAME_MAX_CANDIDATES)) return false;
    return std::all_of(candidates.begin(), candidates.end(),
                       [](const std::string& w) { return static_cast<int>(w.size()) <= Search::MAX_LENGTH; });
}

std::uint32_t Everyone(const std::vector<std::string>& candidates) {
    return (std::uint32_t{1} << candidates.size()) - 1u;
}

}  // namespace

int BestGame(const std::vector<std::string>& candidates) {
    if (!Searchable(candidates)) return 0;
    Search search(candidates);
    return search.Solve(Everyone(candidates));
}

int PerfectPlay(const std::vector<std::string>& candidates, const std::string& password) {
    const auto at = std::find(candidates.begin(), candidates.end(), password);
    if (!Searchable(candidates) || at == candidates.end()) return 0;
    Search search(candidates);
    return search.Perfect(Everyone(candidates), static_cast<int>(at - candidates.begin()));
}

std::vector<bool> PossibleWhenGuessed(const std::vector<Guess>& guesses) {
    std::vector<bool> possible;
    for (std::size_t i = 0; i < guesses.size(); ++i)
        possible.push_back(StillPossible(guesses[i].word, {guesses.begin(), guesses.begin() + static_cast<long>(i)}));
    return possible;
}

}  // namespace rules
