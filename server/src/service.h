#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database.h"
#include "http_types.h"
#include "metrics.h"
#include "rate_limit.h"
#include "rules/draw.h"

// The service's API: a request in, its answer out. It keeps no state of its own beyond rate
// limits and counters; everything a player has is in the database, so processes can share one.
namespace zs {

struct Config {
    std::vector<std::string> leaderboards{"CgkIzb7Kq1EQAhAB"};
    std::vector<std::string> allowOrigins;
    // The shortest game: a board printed, one tap, the end shown. Caps how fast a score can grow.
    int minGameSeconds = 4;
    // Games before the first report of an account are counted from here (the game's release),
    // since a player may have played long before signing in.
    std::int64_t playSince = 1735689600;  // 2025-01-01 00:00 UTC
    RateLimit perAddress{20, 40};
    RateLimit perToken{10, 20};
    RateLimit signUps{5.0 / 60, 5};
    bool logRequests = true;
    // Behind a local proxy (nginx): the client's address is its X-Real-IP, when the peer is this machine.
    bool behindProxy = false;
    // The shipped word list the daily boards are dealt from.
    rules::WordList words;
    // Seconds since 1970-01-01 UTC; tests set their own.
    std::function<double()> now;
};

// One database connection for the calling thread, opened when first needed.
using ConnectionSource = std::function<Database&()>;

class Service {
public:
    // `reads`, when given, serves the GET requests (a streaming replica): everything else, and a
    // token the replica does not know yet, goes to `connection` (the primary).
    Service(Config config, ConnectionSource connection, ConnectionSource reads = {});
    ~Service();
    Response Handle(const Request& request);
    const Config& Settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zs
