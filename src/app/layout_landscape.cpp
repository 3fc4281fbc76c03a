// The sideways table: 1600 x 900, every page as the game was first drawn.
#include <string>

#include "app/layout_table.h"
#include "app/scene_names.h"

namespace {

using plat::Rect;
using namespace scene_names;

// Pages and backdrops below fill this whole size, and the table reports it as its own, so the
// fixed coordinates in this file hold only for 1600 x 900.
constexpr float W = 1600.0f;
constexpr float H = 900.0f;
constexpr Rect RETURN_ICON{28, 784, 100, 100};

void MainMenu(LayoutTable& t) {
    t.Put("menuTerminal", {36, 66, 760, 768});
    constexpr float CW = 40.0f;
    constexpr float CH = 48.0f;
    // Cell rectangles count from 0,0, not from the terminal's corner at 36,66. Its 760 x 768 box
    // holds 19 columns of 40 and 16 rows of 48.
    ForEachMenuCell([&](const std::string& name, int row, int column, int width) {
        t.Block(name, name + "Text",
                {CW * static_cast<float>(column), CH * static_cast<float>(row), CW * static_cast<float>(width), CH});
    });
    t.Put("gameTitle", {840, 80, 730, 280});
    // Both icon parts take one rectangle so that they lie exactly over each other; move them
    // together.
    t.Put("iconBack", {1090, 400, 230, 230});
    t.Put("iconFore", {1090, 400, 230, 230});
    t.Put("trophyIcon", {1466, 770, 110, 110});
}

void FreePlay(LayoutTable& t) {
    t.Put("freePlayTitle", {0, 40, W, 120});
    t.Put("freePlayDesc", {150, 170, 1300, 80});
    t.Put("freePlayEasy", {160, 276, 600, 130});
    t.Put("freePlayMedium", {160, 420, 600, 130});
    t.Put("freePlayHard", {160, 564, 600, 130});
    t.Put("freePlayDaily", {840, 276, 600, 130});
    t.Put("freePlayDailyNote", {840, 410, 600, 110});
    t.Put("freePlayRecord", {840, 564, 600, 130});
    t.Put("freePlayScore", {0, 716, W, 80});
    t.Put("scoreNotSaved", {1070, 734, 400, 44});
    // Starts right of the return icon, which ends at 128, and stops at 1440, before the trophy at
    // 1472.
    t.Put("freePlayMessage", {160, 796, 1280, 92});
    t.Put("freePlayReturn", RETURN_ICON);
    t.Put("freeTrophyIcon", {1472, 784, 100, 100});
}

// Part names are the prefix plus a row's suffix, and PortraitTable picks the parts to move by that
// prefix. N lets the two columns have different numbers of rows.
template <std::size_t N>
void RecordColumn(LayoutTable& t, float x, const std::string& prefix, const std::array<RecordRow, N>& rows) {
    t.Put(prefix + "Heading", {x, 150, 680, 70});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row 4 spans 426 to 474, just above the chart heading at 482; a sixth row would run into
        // it.
        const float y = 226.0f + 50.0f * static_cast<float>(i);
        t.Put(prefix + rows[i].suffix + "Name", {x, y, 480, 48});
        t.Put(prefix + rows[i].suffix, {x + 480, y, 200, 48});
    }
    t.Put(prefix + "ChartHeading", {x, 482, 680, 44});
    for (int i = 0; i < RECORD_BUCKETS; ++i) {
        const float y = 530.0f + 46.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        t.Put(prefix + "Bucket" + n, {x, y, 100, 40});
        // The bar is centred in its 40-high row and starts 6 wide. At the 440 of recordBarWidth it
        // would end at x + 550, ten short of the count.
        t.Put(prefix + "Bar" + n, {x + 110, y + 5, 6, 30});
        t.Put(prefix + "Count" + n, {x + 560, y, 120, 40});
    }
}

