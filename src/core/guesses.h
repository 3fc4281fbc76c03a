#pragma once

#include <utility>
#include <vector>

#include "rules/assist.h"
#include "sys/fresh_start.h"

// The wrong guesses of the current game, in order: game state beside the lives and the score.
// The guess list shows them, the assist marks the board by them and the daily terminal keeps
// their marks.
class Guesses {
public:
    static const std::vector<rules::Guess>& List() { return state.value.list; }
    static void Add(rules::Guess _guess) { state.value.list.push_back(std::move(_guess)); }
    static void Clear() { state.value.list.clear(); }
    // The assist, as the settings set it: with it on a word guessed already is ignored rather
    // than judged again, and a dud removal takes one not guessed yet.
    static bool AssistOn() { return state.value.assistOn; }
    static void SetAssistOn(bool _on) { state.value.assistOn = _on; }

private:
    struct State {
        std::vector<rules::Guess> list;
        bool assistOn = false;
    };
    static inline plat::FreshState<State> state;
};
