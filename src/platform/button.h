#pragma once

#include <functional>

#include "platform/component.h"

namespace plat {

// A plain tappable element: calls its binding on click while interactable.
class Button : public Component {
public:
    explicit Button(std::function<void()> binding = {}) : onClick(std::move(binding)) {}
    bool interactable = true;
    std::function<void()> onClick;

    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerData&) override {
        if (interactable && onClick) onClick();
    }
};

}  // namespace plat