// PortraitTable reuses these rectangles, so a change here also moves the upright page. There the
// free column shifts by +30 and the daily one by -730: 80 and 840 both become 110, one above the
// other.
void Record(LayoutTable& t) {
    t.Put("recordTitle", {0, 30, W, 120});
    RecordColumn(t, 80, "recordFree", RECORD_FREE_ROWS);
    RecordColumn(t, 840, "recordDaily", RECORD_DAILY_ROWS);
    t.Put("recordPastPrev", {80, 392, 80, 80});
    t.Put("recordPastDate", {160, 392, 300, 80});
    t.Put("recordPastNext", {460, 392, 80, 80});
    t.Put("recordPastPlay", {550, 392, 210, 80});
    t.Put("recordDailyAssist", {1120, 150, 400, 70});
    t.Put("recordDailyBest", {1200, 482, 320, 44});
    t.Put("recordShare", {610, 772, 380, 110});
    t.components.recordNoteBeside = {1010, 772, 560, 110};
    // Covers the share button's own place (610 to 990), so it suits the note only when that button
    // is not shown.
    t.components.recordNoteAlone = {300, 772, 1000, 110};
    t.Put("recordShareNote", t.components.recordNoteBeside);
    t.components.recordBarWidth = 440;
    t.Put("recordReturn", RETURN_ICON);
}

void Settings(LayoutTable& t, const SceneParts& parts) {
    t.Put("settingsTitle", {0, 14, W, 110});
    // A finger's height apart, so each touch target grows to a finger without reaching a
    // neighbour's; the last ends above the return icon's middle, which the keyboard reaches next.
    // The handle's entry, when there is one, takes the rows a little closer.
    const float top = parts.handleRow ? 124.0f : 132.0f;
    // With the handle's entry after n rows, the last one ends at 124 + 96n + 76: 776 for n = 6,
    // but 872 for n = 7, past the return icon's middle at 834.
    const float pitch = parts.handleRow ? 96.0f : MIN_TOUCH_HEIGHT;
    for (std::size_t i = 0; i < SETTINGS_ROWS.size(); ++i)
        t.Put(SETTINGS_ROWS[i], {350, top + pitch * static_cast<float>(i), 900, 76});
    if (parts.handleRow) t.Put(SETTINGS_HANDLE, {350, top + pitch * static_cast<float>(SETTINGS_ROWS.size()), 900, 76});
    t.Put("settingsReturn", RETURN_ICON);
}

void Game(LayoutTable& t) {
    t.Put("difficultyHeader", {28, 14, 260, 72});
    t.Put("difficultyValue", {290, 14, 220, 72});
    t.Inner("difficultyValueText", {0, 0, 220, 72});
    // The same rectangle as dailyHeader below; it ends at 1470, clear of the pause button at 1488.
    t.Put("gamePractice", {1030, 14, 440, 72});
    t.Put("chanceHeader", {560, 14, 220, 72});
    // Four marks end at 1006, before the practice label at 1030.
    for (int i = 0; i < LIVES; ++i) t.Put(Life(i), {780.0f + 60.0f * static_cast<float>(i), 26, 46, 46});
    t.Put("pauseButton", {1488, 4, 96, 96});
    t.Put("terminal", {24, 112, 1100, 660});
    constexpr float CW = 44.0f;
    constexpr float CH = 66.0f;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLUMNS; ++c) {
            // Cells are numbered row by row, as in the upright table, so a name means the same
            // cell in both.
            const std::string name = BoardCell(r * BOARD_COLUMNS + c);
            t.Block(name, name + "Text", {CW * static_cast<float>(c), CH * static_cast<float>(r), CW, CH}, true);
        }
    t.Put("winConditionObj", {1146, 112, 440, 96});
    t.Inner("winCondition", {0, 0, 440, 96});
    t.Put("guessHeading", {1150, 222, 200, 48});
    t.Put("likenessHeading", {1330, 222, 250, 48});
    // The newest ten guesses, and the best-game line under them, above the prompt.
    t.Put("guessContainer", {1150, 276, 430, 504});
    // Ten entries of 46 take 460 of the container's 504, which leaves 44 for one more line. Change
    // the row count, entry height and container together.
    t.components.guessRows = 10;
    t.Inner("guessTemplate", {0, 0, 430, 44});
    t.Inner("Guess", {0, 0, 200, 44});
    t.Inner("Likeness", {180, 0, 250, 44});
    // The negative x puts this mark left of its entry, at 1130 to 1150, in the gap after the
    // board's edge at 1124.
    t.Inner("Possible", {-20, 0, 20, 44});
    for (const char* line : {"guessBest", "guessPerfect", "guessPossibleNote"}) t.Put(line, {1150, 276, 430, 44});
    t.Put("dailyHeader", {1030, 14, 440, 72});
    t.Put("promptLine", {1150, 786, 430, 56});
    t.components.guessEntryHeight = 46.0f;
}

