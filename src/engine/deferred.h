#pragma once

#include <functional>

#include "sys/fresh_start.h"

namespace plat {

// Callbacks of the service clients: posted now, run at the start of a later frame,
// never inside the call that posted them.
class Deferred {
public:
    static void Post(std::function<void()> callback);
    // Runs what was posted before this call; what those callbacks post waits a frame more.
    static void RunDue();
    static bool Pending();
    static void Clear();

private:
    static inline const bool freshStart_ = FreshStart::Register(&Clear);
};

}  // namespace plat
