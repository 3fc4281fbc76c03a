/*
 * Holds counters that several threads may raise at once: a mutex guards those that must agree with
 * each other, while two independent ones are atomic.
 */
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// Counters of the service in Prometheus' text format.
namespace zs {

class Metrics {
public:
    void Request(const std::string& route, int status, double seconds);
    void DatabaseError() { ++databaseErrors_; }
    void RateLimited() { ++rateLimited_; }
    std::string Text() const;

private:
    static constexpr std::array<double, 10> BOUNDS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.5, 1};
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    // Not cumulative: a request raises one slot, the extra last one for durations above 1 second.
    std::array<std::uint64_t, BOUNDS.size() + 1> buckets_{};
    double secondsSum_ = 0;
    std::uint64_t count_ = 0;
    std::atomic<std::uint64_t> databaseErrors_{0};
    std::atomic<std::uint64_t> rateLimited_{0};
};

}  // namespace zs
