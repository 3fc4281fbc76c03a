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
    // A button that is off but says why: the focus stops on it and a press or the focus calls
    // this instead of the binding.
    std::function<void()> onRefused;

    bool Focusable() const override { return (interactable || onRefused) && focusable && onClick; }
    bool FirstFocus() const override { return firstFocus; }

    bool HandlesPointer() const override { return true; }
    bool TakesPress() const override { return (interactable || onRefused) && onClick; }
    // The sound follows the binding, so switching sound on is heard and switching it off is not.
    void OnPointerClick(const PointerData&) override {
        if (!onClick) return;
        if (!interactable) {
            if (onRefused) onRefused();
            return;
        }
        onClick();
        Sound::Play(Sound::BUTTON_PRESS);
    }
    bool DrawFocus(bool focused) override {
        if (focused && !interactable && onRefused) onRefused();
        return false;  // the ring shows as for any button
    }
};

}  // namespace plat
