#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/element.h"
#include "engine/types.h"

// Which table lays the scene out: sideways, upright, or near-square (4:3 and 5:4 tablets and
// windows held sideways, and square ones).
enum class Shape { Landscape, Portrait, Square };
const char* ShapeName(Shape shape);

// The shape a screen gets and its size in reference units.
struct LayoutSize {
    Shape shape = Shape::Landscape;
    float width = 1600.0f;
    float height = 900.0f;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

// Landscape at 1600 x 900 from 3:2 across and wider. Portrait, 900 to 1200 wide and 1600 to
// 2400 tall, for screens taller than wide, so that a reference unit is never smaller upright
// than it is on the same screen turned sideways. Square in between (4:3, 5:4, 1:1): 1600 wide
// and as tall as the screen's shape makes it, filling the screen at the sideways scale.
LayoutSize LayoutFor(int pixelWidth, int pixelHeight);

// Touch targets of menu-terminal words and settings rows reach at least this tall (44 CSS
// pixels on a phone 390 CSS pixels across, the smallest scale the layouts are drawn at).
constexpr float MIN_TOUCH_HEIGHT = 104.0f;

// Where one element stands (relative to its parent, as SetRect takes it) and, where the table
// says so, how its text is set; what it leaves unsaid is as the scene description built it.
struct Place {
    plat::Rect rect;
    std::optional<float> font;
    std::optional<plat::TextAlign> align;
    std::optional<bool> wrap;
    // The text that much larger than the font above (or the built one).
    std::optional<float> fontScale;
    // Within an element of its page (a cell in its terminal, a label in its block) rather
    // than on the page itself.
    bool inner = false;
};

// What components place by themselves, set by the table.
struct ComponentLayout {
    // The board's drawn lines: content cells per line where a row takes more than one (0: a
    // row is one line), for the key cursor's Up and Down.
    int boardLineLength = 0;
    // The guess list: entries across, rows shown (0: as many as come), the step between columns.
    int guessColumns = 1;
    int guessRows = 0;
    float guessColumnWidth = 0.0f;
    float guessEntryHeight = 46.0f;
    // The step between the lines after a game, where an entry takes more than one line (0: an
    // entry's).
    float guessLineHeight = 0.0f;
    // The lines after a game under the last entry (taking rows of a capped list), or where
    // the table put them.
    bool guessLinesBelow = true;
    // The list's headings, which a cramped screen gives up.
    bool guessHeadings = true;
    // The not-saved line over every page, and on the game page.
    plat::Rect noticeTop;
    plat::Rect noticeGame;
    // The record's note beside the share button and alone; the longest bar of its charts.
    plat::Rect recordNoteBeside;
    plat::Rect recordNoteAlone;
    float recordBarWidth = 440.0f;
    // The not-saved line has a band of its own that no page element enters.
    bool noticeBand = false;
    // The tutorial shows its slides drawn upright (stacked, in a larger font).
    bool tutorialUpright = false;
};

// One screen shape's placement: every element of the scene description by name, and each
// component's layout parameters. A value: built by a table function, applied by SceneLayout.
struct LayoutTable {
    LayoutSize size;
    std::map<std::string, Place> places;
    ComponentLayout components;

    void Put(const std::string& name, plat::Rect r) { places[name].rect = r; }
    void Inner(const std::string& name, plat::Rect r) {
        Put(name, r);
        places[name].inner = true;
    }
    // A framed button: its block, the fill inside the frame and its label filling it.
    void Frame(const std::string& name, const std::string& label, plat::Rect r) {
        Block(name, label, r);
        Inner(name + "Fill", {FRAME, FRAME, r.w - 2 * FRAME, r.h - 2 * FRAME});
    }
    static constexpr float FRAME = 6.0f;
    // A block (a cell, a block button) and its label filling it.
    void Block(const std::string& name, const std::string& label, plat::Rect r, bool inner = false) {
        Put(name, r);
        places[name].inner = inner;
        Inner(label, {0, 0, r.w, r.h});
    }
    void Text(const std::string& name, std::optional<float> font, std::optional<plat::TextAlign> align = {},
              std::optional<bool> wrap = {}) {
        Place& p = places[name];
        if (font) p.font = font;
        if (align) p.align = align;
        if (wrap) p.wrap = wrap;
    }
    const Place* Find(const std::string& name) const {
        const auto it = places.find(name);
        return it == places.end() ? nullptr : &it->second;
    }
};

// The parts of the scene that only some sessions build: a table places them when they are.
struct SceneParts {
    bool handleRow = false;  // the settings page's handle entry, with a game service
};

// The tables (layout_landscape.cpp, layout_portrait.cpp, layout_square.cpp).
LayoutTable LandscapeTable(const SceneParts& parts = {});
LayoutTable PortraitTable(const LayoutSize& size, const SceneParts& parts = {});
LayoutTable SquareTable(const LayoutSize& size, const SceneParts& parts = {});
// The table for that size's shape.
LayoutTable TableFor(const LayoutSize& size, const SceneParts& parts = {});

// Elements of one page that share a place by design: layers of one picture, lines never shown
// together, a heading's line with a note set against its other end, the score's line across
// the page between the corner icons, and the lines after a game that the guess list places
// under its entries. The layout test lets only these overlap.
inline const std::vector<std::pair<std::string, std::string>> SHARED_PLACES = {
    {"iconBack", "iconFore"},
    {"backPanel", "forePanel"},
    {"backPanel", "textPanel"},
    {"forePanel", "textPanel"},
    {"resetDeclineBackFill", "resetDecline"},
    {"relevantDeclineBackFill", "relevantDecline"},
    {"dailyHeader", "gamePractice"},
    {"recordDailyHeading", "recordDailyAssist"},
    {"recordDailyChartHeading", "recordDailyBest"},
    {"guessHeading", "likenessHeading"},
    {"Guess", "Likeness"},
    {"freePlayScore", "freePlayReturn"},
    {"freePlayScore", "freeTrophyIcon"},
    {"freePlayScore", "scoreNotSaved"},  // the mark beside the centred score, on its line
    {"guessContainer", "guessBest"},
    {"guessContainer", "guessPerfect"},
    {"guessContainer", "guessPossibleNote"},
    {"guessBest", "guessPerfect"},
    {"guessBest", "guessPossibleNote"},
    {"guessPerfect", "guessPossibleNote"},
};
