/*
 * Stores the installed transport factory and wake function, and hands the wake to each transport
 * it makes.
 */
#include "sys/http.h"

namespace plat {
namespace {
TransportFactory& Factory() {
    static TransportFactory factory;
    return factory;
}
std::function<void()>& Wake() {
    static std::function<void()> wake;
    return wake;
}
}  // namespace

void SetNetworkWake(std::function<void()> wake) { Wake() = std::move(wake); }
const std::function<void()>& NetworkWake() { return Wake(); }

void UseTransportFactory(TransportFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<HttpTransport> MakeTransport() {
    std::unique_ptr<HttpTransport> transport = Factory() ? Factory()() : nullptr;
    // SetWake takes a copy, so a later SetNetworkWake does not reach a transport already made.
    if (transport) transport->SetWake(Wake());
    return transport;
}

HttpAnswer Unreachable(std::string why) {
    HttpAnswer answer;
    answer.error = std::move(why);
    return answer;
}

}  // namespace plat
