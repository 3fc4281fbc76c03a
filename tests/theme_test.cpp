/*
 * Checks the palette table's exact colours, then launches the game on prepared preferences and
 * reads colours back from live elements. The Theme tests write the preference text with StorePrefs
 * before calling Launch, because the palette shown at launch comes from the stored THEME_KEY.
 * Later expectations are mostly taken from the palette table itself, so the first test, which
 * spells out the bytes, is what ties them to real colours.
 */
#include <gtest/gtest.h>

#include "app/scene_layout.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/game_controller.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "support/session.h"
#include "sys/prefs.h"
#include "theme/palette.h"
#include "theme/theme_manager.h"

using plat::Colour;

namespace {
Colour Bytes(int r, int g, int b) { return Colour::FromBytes(r, g, b); }
}  // namespace

TEST(Palette, TableHoldsTheSixPalettesInOrder) {
    struct Row {
        int id;
        Colour fore, back, text;
    };
    const Colour grey = Bytes(55, 55, 55);
    const Colour light = Bytes(231, 231, 231);
    const Row rows[] = {
        {0, Bytes(255, 78, 78), grey, light},
        {1, Bytes(78, 160, 255), grey, light},
        {2, Bytes(78, 255, 86), grey, light},
        {3, Bytes(255, 182, 78), grey, light},
        {4, light, grey, light},
        {5, grey, light, grey},
    };
    // Stops the test on a wrong size, so the indexing below cannot run past the table.
    ASSERT_EQ(Palette::palettes.size(), 6u);
    for (const Row& row : rows) {
        const Palette& p = Palette::palettes[static_cast<std::size_t>(row.id)];
        EXPECT_EQ(p.id, row.id);
        EXPECT_EQ(p.fore, row.fore) << row.id;
        EXPECT_EQ(p.back, row.back) << row.id;
        EXPECT_EQ(p.textContrast, row.text) << row.id;
    }
    // The rows above are built with FromBytes too, so a wrong scale there could cancel out; this
    // compares one channel with a plain fraction.
    EXPECT_FLOAT_EQ(Palette::DarkBlue.fore.g, 160.0f / 255.0f);
}

// GoogleTest constructs a new fixture object for each test, so each starts with its own Session
// base.
class Theme : public ::testing::Test, protected Session {};

TEST_F(Theme, LaunchShowsTheStoredPaletteOrFallsBackWithoutRewriting) {
    for (const int stored : {0, 1, 2, 3, 4, 5, 9, -1}) {
        SCOPED_TRACE(stored);
        StorePrefs(SETTLED + "int THEME_KEY " + std::to_string(stored) + "\n");
        plat::Scene& scene = Launch();
        // Ids 0 to 5 show as stored; 9 and -1, one beyond each end of the table, both show palette
        // 0.
        const int shown = stored >= 0 && stored <= 5 ? stored : 0;
        const Palette& p = Palette::palettes[static_cast<std::size_t>(shown)];
        EXPECT_EQ(ThemeManager::currentPaletteID, shown);
        EXPECT_EQ(scene.CameraColour(), p.back);
        // Every button of both terminals carries the palette from the first frame.
        const UI_Button* cell = TerminalCreator::Get().allCellButtons.front();
        EXPECT_EQ(cell->buttonText->GetColour(), p.fore);
        EXPECT_EQ(cell->hoverEnterImageColour, p.fore);
        EXPECT_EQ(Named("freePlayEasy").GetColour(), p.textContrast);
        // An unknown id stays stored until the player cycles.
        EXPECT_EQ(plat::PrefStore::Current().GetInt("THEME_KEY", 99), stored);
    }
}

TEST_F(Theme, CyclingGoesRoundTheSixAndStoresEach) {
    StorePrefs(SETTLED + "int THEME_KEY 3\n");
    plat::Scene& scene = Launch();
    PageManager::Get().ShowSettings();
    Frames(1);
    // Starting from 3, the third tap wraps from 5 to 0 and the sixth is back at 3.
    const int expected[] = {4, 5, 0, 1, 2, 3};
    for (const int id : expected) {
        Tap("settingsCycle");
        EXPECT_EQ(ThemeManager::currentPaletteID, id);
        // The default of -1 is no palette id, so a key that was never written fails here.
        EXPECT_EQ(plat::PrefStore::Current().GetInt("THEME_KEY", -1), id);
        EXPECT_EQ(scene.CameraColour(), Palette::palettes[static_cast<std::size_t>(id)].back);
    }
}

TEST_F(Theme, GuessEntriesFollowThePaletteBeforeAndAfterAChange) {
    StorePrefs(SETTLED);
    Launch();
    GameController::Get().GameSetup(0);
    GuessUI::Get().AddToGuessList("EARLY", 1);
    // One step from palette 0 gives DarkBlue: EARLY has to be repainted, while LATER has to be
    // created in the new colour.
    ThemeManager::Get().CyclePalette();
    GuessUI::Get().AddToGuessList("LATER", 2);
    const plat::Element& list = *GuessUI::Get().guessContainer;
    int entries = 0;
    for (std::size_t i = 0; i < list.ChildCount(); ++i) {
        const plat::Element& entry = list.Child(i);
        // The template sits in the same container but is no guess; counting it would give 3.
        if (&entry == GuessUI::Get().guessTemplate) continue;
        ++entries;
        EXPECT_EQ(entry.FindChild("Guess")->GetColour(), Palette::DarkBlue.fore) << entry.FindChild("Guess")->Text();
        EXPECT_EQ(entry.FindChild("Likeness")->GetColour(), Palette::DarkBlue.fore);
    }
    // Without this count, an empty list would pass the loop unchecked.
    EXPECT_EQ(entries, 2);
}

TEST_F(Theme, TestThemeRecoloursButtonsButLeavesPageTitles) {
    StorePrefs(SETTLED + "int THEME_KEY 2\n");
    plat::Scene& scene = Launch();
    ThemeManager& theme = ThemeManager::Get();
    // These colours match no palette row, so finding them on screen shows they came from these two
    // fields.
    theme.defaultForeColor = Bytes(1, 2, 3);
    theme.defaultBackColor = Bytes(4, 5, 6);
    // Read before the test theme is drawn, to keep the colour the launch gave the title.
    const Colour title = Named("freePlayTitle").GetColour();
    theme.DrawTestTheme();
    EXPECT_EQ(scene.CameraColour(), Bytes(4, 5, 6));
    EXPECT_EQ(TerminalCreator::Get().allCellButtons[10]->buttonText->GetColour(), Bytes(1, 2, 3));
    EXPECT_EQ(Named("freePlayTitle").GetColour(), title);
}

TEST_F(Theme, EveryTextAndPictureOfTheSceneHasAThemeRole) {
    StorePrefs(SETTLED);
    Launch();
    const ThemeManager& theme = ThemeManager::Get();
    // What the description built (the focus ring and listed guesses come later, painted apart).
    for (const std::string& name : SceneLayout::Get().Names()) {
        const plat::Element* e = SceneLayout::Get().Named(name);
        ASSERT_NE(e, nullptr) << name;
        if (e->Kind() == plat::ElementKind::Panel) continue;
        EXPECT_TRUE(theme.Paints(*e)) << name << " has no theme role";
    }
}
