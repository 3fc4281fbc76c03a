#pragma once

#include <string>

#include "engine/component.h"
#include "engine/scene.h"

// The settings page's handle row while a game service is in use: pressed, it edits the
// player's handle with the system's text input (a physical keyboard, a phone's on-screen
// one); Return sends it, Escape gives up. A refusal shows its reason in the row a while.
class HandleField : public plat::Component {
public:
    static inline plat::InstanceCache<HandleField> Instance;

    static inline const std::string PREFIX = "HANDLE: ";
    static constexpr std::size_t MAX_BYTES = 32;  // the service takes at most 16; the rest shows why
    static constexpr double NOTE_SECONDS = 4.0;

    void Begin();
    // An edit whose page was left (a tap on the return icon) ends, and the phone's keyboard goes.
    void EndWhenHidden();
    bool Editing() const { return editing_; }
    const std::string& Draft() const { return draft_; }
    // The last answer: empty, "HANDLE CHANGED" or why it was refused.
    const std::string& Note() const { return note_; }

    void Update() override;
    double WakeTime() const override;
    bool OnKey(plat::Key key) override;
    bool OnText(const std::string& text) override;

private:
    void Submit();
    void End();
    void Show();
    std::string Current() const;

    bool editing_ = false;
    bool sending_ = false;
    std::string draft_;
    std::string note_;
    double noteUntil_ = 0.0;
    std::string shown_;
};
