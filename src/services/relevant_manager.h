/*
 * Declares the panel that asks for consent to relevant adverts, with both wordings and the answer
 * last read or given. SetupRelevance puts the first text in place, and Agree or Decline saves the
 * choice and hides the panel.
 */
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The relevant-adverts consent panel and its stored answer.
class RelevantManager : public plat::Component {
public:
    static inline plat::InstanceCache<RelevantManager> Instance;
    static RelevantManager& Get() { return Instance.Get(); }

    // These three start null and must be set before a call that shows the panel or changes its
    // text.
    plat::Element* relevantAdsPanel = nullptr;
    plat::Element* infoText = nullptr;
    plat::Element* moreInfoButtonText = nullptr;
    const std::string basicInfo =
        "Instead of being shown unrelated advertisements, you could see ads relevant to you.\n"
        "You can change your choice at any point from the Settings menu.\n"
        "Please note that not allowing relevant ads does not make the game ad-free.\n\n"
        "By selecting \"I AGREE\" I confirm that I am over the age of 16 and allow my advertising "
        "identifier to be sent to ad partners.";
    const std::string moreInfo =
        "Your advertising ID is a random string of characters that is created when you first started "
        "using your device. This ID can be seen by other apps that you use on your device. By comparing "
        "the apps you've previously used on your device a \"player type profile\" can be created to "
        "suggest more similar apps for you. By clicking \"I AGREE\" you allow us to share this ID with ad "
        "partners so that they can provide suggestions on other apps you might like.";
    const std::string backText = "BACK";
    const std::string moreText = "MORE INFO";
    // True while basicInfo is displayed, false while moreInfo is.
    bool isBasic = true;
    int showRelevantAds = -1;

    void SetupRelevance();
    void ToggleMoreInfo();
    void ShowPanel();
    void HidePanel();
    // Returns 0 or 1 without opening the panel; -1 means it has just been opened and the answer
    // will come through Agree or Decline.
    int TryGrabRelevantValue();
    void Agree();
    void Decline();
    // Whether a choice is stored: reopened from the settings, the panel may be left without one.
    bool Answered() const;
};
