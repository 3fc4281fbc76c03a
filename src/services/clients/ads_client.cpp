/*
 * Keeps the latest request configuration and a count of initialise calls in state shared by the
 * whole process, until ResetState clears both.
 */
#include "services/clients/ads_client.h"

#include "engine/deferred.h"

namespace plat {
namespace {
std::optional<RequestConfiguration> configuration;
int initializeCalls = 0;
}  // namespace

void AdsClient::SetRequestConfiguration(const RequestConfiguration& config) { configuration = config; }

void AdsClient::Initialize(std::function<void(InitializationStatus)> onComplete) {
    ++initializeCalls;
    // Posted rather than called here, so Initialize returns before the callback runs; the closure
    // owns the callback, which therefore outlives this call.
    if (onComplete) Deferred::Post([cb = std::move(onComplete)] { cb(InitializationStatus{}); });
}

const std::optional<RequestConfiguration>& AdsClient::Configuration() { return configuration; }
int AdsClient::InitializeCalls() { return initializeCalls; }

void AdsClient::ResetState() {
    configuration.reset();
    initializeCalls = 0;
}

const char* RatingName(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::G:
            return "G";
        case MaxAdContentRating::PG:
            return "PG";
        case MaxAdContentRating::T:
            return "T";
        case MaxAdContentRating::MA:
            return "MA";
        // Shares the fallback below with values outside the enum.
        case MaxAdContentRating::Unspecified:
            break;
    }
    return "unspecified";
}

}  // namespace plat
