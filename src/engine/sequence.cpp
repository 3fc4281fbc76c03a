#include "engine/sequence.h"

#include <exception>

#include "sys/clock.h"
#include "sys/log.h"

namespace plat {

void Sequence::promise_type::unhandled_exception() {
    Log::Warn("A timed sequence threw; stopping");
    std::terminate();
}

void Sequence::Destroy() {
    if (handle_) {
        handle_.destroy();
        handle_ = {};
    }
}

void Sequence::Start() {
    if (handle_ && !handle_.done()) handle_.resume();
}

Sequence::Handle Sequence::Innermost() const {
    Handle h = handle_;
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

bool Sequence::Step() {
    if (Done()) return false;
    Handle leaf = Innermost();
    auto& p = leaf.promise();
    // A nanosecond of slack, so thirty 1/60 s frames make half a second despite rounding.
    if (!p.waiting || Clock::Frame() <= p.waitFrame || Clock::Time() + 1e-9 < p.waitUntil) return false;
    p.waiting = false;
    leaf.resume();  // may finish and hand control back to the enclosing sequences
    return true;
}

double Sequence::WakeTime() const {
    if (Done()) return -1.0;
    Handle leaf = Innermost();
    return leaf.promise().waiting ? leaf.promise().waitUntil : -1.0;
}

bool NestedSequence::await_suspend(Sequence::Handle waiting) {
    // The nested sequence's first step runs now; without a parent set, its end
    // cannot resume the outer one while the outer is still suspending.
    inner.handle_.resume();
    if (inner.handle_.done()) return false;
    outer = waiting;
    inner.handle_.promise().parent = waiting;
    waiting.promise().child = inner.handle_;
    return true;
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waiting = true;
    p.waitFrame = Clock::Frame();
    p.waitUntil = Clock::Time() + seconds;
}

}  // namespace plat
