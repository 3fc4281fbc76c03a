#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (an address, a token's hash): `rate` a second, up to `burst` at once.
// Each process keeps its own; in front of several processes the proxy's limit is the shared one.
namespace zs {

struct RateLimit {
    double rate = 10;
    double burst = 20;
};

class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : limit_(limit) {}
    // 0 when the request may go ahead, else the seconds until it could (at least 1).
    int Take(const std::string& key, double nowSeconds);

private:
    struct Bucket {
        double tokens = 0;
        double at = 0;
    };
    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double lastSweep_ = 0;
};

}  // namespace zs
