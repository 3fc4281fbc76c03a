/*
 * Paints the registered elements from the palette that currentPaletteID selects. Loading or
 * cycling settles the index first and then runs DrawSavedTheme, which does the shared parts, the
 * role lists and the daily entry in turn. The test theme reuses the shared pass with its own two
 * colours.
 */
#include "theme/theme_manager.h"
#include "engine/scene.h"

#include <algorithm>

#include "core/ui_button.h"
#include "engine/button.h"
#include "engine/element.h"
#include "storage/save_load.h"
#include "theme/palette.h"

namespace {
// Far enough from the text colour to read as off in every palette, near enough to read.
constexpr float DISABLED_FADE = 0.55f;

// Null is accepted, so a button without a text or an image can go through the same loop as the
// others.
void Paint(plat::Element* e, const plat::Colour& c) {
    if (e) e->SetColour(c);
}
}  // namespace

void ThemeManager::LoadSavedTheme() {
    currentPaletteID = SaveLoad::GetIntPref(SaveLoad::THEME_KEY, 0);
    // DrawSavedTheme indexes the array unchecked, so a stored number outside 0 to 5 has to fall
    // back to 0 here.
    if (currentPaletteID > static_cast<int>(Palette::palettes.size()) - 1 || currentPaletteID < 0) currentPaletteID = 0;
    DrawSavedTheme();
}

void ThemeManager::CyclePalette() {
    if (currentPaletteID < static_cast<int>(Palette::palettes.size()) - 1)
        ++currentPaletteID;
    else
        currentPaletteID = 0;
    SaveLoad::SavePref(SaveLoad::THEME_KEY, currentPaletteID);
    DrawSavedTheme();
}

void ThemeManager::SaveCurrentTheme() { SaveLoad::SavePref(SaveLoad::THEME_KEY, currentPaletteID); }

// Camera, life icons, cell buttons and the guess list: shared by both passes.
void ThemeManager::PaintCommon(plat::Colour fore, plat::Colour back) {
    if (mainCamera) {
        mainCamera->SetCameraColour(back);
        mainCamera->Focus().SetColour(fore);
    }
    for (plat::Element* icon : lives) Paint(icon, fore);
    // Hovering swaps the two colours. The resting colours are set directly and also stored as the
    // exit colours, so a button left by the pointer returns to the current palette.
    for (UI_Button* b : allButtons) {
        Paint(b->buttonText, fore);
        Paint(b->buttonImage, back);
        b->hoverEnterTextColour = back;
        b->hoverExitTextColour = fore;
        b->hoverEnterImageColour = fore;
        b->hoverExitImageColour = back;
    }
    if (guessContainer) {
        for (std::size_t i = 0; i < guessContainer->ChildCount(); ++i) {
            // Only the direct children of each entry are coloured, not the entry itself or
            // anything deeper.
            plat::Element& entry = guessContainer->Child(i);
            for (std::size_t c = 0; c < entry.ChildCount(); ++c) Paint(&entry.Child(c), fore);
        }
    }
}

// Keeps a bare pointer, so the element must outlive its use here. Nothing is painted yet: the
// colour arrives with the next draw.
plat::Element* ThemeManager::Add(Role role, plat::Element& element) {
    Of(role).push_back(&element);
    return &element;
}

bool ThemeManager::Paints(const plat::Element& element) const {
    // Compares addresses. Being generic, the lambda serves both as a test on lives and as the
    // predicate over the role lists.
    const auto in = [&](const auto& list) { return std::find(list.begin(), list.end(), &element) != list.end(); };
    if (&element == freePlayDaily || in(lives)) return true;
    if (std::any_of(roles_.begin(), roles_.end(), in)) return true;
    return std::any_of(allButtons.begin(), allButtons.end(),
                       [&](const UI_Button* b) { return b->buttonText == &element || b->buttonImage == &element; });
}

void ThemeManager::DrawSavedTheme() {
    const Palette& p = Palette::palettes[static_cast<std::size_t>(currentPaletteID)];
    PaintCommon(p.fore, p.back);
    for (plat::Element* e : Of(Role::Accent)) Paint(e, p.fore);
    for (plat::Element* e : Of(Role::GameLine)) Paint(e, p.fore);
    for (plat::Element* e : Of(Role::Ground)) Paint(e, p.back);
    for (plat::Element* e : Of(Role::Text)) Paint(e, p.textContrast);
    // Comes last so that its fade wins if the entry is also listed under a role.
    PaintDailyEntry();
}

void ThemeManager::PaintDailyEntry() {
    if (!freePlayDaily) return;
    const Palette& p = Palette::palettes[static_cast<std::size_t>(currentPaletteID)];
    const plat::Button* button = freePlayDaily->GetComponent<plat::Button>();
    // An entry without a button counts as playable and gets the full text colour.
    const bool open = !button || button->interactable;
    freePlayDaily->SetColour(open ? p.textContrast : plat::Mix(p.textContrast, p.back, DISABLED_FADE));
}

// Accent, Ground and Text elements and the daily entry keep the colours they had.
void ThemeManager::DrawTestTheme() {
    PaintCommon(defaultForeColor, defaultBackColor);
    for (plat::Element* e : Of(Role::GameLine)) Paint(e, defaultForeColor);
}
