// Every page and panel placed for a screen taller than wide. Sizes are never below the
// landscape layout's (a reference unit is as large upright as sideways, see LayoutFor): rows
// of the terminals wrap and the page's parts stack instead of shrinking.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scene_layout.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/button.h"
#include "flow/guess_ui.h"
#include "flow/life_ui.h"
#include "flow/menu_terminal.h"
#include "flow/record_page.h"
#include "flow/save_notice.h"
#include "flow/terminal_cursor.h"

namespace {

using plat::Element;
using plat::Rect;

constexpr float MARGIN = 18.0f;   // the game page's side margin
constexpr float COLUMN = 900.0f;  // the width the pages' parts are placed in, centred
constexpr float ICON = 100.0f;    // the return and trophy icons
constexpr float CELL_W = 44.0f;   // a game cell sideways
constexpr float CELL_H = 66.0f;
constexpr float CELL_FONT = 42.0f;
constexpr int CONTENT = TerminalCreator::TERMINAL_WIDTH - TerminalCreator::HEADER_LENGTH - 1;  // 18
constexpr int HALF = CONTENT / 2;
constexpr float GUESS_ENTRY = 46.0f;  // as sideways
constexpr float ENTRY_W = 410.0f;     // one guess and its likeness
constexpr float NOTICE_H = 72.0f;     // the not-saved line, on two lines upright

class Placer {
public:
    Placer(SceneLayout& layout, const LayoutSize& size)
        : layout_(layout),
          w(size.width),
          h(size.height),
          x0((size.width - COLUMN) / 2.0f),
          y0((size.height - 1600.0f) / 2.0f) {}

    Element* Find(const std::string& name) const { return layout_.Named(name); }
    void Put(Element& e, Rect r) {
        e.SetRect(r);
        layout_.Placed(e);
    }
    void Put(const std::string& name, Rect r) {
        if (Element* e = Find(name)) Put(*e, r);
    }
    void Font(const std::string& name, float size) {
        if (Element* e = Find(name)) e->SetFontSize(size);
    }
    void Wrap(const std::string& name) {
        if (Element* e = Find(name)) e->SetWrap(true);
    }
    // Moves by (dx, dy) from its landscape place.
    void Shift(Element& e, float dx, float dy) {
        const Rect r = layout_.LandscapeRect(e);
        Put(e, {r.x + dx, r.y + dy, r.w, r.h});
    }
    // A block button and its label (its last part) together, the label filling the block.
    void Block(const std::string& name, Rect r) {
        Element* e = Find(name);
        if (!e) return;
        Put(*e, r);
        if (e->ChildCount() > 0) Put(e->Child(e->ChildCount() - 1), {0, 0, r.w, r.h});
    }
    // The page's bottom corners, clear of everything placed above them.
    Rect BottomLeft() const { return {28, h - ICON - 24, ICON, ICON}; }
    Rect BottomRight() const { return {w - ICON - 28, h - ICON - 24, ICON, ICON}; }
    // A full-width line, centred by its text.
    Rect Across(float y, float height) const { return {0, y, w, height}; }

