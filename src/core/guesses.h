#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sys/fresh_start.h"

// The wrong guesses of the current game, in order: game state beside the lives and the score.
// The guess list shows them and the daily terminal keeps their marks.
class Guesses {
public:
    struct Entry {
        std::string word;
        int likeness = 0;
    };

    static const std::vector<Entry>& List() { return state.value.list; }
    static void Add(std::string _word, int _likeness) { state.value.list.push_back({std::move(_word), _likeness}); }
    static void Clear() { state.value.list.clear(); }

private:
    struct State {
        std::vector<Entry> list;
    };
    static inline plat::FreshState<State> state;
};
