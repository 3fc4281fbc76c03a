#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/instance_cache.h"
#include "engine/types.h"
#include "sys/fresh_start.h"

// A forward declaration is enough here, since only pointers to the class are held.
class UI_Button;

// Holds every themed element and paints them all from the current palette.
class ThemeManager : public plat::Component {
public:
    static inline plat::InstanceCache<ThemeManager> Instance;
    static ThemeManager& Get() { return Instance.Get(); }
    static inline int currentPaletteID = 0;
    // The flag exists for its initialiser, which registers the reset before the program uses the
    // class. Being static, the number would otherwise carry over into a fresh start.
    static inline const bool freshStart_ = plat::FreshStart::Register([] { currentPaletteID = 0; });

    // Reads the saved number, replaces one out of range with 0 and paints.
    void LoadSavedTheme();
    void CyclePalette();
    // Writes the number without painting; CyclePalette already saves by itself.
    void SaveCurrentTheme();
    // An index into Palette::palettes, equal to the id of that palette.
    int GetCurrentTheme() const { return currentPaletteID; }
    void DrawTestTheme();
    // The daily entry in the text colour, or faded towards the background while it cannot be
    // played (its note says why).
    void PaintDailyEntry();

    // What a themed element takes from the palette.
    enum class Role {
        Accent,    // the palette's fore colour: titles, notes, the filled buttons
        Text,      // the text colour: entries, figures and the icons a player presses
        Ground,    // the background: backdrops, and labels on the filled buttons
        GameLine,  // the accent, and the test theme's fore too: the game's headings and lines
    };
    // Themed in that role from now on; the element is returned for the caller to keep.
    plat::Element* Add(Role role, plat::Element& element);
    // Whether the palette paints it: in a role, or one of the parts painted by themselves.
    bool Paints(const plat::Element& element) const;

    plat::Scene* mainCamera = nullptr;
    plat::Colour defaultForeColor;
    plat::Colour defaultBackColor;
    std::vector<UI_Button*> allButtons;
    std::vector<plat::Element*> lives;
    // The guess list, whose entries are painted as they come and go.
    plat::Element* guessContainer = nullptr;
    // The daily entry, faded while it cannot be played.
    plat::Element* freePlayDaily = nullptr;

private:
    std::vector<plat::Element*>& Of(Role role) { return roles_[static_cast<std::size_t>(role)]; }
    void DrawSavedTheme();
    void PaintCommon(plat::Colour fore, plat::Colour back);

    std::array<std::vector<plat::Element*>, 4> roles_;
};
