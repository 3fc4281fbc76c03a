#pragma once

#include <optional>
#include <string>

#include "core/game_events.h"
#include "engine/component.h"
#include "engine/instance_cache.h"

// The line under the guess list: `>` and the text of the group that the cursor or the pointer
// lights, with a blinking block cursor; for a while after a bonus it says what the bonus did.
class PromptLine : public plat::Component {
public:
    static inline plat::InstanceCache<PromptLine> Instance;
    static PromptLine& Get() { return Instance.Get(); }

    static inline const std::string PROMPT = ">";
    static inline const std::string CURSOR = "\xE2\x96\x88";  // a full block
    static inline const std::string DUD_REMOVED = "DUD REMOVED";
    static inline const std::string ATTEMPT_RESTORED = "ATTEMPT RESTORED";
    static inline const std::string ATTEMPTS_FULL = "ATTEMPTS FULL";
    // A removal that found every dud gone already.
    static inline const std::string NO_DUD_LEFT = "NO DUD LEFT";
    static inline const std::string ALREADY_GUESSED = "ALREADY GUESSED";
    static constexpr double MESSAGE_SECONDS = 2.0;
    static constexpr double BLINK_SECONDS = 0.5;  // on for this long, then off: one blink a second

    plat::Element* promptText = nullptr;

    void Awake() override;
    void Update() override;
    double WakeTime() const override;
    // Says the message for a while, as after a bonus.
    void Say(const std::string& _message);
    // A game ended or began: what a bonus said belongs to the game before.
    void Clear();
    // The line as the player reads it, without the block cursor.
    const std::string& Text() const { return text_; }

private:
    std::string text_ = PROMPT;
    std::string message_;
    double messageUntil_ = -1.0;
    double blinkFrom_ = 0.0;
    // The last bonus fired, told at the next update.
    std::optional<GameEvents::Bonus> bonus_;
};
