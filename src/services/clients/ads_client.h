#pragma once

#include <functional>
#include <optional>

#include "sys/fresh_start.h"

namespace plat {

// The advertising client: request configuration and initialisation. Nothing leaves
// the machine; the local client records what it was given.
enum class TagForChildDirectedTreatment { Unspecified, False, True };
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

class RequestConfigurationBuilder {
public:
    RequestConfigurationBuilder& SetTagForChildDirectedTreatment(TagForChildDirectedTreatment tag) {
        config_.tagForChildDirectedTreatment = tag;
        return *this;
    }
    RequestConfigurationBuilder& SetMaxAdContentRating(MaxAdContentRating rating) {
        config_.maxAdContentRating = rating;
        return *this;
    }
    RequestConfiguration Build() const { return config_; }

private:
    RequestConfiguration config_;
};

struct InitializationStatus {
    bool complete = true;
};

class AdsClient {
public:
    static void SetRequestConfiguration(const RequestConfiguration& config);
    // The callback runs once, on a later frame.
    static void Initialize(std::function<void(InitializationStatus)> onComplete);

    // What the client was given in this run, for tests and the state dump.
    static const std::optional<RequestConfiguration>& Configuration();
    static int InitializeCalls();
    static void ResetState();

private:
    static inline const bool freshStart_ = FreshStart::Register(&ResetState);
};

const char* RatingName(MaxAdContentRating rating);

}  // namespace plat
