#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"

// The assist of the settings page, off unless the player turns it on: guessed words marked on
// the board and a repeat of one ignored, and the words the likeness shown rules out dimmed.
class AssistManager : public plat::Component {
public:
    static inline plat::InstanceCache<AssistManager> Instance;
    static AssistManager& Get() { return Instance.Get(); }
    static inline const std::string ON_TEXT = "ASSIST: ON";
    static inline const std::string OFF_TEXT = "ASSIST: OFF";

    plat::Element* assistStateUI = nullptr;

    void Awake() override;
    void ToggleAssist();
    void UpdateText();
    bool Enabled() const { return enabled_; }
    // Every word on the board takes the mark the guesses so far give it; none with the assist off.
    void MarkBoard();
    // The game ended: the board goes back to its plain look for the end effect.
    void ClearMarks();

private:
    bool enabled_ = false;
};