void Pause(LayoutTable& t) {
    t.Put("pauseTitle", {0, 170, W, 130});
    t.Put("pauseContinue", {500, 380, 600, 130});
    t.Put("pauseExit", {500, 540, 600, 130});
    t.Put("pauseExitNote", {200, 680, 1200, 60});
}

void Tutorial(LayoutTable& t) {
    // The three layers of a slide share one rectangle and end at 640, above the buttons at 660.
    for (const char* slide : {"backPanel", "forePanel", "textPanel"}) t.Put(slide, {200, 40, 1200, 600});
    t.Put("prevTip", {220, 660, 440, 120});
    t.Put("nextTip", {940, 660, 440, 120});
    t.Put("tutorialReturn", RETURN_ICON);
}

void About(LayoutTable& t) {
    t.Put("aboutTitle", {0, 40, W, 120});
    t.Put("aboutDesc", {200, 190, 1200, 170});
    t.Put("aboutDescTwo", {200, 380, 1200, 170});
    t.Put("aboutURL", {250, 580, 1100, 110});
    t.Put("aboutReturn", RETURN_ICON);
}

void Panels(LayoutTable& t) {
    t.Put("resetTitle", {0, 150, W, 120});
    t.Put("resetInfo", {250, 300, 1100, 170});
    t.Block("resetAgreeBack", "resetAgree", {340, 560, 420, 130});
    t.Frame("resetDeclineBack", "resetDecline", {840, 560, 420, 130});

    t.Put("ageTitle", {0, 110, W, 120});
    t.Put("ageInfo", {200, 250, 1200, 150});
    // Four buttons would span 130 to 1470, leaving equal margins.
    for (std::size_t i = 0; i < AGE_BUTTONS.size(); ++i)
        t.Block(AGE_BUTTONS[i].first, AGE_BUTTONS[i].second, {130.0f + 350.0f * static_cast<float>(i), 480, 290, 150});

    t.Put("relevantTitle", {0, 24, W, 100});
    t.Put("relevantInfo", {140, 130, 1320, 500});
    t.Put("relevantMoreInfo", {560, 636, 480, 96});
    t.Block("relevantAgreeBack", "relevantAgree", {340, 750, 420, 120});
    t.Frame("relevantDeclineBack", "relevantDecline", {840, 750, 420, 120});
}

}  // namespace

// Also called by PortraitTable, which reads the record page's places and bar width from the
// result, so those must be filled whatever the screen's shape.
LayoutTable LandscapeTable(const SceneParts& parts) {
    LayoutTable t;
    t.size = {Shape::Landscape, W, H};
    t.Put("managers", {0, 0, 0, 0});
    for (const char* page : PAGES) t.Put(page, {0, 0, W, H});
    for (const char* backdrop : BACKDROPS) t.Put(backdrop, {0, 0, W, H});
    MainMenu(t);
    FreePlay(t);
    Record(t);
    Settings(t, parts);
    Game(t);
    Pause(t);
    Tutorial(t);
    About(t);
    Panels(t);
    t.components.noticeTop = {0, 2, W, 36};
    // The game page's header begins at 14, where the top notice would cover it, so its notice goes
    // below the prompt line, which ends at 842.
    t.components.noticeGame = {0, 852, W, 40};
    t.Put("notSavedNotice", t.components.noticeTop);
    return t;
}
