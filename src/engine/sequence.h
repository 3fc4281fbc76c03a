#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace plat {

// A timed sequence: a C++20 coroutine whose first step runs inside the call that
// starts it (Component::StartSequence), and whose `co_await Wait(s)` resumes on a
// later frame once s seconds of game time have passed. `co_await` of another
// Sequence starts it at once and resumes when it has ended.
class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        double waitUntil = 0.0;
        std::uint64_t waitFrame = 0;
        bool waiting = false;
        Handle child;                    // the nested sequence being awaited
        std::coroutine_handle<> parent;  // resumed when this one ends

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Transfer {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    auto next = h.promise().parent;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Transfer{};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Destroy(); }

    bool Done() const { return !handle_ || handle_.done(); }

    // Runs the first step (up to the first wait); the owner calls it once.
    void Start();
    // Resumes the innermost waiting step if its wait is over; true when it ran.
    bool Step();
    // Game time at which the innermost wait ends, or a negative value when not waiting.
    double WakeTime() const;

    friend struct NestedSequence;

private:
    void Destroy();
    Handle Innermost() const;
    Handle handle_;
};

// Awaiting a sequence inside another runs the nested one as described above.
struct NestedSequence {
    Sequence inner;
    Sequence::Handle outer;
    bool await_ready() const noexcept { return inner.Done(); }
    bool await_suspend(Sequence::Handle waiting);
    void await_resume() const noexcept {
        if (outer) outer.promise().child = {};
    }
};
inline NestedSequence operator co_await(Sequence&& s) { return NestedSequence{std::move(s), {}}; }

// `co_await Wait(seconds)`: at least until the next frame, and until the time has passed.
struct Wait {
    double seconds = 0.0;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace plat
