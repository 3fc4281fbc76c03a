/*
 * Holds the process-wide transport factory and wake callback and builds each transport from them,
 * using libcurl while no factory is set.
 */
#include "services/clients/http.h"

#include "services/clients/curl_transport.h"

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

void UseTransportFactory(TransportFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<HttpTransport> MakeTransport() {
    // A set factory has the last word here: its null is returned, not replaced by curl.
    std::unique_ptr<HttpTransport> transport = Factory() ? Factory()() : MakeCurlTransport();
    if (transport) transport->SetWake(Wake());
    return transport;
}

HttpAnswer Unreachable(std::string why) {
    HttpAnswer answer;
    answer.error = std::move(why);
    return answer;
}

}  // namespace plat
