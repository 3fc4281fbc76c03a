#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace plat {

// A start split into steps that run in order: back to back where nothing waits for the thread,
// or one per task where a browser must paint and answer input in between.
class StagedStart {
public:
    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Runs the next step; false when none was left.
    bool RunNext() {
        if (next_ >= steps_.size()) return false;
        // Moved out first: a step may add further steps, which moves the list.
        std::function<void()> step = std::move(steps_[next_++]);
        step();
        return true;
    }
    void RunAll() {
        while (RunNext()) {
        }
    }
    bool Done() const { return next_ >= steps_.size(); }

private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

}  // namespace plat
