#include "flow/prompt_line.h"

#include <algorithm>
#include <cmath>

#include "core/group_manager.h"
#include "engine/element.h"
#include "flow/terminal_cursor.h"
#include "sys/clock.h"

void PromptLine::Awake() {
    bonusesSeen_ = GroupManager::bonusesFired;
    Update();
}

void PromptLine::Update() {
    const double now = plat::Clock::Time();
    if (GroupManager::bonusesFired != bonusesSeen_) {
        bonusesSeen_ = GroupManager::bonusesFired;
        switch (GroupManager::lastBonusOutcome) {
            case GroupManager::BonusOutcome::LifeAdded:
                message_ = ATTEMPT_RESTORED;
                break;
            case GroupManager::BonusOutcome::LivesFull:
                message_ = ATTEMPTS_FULL;
                break;
            case GroupManager::BonusOutcome::DudRemoved:
                message_ = DUD_REMOVED;
                break;
            case GroupManager::BonusOutcome::NoDudLeft:
                message_ = NO_DUD_LEFT;
                break;
        }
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
    double wake = now + (BLINK_SECONDS - phase);
    if (messageUntil_ > now) wake = std::min(wake, messageUntil_);
    return wake;
}
