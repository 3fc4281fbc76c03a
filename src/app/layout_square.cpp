// The near-square table: 1600 wide and 1067 to 1600 tall (4:3 and 5:4 tablets and windows
// held sideways, and square ones), filling the screen at the sideways scale. The pages keep
// their sideways arrangement spread over the height; the game's board takes the whole width,
// larger than sideways, with the prompt, the banner and the guesses below it.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/layout_table.h"
#include "app/scene_names.h"
#include "rules/assist.h"

namespace {

using plat::Rect;
using namespace scene_names;

constexpr float W = 1600.0f;
constexpr float SIDEWAYS_H = 900.0f;
constexpr float BAND = 40.0f;  // the not-saved line's own band over every page but the game's
constexpr float MARGIN = 24.0f;
constexpr float GUESS_ENTRY = 46.0f;
// Every wrong guess a game can take: all candidates but the password.
constexpr int MOST_GUESSES = rules::BEST_GAME_MAX_CANDIDATES - 1;
constexpr int GUESS_ROWS = 4;  // at the least, under the board: sixteen entries in four columns
constexpr float NOTICE_H = 40.0f;

// The sideways place of an element of a page, moved down in proportion to the height.
Rect Spread(const Rect& r, float k) { return {r.x, BAND + r.y * k, r.w, r.h}; }

void Game(LayoutTable& t, const LayoutTable& sideways, float h) {
    // The header as sideways.
    for (const char* name : {"difficultyHeader", "difficultyValue", "difficultyValueText", "gamePractice",
                             "chanceHeader", "pauseButton", "dailyHeader"})
        t.Put(name, sideways.Find(name)->rect);
    for (int i = 0; i < LIVES; ++i) t.Put(Life(i), {780.0f + 60.0f * static_cast<float>(i), 26, 46, 46});

    // The board across the whole width, its cells as tall as the room under it leaves.
    constexpr float TOP = 112;
    constexpr float BELOW = 8 + 96 + 52 + GUESS_ROWS * GUESS_ENTRY + NOTICE_H + 8;
    const float cw = std::floor((W - 2 * MARGIN) / static_cast<float>(BOARD_COLUMNS));
    const float ch =
        std::clamp(std::floor((h - TOP - BELOW) / static_cast<float>(BOARD_ROWS)), 66.0f, std::floor(cw * 1.6f));
    const float font = std::floor(42.0f * std::min(cw / 44.0f, ch / 66.0f));
    const float bw = cw * static_cast<float>(BOARD_COLUMNS);
    const float bh = ch * static_cast<float>(BOARD_ROWS);
    t.Put("terminal", {std::floor((W - bw) / 2.0f), TOP, bw, bh});
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLUMNS; ++c) {
            const std::string name = BoardCell(r * BOARD_COLUMNS + c);
            t.Block(name, name + "Text", {cw * static_cast<float>(c), ch * static_cast<float>(r), cw, ch}, true);
            t.Text(name + "Text", font);
        }

