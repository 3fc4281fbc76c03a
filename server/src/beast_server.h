#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "http_types.h"

// An HTTP/1.1 server over Boost.Beast: keep-alive, bodies capped before they are read, a
// handler called on one of `threads` I/O threads (it may block: each thread has its own
// database connection).
namespace zs {

struct ServerLimits {
    std::size_t bodyBytes = 4096;
    std::size_t headerBytes = 8192;
    int idleSeconds = 30;
};

using Handler = std::function<Response(const Request&)>;

// Serves until a SIGINT or SIGTERM; false with a message on stderr when the address cannot be bound.
bool Serve(const std::string& address, unsigned short port, int threads, const ServerLimits& limits,
           const Handler& handler);

}  // namespace zs
