#pragma once

#include <functional>
#include <utility>

namespace plat {

// How the game's static state goes back to a fresh start inside one process (a relaunch, a
// test): each holder registers its own reset beside its fields, so no list of them is kept.
class FreshStart {
public:
    // Returns true, so a namespace-scope constant can register at static initialisation.
    static bool Register(std::function<void()> reset);
    static void Run();
};

// The static fields of a game class as one value: a fresh start puts every one of them back to
// its first value, however many there are.
template <class T>
struct FreshState {
    FreshState() {
        FreshStart::Register([this] { value = T{}; });
    }
    void Reset() { value = T{}; }
    T value;
};

}  // namespace plat
