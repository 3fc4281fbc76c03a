#pragma once

#include <string>

#include "engine/component.h"
#include "engine/types.h"
#include "rules/assist.h"
#include "sys/fresh_start.h"

namespace plat {
class Element;
}

// One cell of either terminal. Its look changes only when the group registry
// recolours its group, through the same enter and exit operations called without
// pointer data.
class UI_Button : public plat::Component {
public:
    bool isEnabled = true;
    plat::Element* buttonImage = nullptr;
    plat::Element* buttonText = nullptr;
    plat::Colour hoverEnterTextColour;
    plat::Colour hoverExitTextColour;
    plat::Colour hoverEnterImageColour;
    plat::Colour hoverExitImageColour;
    int groupID = 0;
    // Menu buttons open pages; their taps are never judged as guesses.
    bool submitsGuess = true;
    // A row's address only labels it: the pointer never lights it as it does a button.
    bool lights = true;

    void Awake() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerEnter(const plat::PointerData* data) override;
    void OnPointerExit(const plat::PointerData* data) override;
    void OnPointerClick(const plat::PointerData& data) final;
    bool TakesPress() const override { return isEnabled && submitsGuess; }
    bool Lights() const override { return lights; }
    // A menu word with the keyboard focus shows it as the pointer's hover does.
    bool DrawFocus(bool focused) override;

    // The label's text (empty when the scene gave the cell no label).
    std::string Label() const;
    void SetLabel(std::string text);
    bool Highlighted() const { return highlighted; }

    // The assist's mark on a word: a guessed word sits on a tinted block, a word ruled out is
    // dimmed; both keep their letters readable, from the palette's own two colours.
    void SetMark(rules::WordMark _mark);
    rules::WordMark Mark() const { return mark; }
    plat::Colour RestingTextColour() const;
    plat::Colour RestingImageColour() const;

    // A second press of the same group this soon after the first is a double click or a
    // bouncing finger, not a second guess.
    static constexpr double REPEAT_PRESS_SECONDS = 0.4;
    // 24 frames of 1/60 s add up to 0.4 s give or take a rounding: that is not sooner.
    static constexpr bool Sooner(double elapsed) { return elapsed >= 0.0 && elapsed < REPEAT_PRESS_SECONDS - 1e-6; }
    // Forgets the last press, so a new board never inherits it.
    static void ForgetLastPress();
    static inline const bool freshStart_ = plat::FreshStart::Register(&ForgetLastPress);

private:
    void ApplyLook(bool enter);
    bool highlighted = false;
    rules::WordMark mark = rules::WordMark::None;
};
