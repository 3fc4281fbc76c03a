#include "theme/theme_manager.h"

#include <initializer_list>

#include "core/ui_button.h"
#include "engine/button.h"
#include "engine/element.h"
#include "storage/save_load.h"
#include "theme/palette.h"

namespace {
// Far enough from the text colour to read as off in every palette, near enough to read.
constexpr float DISABLED_FADE = 0.55f;

void Paint(plat::Element* e, const plat::Colour& c) {
    if (e) e->SetColour(c);
}
void PaintAll(std::initializer_list<plat::Element*> elements, const plat::Colour& c) {
    for (plat::Element* e : elements) Paint(e, c);
}
}  // namespace

void ThemeManager::LoadSavedTheme() {
    currentPaletteID = SaveLoad::GetIntPref(SaveLoad::THEME_KEY, 0);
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
            plat::Element& entry = guessContainer->Child(i);
            for (std::size_t c = 0; c < entry.ChildCount(); ++c) Paint(&entry.Child(c), fore);
        }
    }
}

void ThemeManager::DrawSavedTheme() {
    const Palette& p = Palette::palettes[static_cast<std::size_t>(currentPaletteID)];
    PaintCommon(p.fore, p.back);
    PaintAll({likeness,         guess,
              guessTemplate,    likenessTemplate,
              promptLine,       guessBest,
              gamePractice,     possibleTemplate,
              guessPerfect,     guessPossibleNote,
              winCondition,     pauseTitle,
              gameTitle,        iconFore,
              trophyIcon,       freePlayTitle,
              freePlayDesc,     freePlayScore,
              freeTrophyIcon,   freePlayMessage,
              settingsTitle,    forePanel,
              nextTip,          aboutTitle,
              aboutURL,         relevantTitle,
              relevantMoreInfo, relevantAgreeBack,
              relevantDecline,  ageTitle,
              age3Back,         age7Back,
              age12Back,        age16Back,
              resetTitle,       resetAgreeBack,
              resetDecline,     relevantDeclineBack,
              resetDeclineBack},
             p.fore);
    PaintAll({pauseBackground, backPanel, relevantDeclineFill, relevantAgree, relevantBackground, age3Text, age7Text,
              age12Text, age16Text, ageBackground, resetDeclineFill, resetAgree, resetBackground},
             p.back);
    PaintAll({chanceHeader,
              pauseButton,
              pauseContinue,
              pauseExit,
              difficultyHeader,
              difficulty,
              howToPlay,
              freePlay,
              settings,
              about,
              iconBack,
              freePlayEasy,
              freePlayMedium,
              freePlayHard,
              freePlayReturn,
              settingsCycle,
              settingsSound,
              settingsAssist,
              settingsResetStats,
              settingsPrivacyOptions,
              settingsLoginState,
              settingsHandle,
              settingsAgeVerification,
              settingsReturn,
              textPanel,
              prevTip,
              tutorialReturn,
              aboutDesc,
              aboutDescTwo,
              aboutReturn,
              relevantInfo,
              ageInfo,
              resetInfo},
             p.textContrast);
    PaintAll({freePlayDailyNote}, p.fore);
    PaintAll({dailyHeader, pauseExitNote, notSavedNotice, scoreNotSaved}, p.fore);
    PaintAll({freePlayRecord}, p.textContrast);
    PaintDailyEntry();
    for (plat::Element* e : recordAccent) Paint(e, p.fore);
    for (plat::Element* e : recordText) Paint(e, p.textContrast);
}

void ThemeManager::PaintDailyEntry() {
    if (!freePlayDaily) return;
    const Palette& p = Palette::palettes[static_cast<std::size_t>(currentPaletteID)];
    const plat::Button* button = freePlayDaily->GetComponent<plat::Button>();
    const bool open = !button || button->interactable;
    freePlayDaily->SetColour(open ? p.textContrast : plat::Mix(p.textContrast, p.back, DISABLED_FADE));
}

void ThemeManager::DrawTestTheme() {
    PaintCommon(defaultForeColor, defaultBackColor);
    Paint(likeness, defaultForeColor);
    Paint(guess, defaultForeColor);
    Paint(promptLine, defaultForeColor);
    Paint(guessBest, defaultForeColor);
    Paint(guessPerfect, defaultForeColor);
    Paint(guessPossibleNote, defaultForeColor);
}
