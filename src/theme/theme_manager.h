#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/types.h"
#include "sys/fresh_start.h"

class UI_Button;

// Holds every themed element and paints them all from the current palette.
class ThemeManager : public plat::Component {
public:
    static inline plat::InstanceCache<ThemeManager> Instance;
    static ThemeManager& Get() { return Instance.Get(); }
    static inline int currentPaletteID = 0;
    static inline const bool freshStart_ = plat::FreshStart::Register([] { currentPaletteID = 0; });

    void LoadSavedTheme();
    void CyclePalette();
    void SaveCurrentTheme();
    int GetCurrentTheme() const { return currentPaletteID; }
    void DrawTestTheme();
    // The daily entry in the text colour, or faded towards the background while it cannot be
    // played (its note says why).
    void PaintDailyEntry();

    using E = plat::Element*;
    plat::Scene* mainCamera = nullptr;
    plat::Colour defaultForeColor;
    plat::Colour defaultBackColor;
    std::vector<UI_Button*> allButtons;
    E chanceHeader = nullptr;
    std::vector<plat::Element*> lives;
    E guessContainer = nullptr;
    E likeness = nullptr, guess = nullptr, guessTemplate = nullptr, likenessTemplate = nullptr, promptLine = nullptr,
      guessBest = nullptr, gamePractice = nullptr, possibleTemplate = nullptr, guessPerfect = nullptr,
      guessPossibleNote = nullptr;
    E pauseButton = nullptr, winCondition = nullptr;
    E pauseTitle = nullptr, pauseContinue = nullptr, pauseExit = nullptr, pauseBackground = nullptr;
    E difficultyHeader = nullptr, difficulty = nullptr;
    E gameTitle = nullptr, howToPlay = nullptr, freePlay = nullptr, settings = nullptr, about = nullptr;
    E iconBack = nullptr, iconFore = nullptr, trophyIcon = nullptr;
    E freePlayTitle = nullptr, freePlayDesc = nullptr, freePlayEasy = nullptr, freePlayMedium = nullptr,
      freePlayHard = nullptr, freePlayScore = nullptr, freePlayReturn = nullptr, freeTrophyIcon = nullptr,
      freePlayMessage = nullptr;
    E freePlayDaily = nullptr, freePlayDailyNote = nullptr, freePlayRecord = nullptr;
    // The daily game's header and exit warning, and the line saying nothing is saved.
    E dailyHeader = nullptr, pauseExitNote = nullptr, notSavedNotice = nullptr, scoreNotSaved = nullptr;
    // The record page: headings and bars in the accent, figures and buttons in the text colour.
    std::vector<plat::Element*> recordAccent, recordText;
    E settingsTitle = nullptr, settingsCycle = nullptr, settingsResetStats = nullptr, settingsPrivacyOptions = nullptr,
      settingsLoginState = nullptr, settingsAgeVerification = nullptr, settingsReturn = nullptr,
      settingsSound = nullptr, settingsAssist = nullptr, settingsHandle = nullptr;
    E forePanel = nullptr, backPanel = nullptr, textPanel = nullptr, prevTip = nullptr, nextTip = nullptr,
      tutorialReturn = nullptr;
    E aboutTitle = nullptr, aboutDesc = nullptr, aboutDescTwo = nullptr, aboutURL = nullptr, aboutReturn = nullptr;
    E relevantTitle = nullptr, relevantInfo = nullptr, relevantMoreInfo = nullptr, relevantAgreeBack = nullptr,
      relevantDeclineBack = nullptr, relevantAgree = nullptr, relevantDecline = nullptr, relevantBackground = nullptr,
      relevantDeclineFill = nullptr;
    E ageTitle = nullptr, ageInfo = nullptr, age3Back = nullptr, age7Back = nullptr, age12Back = nullptr,
      age16Back = nullptr, age3Text = nullptr, age7Text = nullptr, age12Text = nullptr, age16Text = nullptr,
      ageBackground = nullptr;
    E resetTitle = nullptr, resetInfo = nullptr, resetAgreeBack = nullptr, resetDeclineBack = nullptr,
      resetAgree = nullptr, resetDecline = nullptr, resetBackground = nullptr, resetDeclineFill = nullptr;

private:
    void DrawSavedTheme();
    void PaintCommon(plat::Colour fore, plat::Colour back);
};
