#pragma once

#include <functional>

#include "engine/component.h"
#include "sys/sound.h"

namespace plat {

// A plain tappable element: calls its binding on click while interactable.
class Button : public Component {
public:
    explicit Button(std::function<void()> binding = {}) : onClick(std::move(binding)) {}
    bool interactable = true;
    // Whether the keyboard focus stops here; a button with a key of its own may opt out.
    bool focusable = true;
    // The screen's first key shows the focus here (a next button before a previous one).
    bool firstFocus = false;
    std::function<void()> onClick;

    bool Focusable() const override { return interactable && focusable && onClick; }
    bool FirstFocus() const override { return firstFocus; }

    bool HandlesPointer() const override { return true; }
    bool TakesPress() const override { return interactable && onClick; }
    // The sound follows the binding, so switching sound on is heard and switching it off is not.
    void OnPointerClick(const PointerData&) override {
        if (!interactable || !onClick) return;
        onClick();
        Sound::Play(Sound::BUTTON_PRESS);
    }
};

}  // namespace plat
