#pragma once

#include "engine/component.h"

// Diagnostic frame-time overlay in the top-left corner.
class FPSDisplay : public plat::Component {
public:
    float deltaTime = 0.0f;

    void Update() override;
    void OnGUI(plat::Gui& gui) override;
    // It measures frames, so it asks for every one.
    double WakeTime() const override { return 0.0; }
};
