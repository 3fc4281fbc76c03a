#pragma once

#include <map>
#include <string>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The main-menu title: one letter turns into its look-alike at most every 2 seconds.
class TitleEffect : public plat::Component {
public:
    static inline plat::InstanceCache<TitleEffect> Instance;
    static TitleEffect& Get() { return Instance.Get(); }

    TitleEffect();

    bool isRunning = false;
    plat::Element* titleText = nullptr;
    const std::string originalText = "ZORBATIN\nKELVASTRON";
    std::string moddedText;
    static constexpr int titleLength = 19;
    static constexpr float UPDATE_TIME = 2.0f;
    float lastTime = 0.0f;
    int cycleCounter = 0;
    std::map<char, char> leetDict;

    void Restart();
    void Awake() override;
    void Update() override;
    // Sleep until the next swap is due instead of asking for every frame.
    double WakeTime() const override;
};
