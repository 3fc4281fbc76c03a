/*
 * Collects reset functions and runs them in the order they were registered.
 */
#include "sys/fresh_start.h"

#include <vector>

namespace plat {

namespace {
// Local to the function, so it exists whenever another file's static initialiser calls Register.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool FreshStart::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void FreshStart::Run() {
    for (const auto& reset : Resets()) reset();
}

}  // namespace plat