    // Below: the prompt and the banner on one line, the headings and the best-game line on the
    // next, then the guesses in columns, as many as every guess of a game needs, and the
    // not-saved line's band at the bottom.
    float y = TOP + bh + 8;
    t.Put("promptLine", {MARGIN, y + 20, 500, 56});
    // The lines after a game beside the banner and on the headings' line, of their own.
    t.Put("guessPerfect", {MARGIN + 530, y, 560, 48});
    t.Put("guessPossibleNote", {MARGIN + 530, y + 48, 560, 48});
    t.Put("winConditionObj", {W - MARGIN - 440, y, 440, 96});
    t.Inner("winCondition", {0, 0, 440, 96});
    y += 96;
    const float listBottom = h - NOTICE_H - 8;
    const float listH = std::max(GUESS_ENTRY, listBottom - y - 52);
    const int rows = std::max(1, static_cast<int>(listH / GUESS_ENTRY));
    const int columns = rows * 3 >= MOST_GUESSES ? 3 : 4;
    const float columnW = std::floor((W - 2 * MARGIN) / static_cast<float>(columns));
    const float entryW = columnW - 28;
    t.Put("guessHeading", {MARGIN + 4, y, entryW - 204, 48});
    t.Put("likenessHeading", {MARGIN + 4 + entryW - 200, y, 200, 48});
    t.Put("guessBest", {W - MARGIN - 4 - 700, y, 700, 48});
    t.Text("guessBest", {}, plat::TextAlign::Right);
    y += 52;
    t.Put("guessContainer", {MARGIN + 4, y, W - 2 * MARGIN - 8, listH});
    t.Inner("guessTemplate", {0, 0, entryW, 44});
    t.Inner("Guess", {0, 0, entryW - 204, 44});
    t.Inner("Likeness", {entryW - 200, 0, 200, 44});
    t.Inner("Possible", {-20, 0, 20, 44});
    t.components.guessColumns = columns;
    t.components.guessColumnWidth = columnW;
    t.components.guessEntryHeight = GUESS_ENTRY;
    t.components.guessRows = rows;
    t.components.guessLinesBelow = false;
    t.components.noticeGame = {0, h - NOTICE_H - 4, W, NOTICE_H};
}

}  // namespace

LayoutTable SquareTable(const LayoutSize& size, const SceneParts& parts) {
    const LayoutTable sideways = LandscapeTable(parts);
    LayoutTable t;
    t.size = size;
    const float h = size.height;
    const float k = (h - BAND) / SIDEWAYS_H;
    // Each page's parts where they stand sideways, moved down in proportion; what stands
    // within another part keeps its place there.
    for (const auto& [name, place] : sideways.places) {
        t.places[name] = place;
        if (!place.inner) t.places[name].rect = Spread(place.rect, k);
    }
    t.Put("managers", {0, 0, 0, 0});
    t.Put("notSavedNotice", sideways.components.noticeTop);
    for (const char* page : PAGES) t.Put(page, {0, 0, W, h});
    for (const char* backdrop : BACKDROPS) t.Put(backdrop, {0, 0, W, h});
    // The menu terminal's rows spread with the page.
    const Rect grid = sideways.Find("menuTerminal")->rect;
    const float ch = std::floor(grid.h / MENU_ROWS * std::min(k, 1.5f));
    t.Put("menuTerminal", {grid.x, BAND + grid.y * k, grid.w, ch * MENU_ROWS});
    ForEachMenuCell([&](const std::string& name, int row, int, int) {
        const Rect r = sideways.Find(name)->rect;
        t.Block(name, name + "Text", {r.x, ch * static_cast<float>(row), r.w, ch}, true);
    });
    // The pages' titles, buttons and lines of text a size larger where the height allows: their
    // places have room across for it (the record's figures and the consent panels' text keep
    // their size, which their places are measured for, and so does the menu's title, which
    // fills its place across).
    const float larger = std::clamp(k, 1.0f, 1.25f);
    for (const char* name :
         {"freePlayTitle",     "freePlayDesc",   "freePlayEasy",  "freePlayMedium", "freePlayHard",  "freePlayDaily",
          "freePlayDailyNote", "freePlayRecord", "freePlayScore", "recordTitle",    "settingsTitle", "pauseTitle",
          "pauseContinue",     "pauseExit",      "prevTip",       "nextTip",        "aboutTitle",    "aboutURL",
          "resetTitle",        "ageTitle",       "relevantTitle"})
        t.places[name].fontScale = larger;
    for (const char* row : SETTINGS_ROWS) t.places[row].fontScale = larger;
    ForEachMenuCell([&](const std::string& name, int, int, int) { t.places[name + "Text"].fontScale = larger; });
    Game(t, sideways, h);
    const LayoutTable& s = sideways;
    t.components.recordNoteBeside = Spread(s.components.recordNoteBeside, k);
    t.components.recordNoteAlone = Spread(s.components.recordNoteAlone, k);
    t.components.recordBarWidth = s.components.recordBarWidth;
    t.components.noticeTop = s.components.noticeTop;
    t.components.noticeBand = true;
    return t;
}
