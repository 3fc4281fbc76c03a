#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct HttpRequest {
    std::string method;  // GET, POST, PUT
    std::string url;
    std::string token;  // the bearer token, empty for none
    std::string body;   // JSON, empty for none
};

struct HttpAnswer {
    int status = 0;  // 0: no answer came (refused, unreachable, timed out)
    std::string body;
    std::string error;         // why no answer came, for the log
    double retryAfter = -1.0;  // the server's Retry-After in seconds, -1 when it gave none
};

// Sends requests away from the frame loop. Answers are collected by the transport's own
// thread (or the browser, or Java's) and handed over only by TakeAnswers on the frame loop,
// so nothing here ever waits for the network.
class HttpTransport {
public:
    using Ticket = std::uint64_t;
    struct Done {
        Ticket ticket;
        HttpAnswer answer;
    };
    virtual ~HttpTransport() = default;
    virtual void Send(Ticket ticket, HttpRequest request) = 0;
    // The answers that arrived since the last call, in arrival order.
    virtual std::vector<Done> TakeAnswers() = 0;
    // Called from whichever thread an answer lands on, so an idle frame loop wakes for it.
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }

protected:
    std::function<void()> wake_;
};

// The transport of this platform, as the platform's start installed it (the web page's fetch,
// Android's Java); null where none was, and the caller brings its own (libcurl on the desktop).
using TransportFactory = std::function<std::unique_ptr<HttpTransport>()>;
void UseTransportFactory(TransportFactory factory);
std::unique_ptr<HttpTransport> MakeTransport();

// How a transport wakes an idle frame loop when an answer lands (from any thread).
void SetNetworkWake(std::function<void()> wake);
const std::function<void()>& NetworkWake();

// A transport answers a request it cannot make with this: the service is out of reach.
HttpAnswer Unreachable(std::string why);

}  // namespace plat
