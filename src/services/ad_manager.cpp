/*
 * Turns the stored answers into a content rating, hands it to the advertising client and then
 * starts that client. While either answer is -1 nothing is sent, so InitialiseAds must be called
 * again later. The flag is set by the client's callback, not by the call itself.
 */
#include "services/ad_manager.h"

#include "services/neutral_age_manager.h"
#include "services/relevant_manager.h"
#include "sys/log.h"

void AdManager::InitialiseAds() {
    plat::Log::Write("Trying to initalise ADs");
    const int r = RelevantManager::Get().TryGrabRelevantValue();
    const int a = NeutralAgeManager::Get().TryGrabAgeGroup();
    if (r == -1 || a == -1) return;
    plat::RequestConfigurationBuilder builder;
    builder.SetTagForChildDirectedTreatment(plat::TagForChildDirectedTreatment::True);
    plat::MaxAdContentRating rating = plat::MaxAdContentRating::G;
    const char* line = "G Rating";
    // Tested from the top down: 16 and over gives MA, 12 to 15 T, 7 to 11 PG, and the rest keep G.
    if (a > 15)
        rating = plat::MaxAdContentRating::MA, line = "MA Rating";
    else if (a > 11)
        rating = plat::MaxAdContentRating::T, line = "T Rating";
    else if (a > 6)
        rating = plat::MaxAdContentRating::PG, line = "PG Rating";
    builder.SetMaxAdContentRating(rating);
    const plat::RequestConfiguration config = builder.Build();
    plat::Log::Write(line);
    plat::AdsClient::SetRequestConfiguration(config);
    plat::AdsClient::Initialize([this](plat::InitializationStatus status) { HandleInitCompleteAction(status); });
}

void AdManager::HandleInitCompleteAction(plat::InitializationStatus) {
    plat::Log::Write("Initialised Ads");
    isInitalised = true;
}
