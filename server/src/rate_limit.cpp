#include "rate_limit.h"

#include <algorithm>
#include <cmath>

namespace zs {

int RateLimiter::Take(const std::string& key, double now) {
    const std::lock_guard lock(mutex_);
    // Full buckets say nothing a new one would not: dropped now and then, so the map stays small.
    if (now - lastSweep_ > 60) {
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = (it->second.tokens + (now - it->second.at) * limit_.rate >= limit_.burst) ? buckets_.erase(it)
                                                                                           : std::next(it);
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{limit_.burst, now});
    Bucket& b = it->second;
    b.tokens = std::min(limit_.burst, b.tokens + std::max(0.0, now - b.at) * limit_.rate);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / limit_.rate)));
}

}  // namespace zs
