// The upright table: 900 to 1200 wide, 1600 to 2400 tall. Text is never smaller than sideways
// (a reference unit is as large upright as sideways, see LayoutFor): the pages' parts stack
// instead of shrinking, and each row of the board stays one line behind a compact address.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/layout_table.h"
#include "app/scene_names.h"
#include "app/tutorial_slides.h"
#include "rules/assist.h"

namespace {

using plat::Rect;
using namespace scene_names;

constexpr float COLUMN = 900.0f;      // the width the pages' parts are placed in, centred
constexpr float ICON = 100.0f;        // the return and trophy icons
constexpr float NOTICE_H = 72.0f;     // the not-saved line, on two lines upright
constexpr float BAND = NOTICE_H + 4;  // its band over every page but the game's
constexpr float MARGIN = 12.0f;       // the game page's side margin
constexpr float CELL_FONT = 42.0f;    // a game cell's text, as sideways
// One glyph of the cells' font (DejaVu Sans Mono advances 0.602 em): an address written as
// text rather than spaced out over whole cells.
constexpr float ADDRESS_W = 26.0f;
constexpr float SEPARATOR_W = 12.0f;
// The guesses, each entry its word above its likeness, three across, their text 14.4 CSS px on
// a phone 360 CSS pixels across (900 units, 0.4 px each); "LIKENESS: n" takes 238 of a column's
// 284, so the columns stand two glyphs apart while an entry's lines almost touch.
constexpr float GUESS_FONT = 36.0f;
constexpr float GUESS_LINE = 36.0f;  // the height of an entry's line
constexpr float LIKENESS_Y = 34.0f;  // the likeness's line this far below the word's top
// Between the tops of two entries: two lines and a gap, wider where a taller screen has room.
constexpr float GUESS_ENTRY = 79.0f;
constexpr float GUESS_ENTRY_MOST = 92.0f;
constexpr float END_LINE = 46.0f;  // the step between the lines after a game
constexpr float MARK_W = 22.0f;    // the mark before a word: a glyph
constexpr int GUESS_COLUMNS = 3;
// Below the board at the least: every wrong guess a game can take (all its candidates but the
// password), and the lines after a game, which take rows of the list.
constexpr int GUESS_ROWS = (rules::BEST_GAME_MAX_CANDIDATES - 1 + GUESS_COLUMNS - 1) / GUESS_COLUMNS;
constexpr int END_LINES = 3;
// The rows of entries those lines take, rounded up, as the list counts them.
constexpr int END_ROWS = static_cast<int>((END_LINES * END_LINE + GUESS_ENTRY - 1) / GUESS_ENTRY);

struct Frame {
    float w, h;
    float x0;  // left edge of the centred column
    float y0;  // top of a page designed 1600 tall, below the notice's band
    Rect BottomLeft() const { return {28, h - ICON - 24, ICON, ICON}; }
    Rect BottomRight() const { return {w - ICON - 28, h - ICON - 24, ICON, ICON}; }
    Rect Across(float y, float height) const { return {0, y, w, height}; }
};

void MainMenu(LayoutTable& t, const Frame& f) {
    t.Put("gameTitle", f.Across(f.y0 + 10, 250));
    // The menu terminal's cells 44 x 56 against 40 x 48 sideways.
    constexpr float CW = 44.0f;
    constexpr float CH = 56.0f;
    const float gw = CW * MENU_COLUMNS;
    t.Put("menuTerminal", {(f.w - gw) / 2.0f, f.y0 + 270, gw, CH * MENU_ROWS});
    ForEachMenuCell([&](const std::string& name, int row, int column, int width) {
        t.Block(name, name + "Text",
                {CW * static_cast<float>(column), CH * static_cast<float>(row), CW * static_cast<float>(width), CH},
                true);
        t.Text(name + "Text", 37);
    });
    const Rect logo{(f.w - 200) / 2.0f, f.y0 + 1195, 200, 200};
    t.Put("iconBack", logo);
    t.Put("iconFore", logo);
    t.Put("trophyIcon", {f.w - 110 - 28, f.h - 110 - 24, 110, 110});
}

void FreePlay(LayoutTable& t, const Frame& f) {
    const float x = f.x0 + 150;
    const float y = f.y0;
    t.Put("freePlayTitle", f.Across(y + 20, 120));
    t.Put("freePlayDesc", {f.x0 + 50, y + 150, 800, 110});
    t.Text("freePlayDesc", {}, {}, true);
    t.Put("freePlayEasy", {x, y + 280, 600, 130});
    t.Put("freePlayMedium", {x, y + 420, 600, 130});
    t.Put("freePlayHard", {x, y + 560, 600, 130});
    t.Put("freePlayDaily", {x, y + 720, 600, 130});
    t.Put("freePlayDailyNote", {x, y + 850, 600, 110});
    t.Put("freePlayRecord", {x, y + 970, 600, 130});
    t.Put("freePlayScore", f.Across(y + 1110, 80));
    t.Put("scoreNotSaved", f.Across(y + 1192, 44));
    t.Put("freePlayMessage", {f.x0 + 40, y + 1236, 820, 140});
    t.Put("freePlayReturn", f.BottomLeft());
    t.Put("freeTrophyIcon", f.BottomRight());
}

// The record's two columns, side by side sideways, one above the other.
void Record(LayoutTable& t, const LayoutTable& sideways, const Frame& f) {
    t.Put("recordTitle", f.Across(f.y0 + 10, 120));
    for (const auto& [name, place] : sideways.places) {
        const Rect r = place.rect;
        if (name.starts_with("recordFree") || name.starts_with("recordPast"))
            t.Put(name, {r.x + f.x0 + 30, r.y + f.y0 - 20, r.w, r.h});
        else if (name.starts_with("recordDaily"))
            t.Put(name, {r.x + f.x0 - 730, r.y + f.y0 + 600, r.w, r.h});
    }
    const float y = f.y0 + 1360;
    t.Put("recordShare", {f.x0 + 150, y, 300, 100});
    t.components.recordNoteBeside = {f.x0 + 470, y, 410, 100};
    t.components.recordNoteAlone = {f.x0 + 50, y, 800, 100};
    t.components.recordBarWidth = sideways.components.recordBarWidth;
    t.Put("recordShareNote", t.components.recordNoteBeside);
    t.Put("recordReturn", f.BottomLeft());
}

void Settings(LayoutTable& t, const Frame& f, const SceneParts& parts) {
    t.Put("settingsTitle", f.Across(f.y0 + 20, 120));
    const float top = f.y0 + 170;
    const float room = f.h - ICON - 48 - top;
    std::vector<const char*> rows(SETTINGS_ROWS.begin(), SETTINGS_ROWS.end());
    if (parts.handleRow) rows.push_back(SETTINGS_HANDLE);
    const float pitch = std::min(140.0f, room / static_cast<float>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        t.Put(rows[i], {f.x0 + 20, top + pitch * static_cast<float>(i), 860, std::min(120.0f, pitch)});
    t.Put("settingsReturn", f.BottomLeft());
}

void Game(LayoutTable& t, const Frame& f) {
    const float w = f.w;
    const float m = MARGIN;
    // Two rows above the board: the difficulty and the pause button, then the attempts and
    // the prompt line, which stays in sight above a finger on the board.
    t.Put("difficultyHeader", {m, 8, 260, 64});
    t.Put("difficultyValue", {m + 262, 8, 136, 64});
    t.Inner("difficultyValueText", {0, 0, 136, 64});
    t.Put("pauseButton", {w - m - 96, 2, 96, 96});
    // A daily game is always Medium: its date fits after that difficulty's name.
    t.Put("dailyHeader", {m + 400, 8, w - 2 * m - 400 - 100, 64});
    t.Put("gamePractice", {m + 400, 8, w - 2 * m - 400 - 100, 64});
    t.Put("chanceHeader", {m, 76, 220, 64});
    for (int i = 0; i < LIVES; ++i) t.Put(Life(i), {m + 224 + 60.0f * static_cast<float>(i), 85, 46, 46});
    constexpr float PROMPT_X = 470;
    t.Put("promptLine", {m + PROMPT_X, 76, w - 2 * m - PROMPT_X - 100, 64});

    // The board: each row on one line as sideways, so words break where they break there.
    // Where the spaced-out address leaves content cells narrower than sideways, the address
    // is written compactly instead.
    constexpr float TOP = 150;
    const float inner = w - 2 * m;
    const bool spaced = inner >= 44.0f * static_cast<float>(BOARD_COLUMNS);
    constexpr int CONTENT = BOARD_COLUMNS - BOARD_HEADER - 1;
    const float cw = spaced ? std::floor(inner / static_cast<float>(BOARD_COLUMNS))
                            : std::floor((inner - ADDRESS_W * BOARD_HEADER - SEPARATOR_W) / CONTENT);
    const float aw = spaced ? cw : ADDRESS_W;
    const float sw = spaced ? cw : SEPARATOR_W;
    constexpr float BELOW = 8 + 96 + 48 + (GUESS_ROWS + END_ROWS) * GUESS_ENTRY + NOTICE_H + 8;
    const float ch =
        std::clamp(std::floor((f.h - TOP - BELOW) / static_cast<float>(BOARD_ROWS)), 66.0f, std::floor(cw * 2.4f));
    // Tall rows take larger letters, as far as a glyph leaves a gap in its cell; the address
    // keeps the size its compact cells are measured for.
    const float font = std::clamp(std::floor(CELL_FONT * ch / 78.0f), CELL_FONT, std::floor((cw - 6) / 0.61f));
    const float bw = aw * BOARD_HEADER + sw + cw * CONTENT;
    const float bh = ch * static_cast<float>(BOARD_ROWS);
    // At the foot of the screen, above the not-saved line's band, where a thumb reaches it.
    const float boardTop = f.h - NOTICE_H - 8 - bh;
    t.Put("terminal", {std::floor((w - bw) / 2.0f), boardTop, bw, bh});
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLUMNS; ++c) {
            const float x = c < BOARD_HEADER ? aw * static_cast<float>(c)
                            : c == BOARD_HEADER
                                ? aw * BOARD_HEADER
                                : aw * BOARD_HEADER + sw + cw * static_cast<float>(c - BOARD_HEADER - 1);
            const float cellW = c < BOARD_HEADER ? aw : c == BOARD_HEADER ? sw : cw;
            const std::string name = BoardCell(r * BOARD_COLUMNS + c);
            t.Block(name, name + "Text", {x, ch * static_cast<float>(r), cellW, ch}, true);
            t.Text(name + "Text", c < BOARD_HEADER && !spaced ? CELL_FONT : font);
        }
    t.components.boardLineLength = 0;

    // Between the header and the board: the headings and the guesses with rows kept below them
    // for the lines after a game, then the banner's line right above the board.
    t.Put("winConditionObj", {(w - 440) / 2.0f, boardTop - 96 - 4, 440, 96});
    t.Inner("winCondition", {0, 0, 440, 96});
    float y = TOP;
    // An entry's mark stands in the gap before its word, a glyph in from the margin.
    const float x = m + MARK_W;
    const float columnW = std::floor((inner - MARK_W) / GUESS_COLUMNS);
    const float entryW = columnW - MARK_W;  // clear of the next column's mark
    t.Put("guessHeading", {x, y, 140, 44});
    t.Put("likenessHeading", {x + 150, y, 240, 44});
    for (const char* heading : {"guessHeading", "likenessHeading"}) t.Text(heading, GUESS_FONT, plat::TextAlign::Left);
    y += 48;
    const float listBottom = boardTop - 96 - 8;
    const float listH = std::max(GUESS_ENTRY, listBottom - y);
    t.Put("guessContainer", {x, y, inner - MARK_W, listH});
    t.Inner("guessTemplate", {0, 0, entryW, LIKENESS_Y + GUESS_LINE});
    t.Inner("Guess", {0, 0, entryW, GUESS_LINE});
    t.Inner("Likeness", {0, LIKENESS_Y, entryW, GUESS_LINE});
    t.Inner("Possible", {-MARK_W, 0, MARK_W, GUESS_LINE});
    for (const char* part : {"Guess", "Likeness", "Possible"}) t.Text(part, GUESS_FONT);
    t.Text("Likeness", {}, plat::TextAlign::Left);
    for (const char* line : {"guessBest", "guessPerfect", "guessPossibleNote"}) {
        t.Put(line, {x, y, inner - MARK_W, 44});
        t.Text(line, GUESS_FONT);
    }
    t.components.guessColumns = GUESS_COLUMNS;
    t.components.guessColumnWidth = columnW;
    const float entryH =
        std::clamp(std::floor(listH / static_cast<float>(GUESS_ROWS + END_ROWS)), GUESS_ENTRY, GUESS_ENTRY_MOST);
    t.components.guessEntryHeight = entryH;
    t.components.guessLineHeight = END_LINE;
    t.components.guessRows = std::max(1, static_cast<int>(listH / entryH));
    t.components.noticeGame = {m, f.h - NOTICE_H, inner, NOTICE_H};
}

void Pause(LayoutTable& t, const Frame& f) {
    const float y = f.h * 0.25f;
    t.Put("pauseTitle", f.Across(y, 130));
    t.Put("pauseContinue", {f.x0 + 150, y + 220, 600, 130});
    t.Put("pauseExit", {f.x0 + 150, y + 380, 600, 130});
    t.Put("pauseExitNote", {f.x0 + 20, y + 530, 860, 110});
    t.Text("pauseExitNote", {}, {}, true);
}

// The slides drawn upright, across the column at 96% of their pixels (a 3:4 tablet keeps the
// phone's size, so the buttons stay above the return icon), PREV and NEXT below.
void Tutorial(LayoutTable& t, const Frame& f) {
    t.components.tutorialUpright = true;
    const float sw = UPRIGHT_SLIDE_WIDTH * 0.96f;
    const float sh = sw * UPRIGHT_SLIDE_HEIGHT / UPRIGHT_SLIDE_WIDTH;
    const float y = f.y0 + 100;
    const Rect slide{(f.w - sw) / 2.0f, y, sw, sh};
    for (const char* name : {"backPanel", "forePanel", "textPanel"}) t.Put(name, slide);
    t.Put("prevTip", {f.x0 + 20, y + sh + 50, 420, 120});
    t.Put("nextTip", {f.x0 + 460, y + sh + 50, 420, 120});
    t.Put("tutorialReturn", f.BottomLeft());
}

void About(LayoutTable& t, const Frame& f) {
    const float y = f.y0;
    t.Put("aboutTitle", f.Across(y + 40, 120));
    t.Put("aboutDesc", {f.x0 + 40, y + 210, 820, 260});
    t.Put("aboutDescTwo", {f.x0 + 40, y + 510, 820, 200});
    t.Put("aboutURL", {f.x0 + 20, y + 780, 860, 110});
    t.Put("aboutReturn", f.BottomLeft());
}

void Panels(LayoutTable& t, const Frame& f) {
    const float x = f.x0;
    const float y = f.y0;
    t.Put("resetTitle", f.Across(y + 330, 120));
    t.Put("resetInfo", {x + 50, y + 480, 800, 250});
    t.Block("resetAgreeBack", "resetAgree", {x + 20, y + 800, 420, 130});
    t.Frame("resetDeclineBack", "resetDecline", {x + 460, y + 800, 420, 130});

    t.Put("ageTitle", f.Across(y + 280, 120));
    t.Put("ageInfo", {x + 50, y + 430, 800, 250});
    for (std::size_t i = 0; i < AGE_BUTTONS.size(); ++i)
        t.Block(AGE_BUTTONS[i].first, AGE_BUTTONS[i].second,
                {x + 120 + 370.0f * static_cast<float>(i % 2), y + 740 + 190.0f * static_cast<float>(i / 2), 290, 150});

    t.Put("relevantTitle", f.Across(y + 10, 100));
    t.Put("relevantInfo", {x + 30, y + 120, 840, 1000});
    t.Put("relevantMoreInfo", {x + 210, y + 1130, 480, 96});
    t.Block("relevantAgreeBack", "relevantAgree", {x + 20, y + 1250, 420, 120});
    t.Frame("relevantDeclineBack", "relevantDecline", {x + 460, y + 1250, 420, 120});
}

}  // namespace

LayoutTable PortraitTable(const LayoutSize& size, const SceneParts& parts) {
    // Some parts are placed from where they stand sideways.
    const LayoutTable sideways = LandscapeTable(parts);
    LayoutTable t;
    t.size = size;
    t.Put("managers", {0, 0, 0, 0});
    const Frame f{size.width, size.height, (size.width - COLUMN) / 2.0f,
                  BAND + std::max(0.0f, (size.height - 1600.0f) / 2.0f)};
    for (const char* page : PAGES) t.Put(page, {0, 0, f.w, f.h});
    for (const char* backdrop : BACKDROPS) t.Put(backdrop, {0, 0, f.w, f.h});
    MainMenu(t, f);
    FreePlay(t, f);
    Record(t, sideways, f);
    Settings(t, f, parts);
    Game(t, f);
    Pause(t, f);
    Tutorial(t, f);
    About(t, f);
    Panels(t, f);
    // The not-saved line wraps to two lines in its own band; the pages start below it.
    t.components.noticeTop = {MARGIN, 2, f.w - 2 * MARGIN, NOTICE_H};
    t.components.noticeBand = true;
    t.Put("notSavedNotice", t.components.noticeTop);
    t.Text("notSavedNotice", {}, {}, true);
    return t;
}