    SceneLayout& layout_;
    const float w;
    const float h;
    const float x0;  // left edge of the centred column
    const float y0;  // top of a page designed 1600 tall, centred on a taller screen
};

void PlacePages(Placer& p) {
    const Rect whole{0, 0, p.w, p.h};
    for (const char* name :
         {"mainmenuPanel", "freeplayPanel", "settingsPanel", "gamePanel", "pausePanel", "tutorialPanel", "aboutPanel",
          "recordPanel", "resetPanel", "neutralAgePanel", "relevantAdsPanel", "pauseBackground", "resetBackground",
          "ageBackground", "relevantBackground"})
        p.Put(name, whole);
}

// A terminal's cells scaled about the panel's corner, their labels filling them.
void ScaleCells(Placer& p, const std::vector<UI_Button*>& cells, float sx, float sy, float font) {
    for (UI_Button* cell : cells) {
        Element& e = cell->GetElement();
        const Rect r = p.layout_.LandscapeRect(e);
        const Rect to{r.x * sx, r.y * sy, r.w * sx, r.h * sy};
        p.Put(e, to);
        if (cell->buttonText && cell->buttonText != &e) {
            p.Put(*cell->buttonText, {0, 0, to.w, to.h});
            cell->buttonText->SetFontSize(font);
        }
    }
}

void PlaceMainMenu(Placer& p, plat::Scene& scene) {
    p.Put("gameTitle", p.Across(p.y0 + 10, 250));
    MenuTerminal* menu = scene.Find<MenuTerminal>();
    Element* grid = p.Find("menuTerminal");
    if (menu && grid) {
        // Cells 44 x 56 against 40 x 48 sideways.
        constexpr float SX = 1.1f;
        constexpr float SY = 56.0f / 48.0f;
        const Rect r = p.layout_.LandscapeRect(*grid);
        const float gw = r.w * SX;
        p.Put(*grid, {(p.w - gw) / 2.0f, p.y0 + 270, gw, r.h * SY});
        std::vector<UI_Button*> cells = menu->allHexHeaders;
        cells.insert(cells.end(), menu->allSymbols.begin(), menu->allSymbols.end());
        cells.insert(cells.end(), menu->allWords.begin(), menu->allWords.end());
        ScaleCells(p, cells, SX, SY, 37);
    }
    const Rect logo{(p.w - 200) / 2.0f, p.y0 + 1195, 200, 200};
    p.Put("iconBack", logo);
    p.Put("iconFore", logo);
    p.Put("trophyIcon", {p.w - 110 - 28, p.h - 110 - 24, 110, 110});
}

void PlaceFreePlay(Placer& p) {
    const float x = p.x0 + 150;
    const float y = p.y0;
    p.Put("freePlayTitle", p.Across(y + 40, 120));
    p.Put("freePlayDesc", {p.x0 + 50, y + 170, 800, 110});
    p.Wrap("freePlayDesc");
    p.Put("freePlayEasy", {x, y + 300, 600, 130});
    p.Put("freePlayMedium", {x, y + 440, 600, 130});
    p.Put("freePlayHard", {x, y + 580, 600, 130});
    p.Put("freePlayDaily", {x, y + 740, 600, 130});
    p.Put("freePlayDailyNote", {x, y + 870, 600, 110});
    p.Put("freePlayRecord", {x, y + 990, 600, 130});
    p.Put("freePlayScore", p.Across(y + 1140, 80));
    p.Put("scoreNotSaved", p.Across(y + 1222, 44));
    p.Put("freePlayMessage", {p.x0 + 40, y + 1276, 820, 140});
    p.Put("freePlayReturn", p.BottomLeft());
    p.Put("freeTrophyIcon", p.BottomRight());
}

void PlaceRecord(Placer& p, plat::Scene& scene) {
    p.Put("recordTitle", p.Across(p.y0 + 30, 120));
    // The two columns, side by side sideways, one above the other.
    Element* page = p.Find("recordPanel");
    if (page)
        for (std::size_t i = 0; i < page->ChildCount(); ++i) {
            Element& e = page->Child(i);
            if (e.Name().starts_with("recordFree") || e.Name().starts_with("recordPast"))
                p.Shift(e, p.x0 + 30, p.y0);
            else if (e.Name().starts_with("recordDaily"))
                p.Shift(e, p.x0 - 730, p.y0 + 620);
        }
    const float y = p.y0 + 1400;
    p.Put("recordShare", {p.x0 + 150, y, 300, 100});
    if (RecordPage* record = scene.Find<RecordPage>()) {
        record->noteBeside = {p.x0 + 470, y, 410, 100};
        record->noteAlone = {p.x0 + 50, y, 800, 100};
        if (record->shareNote) p.layout_.Placed(*record->shareNote);
    }
    p.Put("recordReturn", p.BottomLeft());
}

void PlaceSettings(Placer& p) {
    p.Put("settingsTitle", p.Across(p.y0 + 40, 120));
    Element* page = p.Find("settingsPanel");
    if (!page) return;
    // Every row of the page in its order, however many there are.
    std::vector<Element*> rows;
    for (std::size_t i = 0; i < page->ChildCount(); ++i) {
        Element& e = page->Child(i);
        if (e.Kind() == plat::ElementKind::Text && e.GetComponent<plat::Button>()) rows.push_back(&e);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Element* a, const Element* b) {
        return p.layout_.LandscapeRect(*a).y < p.layout_.LandscapeRect(*b).y;
    });
    const float top = p.y0 + 190;
    const float room = p.h - ICON - 48 - top;
    const float pitch = rows.empty() ? 0.0f : std::min(140.0f, room / static_cast<float>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        p.Put(*rows[i], {p.x0 + 20, top + pitch * static_cast<float>(i), 860, std::min(120.0f, pitch)});
    p.Put("settingsReturn", p.BottomLeft());
}

void PlaceGame(Placer& p, plat::Scene& scene) {
    const float w = p.w;
    const float m = MARGIN;
    // Two rows above the board: the difficulty and the pause button, then the attempts and
    // the prompt line, which stays in sight above a finger on the board.
    p.Put("difficultyHeader", {m, 8, 260, 64});
    p.Put("difficultyValue", {m + 262, 8, 220, 64});
    p.Put("difficultyValueText", {0, 0, 220, 64});
    p.Put("pauseButton", {w - m - 96, 2, 96, 96});
    // A daily game is always Medium: its date fits after that difficulty's name.
    p.Put("dailyHeader", {m + 400, 8, w - 2 * m - 400 - 100, 64});
    p.Put("gamePractice", {m + 400, 8, w - 2 * m - 400 - 100, 64});
    p.Put("chanceHeader", {m, 76, 220, 64});
    if (LifeUI* lives = scene.Find<LifeUI>())
        for (std::size_t i = 0; i < lives->lifeIcon.size(); ++i)
            p.Put(*lives->lifeIcon[i], {m + 224 + 60.0f * static_cast<float>(i), 85, 46, 46});
    constexpr float PROMPT_X = 470;
    p.Put("promptLine", {m + PROMPT_X, 76, w - 2 * m - PROMPT_X, 64});

    // The board: each row on one line where 25 cells fit, else on two, the second starting
    // under the first one's content, so the words read on in the same order.
    TerminalCreator* creator = scene.Find<TerminalCreator>();
    Element* board = p.Find("terminal");
    const bool wrap = w - 2 * m < CELL_W * TerminalCreator::TERMINAL_WIDTH;
    const int columns = wrap ? TerminalCreator::TERMINAL_WIDTH - HALF : TerminalCreator::TERMINAL_WIDTH;
    const int lines = TerminalCreator::TERMINAL_HEIGHT * (wrap ? 2 : 1);
    // Below the board: the banner, the headings and three rows of guesses, where there is room.
    constexpr float BELOW = 8 + 96 + 48 + 3 * GUESS_ENTRY + 8 + NOTICE_H;
    const float top = p.h - BELOW < 1440 ? 140 : 150;
    const float cw = std::floor((w - 2 * m) / static_cast<float>(columns));
    const float ch =
        std::clamp(std::floor((p.h - top - BELOW) / static_cast<float>(lines)), CELL_H, std::floor(cw * 1.8f));
    const float font = std::floor(CELL_FONT * std::min(cw / CELL_W, ch / CELL_H));
    const float bw = cw * static_cast<float>(columns);
    const float bh = ch * static_cast<float>(lines);
    if (board) p.Put(*board, {std::floor((w - bw) / 2.0f), top, bw, bh});
    if (creator) {
        const int W = TerminalCreator::TERMINAL_WIDTH;
        const int firstOfSecondLine = TerminalCreator::HEADER_LENGTH + 1 + HALF;
        for (std::size_t i = 0; i < creator->allCellButtons.size(); ++i) {
            UI_Button* cell = creator->allCellButtons[i];
            const int row = static_cast<int>(i) / W;
            int column = static_cast<int>(i) % W;
            int line = row;
            if (wrap) {
                line = row * 2;
                if (column >= firstOfSecondLine) {
                    ++line;
                    column -= HALF;
                }
            }
            const Rect r{cw * static_cast<float>(column), ch * static_cast<float>(line), cw, ch};
            p.Put(cell->GetElement(), r);
            if (cell->buttonText) {
                p.Put(*cell->buttonText, {0, 0, cw, ch});
                cell->buttonText->SetFontSize(font);
            }
        }
    }
    if (TerminalCursor* cursor = scene.Find<TerminalCursor>()) cursor->lineLength = wrap ? HALF : 0;

    // Under the board: the banner's line, the headings and the guesses. Where a screen has no
    // more than 16:9 there is room for one row of guesses only; the headings then give their
    // line to the banner, since every entry names its likeness anyway.
    float y = top + bh + 4;
    const float rest = p.h - y;
    const bool cramped = rest < 96 + 48 + GUESS_ENTRY + 8;
    const float bannerH = cramped ? std::min(96.0f, rest - GUESS_ENTRY - 6) : 96.0f;
    p.Put("winConditionObj", {(w - 440) / 2.0f, y, 440, bannerH});
    p.Put("winCondition", {0, 0, 440, bannerH});
    y += bannerH;
    for (const char* heading : {"guessHeading", "likenessHeading"})
        if (Element* e = p.Find(heading)) e->SetActive(!cramped);
    const float listW = w - 2 * m;
    const int across = listW >= 2 * ENTRY_W + 20 ? 2 : 1;
    p.Put("guessHeading", {m, y, 200, 44});
    p.Put("likenessHeading", {m + ENTRY_W - 240, y, 240, 44});
    if (!cramped) y += 48;
    // The bottom line is kept for the notice of a session that saves nothing.
    const float listBottom = p.h - (cramped ? 4 : NOTICE_H + 4);
    p.Put("guessContainer", {m, y, listW, std::max(GUESS_ENTRY, listBottom - y)});
    p.Put("guessBest", {m, y, listW, 44});
    if (SaveNotice* notice = scene.Find<SaveNotice>()) notice->gameRect = {m, p.h - NOTICE_H, w - 2 * m, NOTICE_H};
    if (GuessUI* guesses = scene.Find<GuessUI>()) {
        guesses->columns = across;
        guesses->columnWidth = std::floor(listW / static_cast<float>(across));
        guesses->rows = std::max(1, static_cast<int>((listBottom - y) / guesses->entryHeight));
        if (Element* t = guesses->guessTemplate) {
            // Narrower than sideways, so two columns keep a gap between them.
            p.Put(*t, {0, 0, ENTRY_W, 44});
            if (Element* g = t->FindChild("Guess")) p.Put(*g, {0, 0, 200, 44});
            if (Element* l = t->FindChild("Likeness")) p.Put(*l, {ENTRY_W - 240, 0, 240, 44});
        }
    }
}

void PlacePause(Placer& p) {
    const float y = p.h * 0.25f;
    p.Put("pauseTitle", p.Across(y, 130));
    p.Put("pauseContinue", {p.x0 + 150, y + 220, 600, 130});
    p.Put("pauseExit", {p.x0 + 150, y + 380, 600, 130});
    p.Put("pauseExitNote", {p.x0 + 20, y + 530, 860, 110});
    p.Wrap("pauseExitNote");
}

void PlaceTutorial(Placer& p) {
    const float sw = std::min(p.w - 24, 1200.0f);
    const float sh = sw / 2.0f;
    const float y = p.y0 + 300;
    const Rect slide{(p.w - sw) / 2.0f, y, sw, sh};
    for (const char* name : {"backPanel", "forePanel", "textPanel"}) p.Put(name, slide);
    p.Put("prevTip", {p.x0 + 20, y + sh + 80, 420, 120});
    p.Put("nextTip", {p.x0 + 460, y + sh + 80, 420, 120});
    p.Put("tutorialReturn", p.BottomLeft());
}

void PlaceAbout(Placer& p) {
    const float y = p.y0;
    p.Put("aboutTitle", p.Across(y + 60, 120));
    p.Put("aboutDesc", {p.x0 + 40, y + 230, 820, 260});
    p.Put("aboutDescTwo", {p.x0 + 40, y + 530, 820, 200});
    p.Put("aboutURL", {p.x0 + 20, y + 800, 860, 110});
    p.Put("aboutReturn", p.BottomLeft());
}

void PlacePanels(Placer& p) {
    const float x = p.x0;
    const float y = p.y0;
    p.Put("resetTitle", p.Across(y + 350, 120));
    p.Put("resetInfo", {x + 50, y + 500, 800, 250});
    p.Block("resetAgreeBack", {x + 20, y + 820, 420, 130});
    p.Block("resetDeclineBack", {x + 460, y + 820, 420, 130});

    p.Put("ageTitle", p.Across(y + 300, 120));
    p.Put("ageInfo", {x + 50, y + 450, 800, 250});
    const char* ages[] = {"age3Back", "age7Back", "age12Back", "age16Back"};
    for (int i = 0; i < 4; ++i)
        p.Block(ages[i],
                {x + 120 + 370.0f * static_cast<float>(i % 2), y + 760 + 190.0f * static_cast<float>(i / 2), 290, 150});

    p.Put("relevantTitle", p.Across(y + 40, 100));
    p.Put("relevantInfo", {x + 30, y + 150, 840, 1000});
    p.Put("relevantMoreInfo", {x + 210, y + 1170, 480, 96});
    p.Block("relevantAgreeBack", {x + 20, y + 1300, 420, 120});
    p.Block("relevantDeclineBack", {x + 460, y + 1300, 420, 120});
}

}  // namespace

// The not-saved line over every page: two lines across the top where one does not fit.
void PlaceNotice(Placer& p, plat::Scene& scene) {
    Element* e = p.Find("notSavedNotice");
    SaveNotice* notice = scene.Find<SaveNotice>();
    if (!e || !notice) return;
    e->SetWrap(true);
    notice->topRect = {MARGIN, 2, p.w - 2 * MARGIN, NOTICE_H};
    p.layout_.Placed(*e);
}

void PlacePortrait(plat::Scene& scene, SceneLayout& layout, const LayoutSize& size) {
    Placer p(layout, size);
    PlaceNotice(p, scene);
    PlacePages(p);
    PlaceMainMenu(p, scene);
    PlaceFreePlay(p);
    PlaceRecord(p, scene);
    PlaceSettings(p);
    PlaceGame(p, scene);
    PlacePause(p);
    PlaceTutorial(p);
    PlaceAbout(p);
    PlacePanels(p);
}
