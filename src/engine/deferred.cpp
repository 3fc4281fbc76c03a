/*
 * Holds one process-wide queue of callbacks, run in posting order.
 */
#include "engine/deferred.h"

#include <vector>

namespace plat {
namespace {
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}
}  // namespace

void Deferred::Post(std::function<void()> callback) { Queue().push_back(std::move(callback)); }

void Deferred::RunDue() {
    // Emptying the queue before the loop lets a callback post another without invalidating the
    // iteration.
    auto due = std::move(Queue());
    Queue().clear();
    for (auto& callback : due) callback();
}

bool Deferred::Pending() { return !Queue().empty(); }
void Deferred::Clear() { Queue().clear(); }

}  // namespace plat
