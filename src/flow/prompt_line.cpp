/*
 * Builds the line anew at each update: the prompt, then a timed message or else the lit group's
 * text, then the blinking cursor. A fired bonus is only stored by its callback and turned into
 * words at the next update, while an ignored repeat goes through Say and shows at once. Both write
 * the same message and end time, so the later one replaces the earlier.
 */
#include "flow/prompt_line.h"

#include <algorithm>
#include <cmath>

#include "core/group_manager.h"
#include "engine/element.h"
#include "flow/terminal_cursor.h"
#include "sys/clock.h"

void PromptLine::Awake() {
    GameEvents::OnBonusFired([this](GameEvents::Bonus bonus) { bonus_ = bonus; });
    GameEvents::OnRepeatIgnored([this](const std::string&) { Say(ALREADY_GUESSED); });
    Update();
}

void PromptLine::Update() {
    const double now = plat::Clock::Time();
    if (bonus_) {
        switch (*bonus_) {
            case GameEvents::Bonus::LifeAdded:
                message_ = ATTEMPT_RESTORED;
                break;
            case GameEvents::Bonus::LivesFull:
                message_ = ATTEMPTS_FULL;
                break;
            case GameEvents::Bonus::DudRemoved:
                message_ = DUD_REMOVED;
                break;
            case GameEvents::Bonus::NoDudLeft:
                message_ = NO_DUD_LEFT;
                break;
        }
        bonus_.reset();
        messageUntil_ = now + MESSAGE_SECONDS;
    }
    std::string text = PROMPT;
    if (now < messageUntil_) {
        text += message_;
    } else if (TerminalCursor* cursor = TerminalCursor::Instance.TryGet()) {
        const int group = cursor->LitGroup();
        if (group != -1) text += GroupManager::ShownText(group);
    }
    if (text != text_) {
        // Restarting the blink only on a changed text lets the cursor keep its rhythm while the
        // line stands still.
        text_ = std::move(text);
        blinkFrom_ = now;  // a fresh line shows its cursor at once
    }
    const bool on = std::fmod(now - blinkFrom_, 2.0 * BLINK_SECONDS) < BLINK_SECONDS;
    if (promptText) promptText->SetText(text_ + (on ? CURSOR : " "));
}

void PromptLine::Say(const std::string& _message) {
    message_ = _message;
    messageUntil_ = plat::Clock::Time() + MESSAGE_SECONDS;
    Update();
}

void PromptLine::Clear() {
    // The next update shows the line without it.
    message_.clear();
    messageUntil_ = -1.0;
}

double PromptLine::WakeTime() const {
    const double now = plat::Clock::Time();
    const double phase = std::fmod(now - blinkFrom_, BLINK_SECONDS);
    // Sleeps until the cursor next flips: with blinkFrom_ 10.0 and now 10.7 the phase is 0.2, so
    // the wake is at 11.0.
    double wake = now + (BLINK_SECONDS - phase);
    // A message can run out between two flips, and the line must change then.
    if (messageUntil_ > now) wake = std::min(wake, messageUntil_);
    return wake;
}
