#include "core/ui_button.h"

#include "core/game_events.h"
#include "core/group_manager.h"
#include "core/guess_manager.h"
#include "engine/element.h"
#include "sys/clock.h"
#include "sys/prefs.h"

namespace {
struct Press {
    int groupID = 0;
    double time = 0.0;
    bool valid = false;
};
// Shared because repeats are judged by group: tapping two different letters of one word in quick
// succession counts as one press.
Press lastPress;
}  // namespace

void UI_Button::ForgetLastPress() { lastPress = {}; }

void UI_Button::Awake() {
    plat::Element& self = GetElement();
    // Fills in only what the scene left unset; the label is taken from the first child, and only
    // if that is a text element.
    if (!buttonText && self.ChildCount() > 0 && self.Child(0).Kind() == plat::ElementKind::Text)
        buttonText = &self.Child(0);
    if (!buttonImage && self.Kind() == plat::ElementKind::Image) buttonImage = &self;
    ApplyLook(false);
}

namespace {
// Far enough from the resting look to be seen in every palette, near enough to read.
constexpr float GUESSED_TINT = 0.3f;
constexpr float RULED_OUT_FADE = 0.55f;
}  // namespace

// Ruling a word out changes only its text colour, while a guessed word changes only its block, so
// the two marks stay distinct.
plat::Colour UI_Button::RestingTextColour() const {
    return mark == rules::WordMark::RuledOut ? plat::Mix(hoverExitTextColour, hoverExitImageColour, RULED_OUT_FADE)
                                             : hoverExitTextColour;
}

plat::Colour UI_Button::RestingImageColour() const {
    return mark == rules::WordMark::Guessed ? plat::Mix(hoverExitImageColour, hoverExitTextColour, GUESSED_TINT)
                                            : hoverExitImageColour;
}

void UI_Button::SetMark(rules::WordMark _mark) {
    if (mark == _mark) return;
    mark = _mark;
    // A highlighted cell keeps its hover colours for now; the new mark appears when the highlight
    // leaves, as the resting colours are worked out from the mark each time.
    if (!highlighted) ApplyLook(false);
}

void UI_Button::ApplyLook(bool enter) {
    highlighted = enter;
    if (buttonText) buttonText->SetColour(enter ? hoverEnterTextColour : RestingTextColour());
    if (buttonImage) buttonImage->SetColour(enter ? hoverEnterImageColour : RestingImageColour());
}

void UI_Button::OnPointerEnter(const plat::PointerData* data) {
    if (!data)
        ApplyLook(true);
    else if (isEnabled && lights)
        GroupManager::HighlightGroup(groupID);
}

void UI_Button::OnPointerExit(const plat::PointerData* data) {
    if (!data)
        ApplyLook(false);
    else if (isEnabled)
        GroupManager::UnHighlightGroup(groupID);
}

void UI_Button::OnPointerClick(const plat::PointerData&) {
    if (!isEnabled) return;
    // Menu groups carry no bonus, but until the menu registers again its IDs may name groups
    // of the finished board, whose bonuses must not fire from the menu.
    if (!submitsGuess) return;
    const double now = plat::Clock::Time();
    if (lastPress.valid && lastPress.groupID == groupID && Sooner(now - lastPress.time)) return;
    lastPress = {groupID, now, true};
    // A game the tap ends is banked after the tap's own moves, and everything the tap changes
    // (a finishing guess's mark, the first-win flag, the score and the record) in one save.
    plat::PrefStore::Batch batch(plat::PrefStore::Current());
    GameEvents::Tap tap;
    GroupManager::ApplyBonus(groupID);
    GuessManager::SubmitGuess(groupID);
}

// A disabled cell is left untouched and reports false, so the caller knows it did not show the
// focus.
bool UI_Button::DrawFocus(bool focused) {
    if (!isEnabled) return false;
    if (focused)
        GroupManager::HighlightGroup(groupID);
    else
        GroupManager::UnHighlightGroup(groupID);
    return true;
}

std::string UI_Button::Label() const { return buttonText ? buttonText->Text() : std::string(); }

void UI_Button::SetLabel(std::string text) {
    if (buttonText) buttonText->SetText(std::move(text));
}
