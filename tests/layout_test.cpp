// The layouts by shape: which one a screen gets, that upright nothing is smaller or off the
// screen and no two targets overlap, the live switch, and touch that aims before it commits.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/scene_layout.h"
#include "app/tutorial_slides.h"
#include "core/group_manager.h"
#include "core/guess_manager.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/button.h"
#include "engine/key_focus.h"
#include "engine/scene.h"
#include "flow/board_aim.h"
#include "flow/daily_manager.h"
#include "flow/guess_ui.h"
#include "flow/menu_terminal.h"
#include "flow/page_manager.h"
#include "flow/prompt_line.h"
#include "flow/terminal_cursor.h"
#include "flow/tutorial_manager.h"
#include "rules/assist.h"
#include "storage/reset_manager.h"
#include "support/session.h"
#include "sys/clock.h"

namespace {

using plat::Element;
using plat::Rect;
using plat::Vec2;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}
bool Target(const Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->TakesPress(); });
}
// Shown on its page: every ancestor below the page is active.
bool ShownOnPage(const Element& e) {
    for (const Element* a = &e; a->Parent() && a->Parent()->Parent(); a = a->Parent())
        if (!a->ActiveSelf()) return false;
    return true;
}

// Every element's world rectangle and font size by name, for the layout as it stands.
std::map<std::string, std::pair<Rect, float>> Placement(plat::Scene& scene) {
    std::map<std::string, std::pair<Rect, float>> out;
    plat::Scene::Visit(scene.Root(), [&](Element& e) {
        out.emplace(e.Name(), std::pair{e.WorldRect(), e.FontSize()});
        return true;
    });
    return out;
}

// The sizes a layout is asked for: phones and tablets either way, a desktop window, odd shapes.
struct Screen {
    int w, h;
};
const Screen SCREENS[] = {{390, 844}, {1170, 2532}, {360, 640}, {1080, 1920}, {768, 1024}, {1536, 2048}, {320, 568},
                          {800, 900}, {700, 2400},  {844, 390}, {1600, 900},  {1024, 768}, {1000, 1000}};

}  // namespace

TEST(LayoutChoice, EachShapeItsTableAndNeverSmallerThanSideways) {
    struct Case {
        int w, h;
        Shape shape;
        float rw, rh;
    };
    const Case cases[] = {
        {1600, 900, Shape::Landscape, 1600, 900},  {844, 390, Shape::Landscape, 1600, 900},
        {2560, 1080, Shape::Landscape, 1600, 900}, {1500, 1000, Shape::Landscape, 1600, 900},
        {0, 0, Shape::Landscape, 1600, 900},       {1000, 1000, Shape::Square, 1600, 1600},
        {1024, 768, Shape::Square, 1600, 1200},    {1280, 1024, Shape::Square, 1600, 1280},
        {390, 844, Shape::Portrait, 900, 1947},    {1080, 1920, Shape::Portrait, 900, 1600},
        {768, 1024, Shape::Portrait, 1200, 1600},  {800, 900, Shape::Portrait, 1200, 1600},
        {300, 1500, Shape::Portrait, 900, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const LayoutSize size = LayoutFor(c.w, c.h);
        EXPECT_EQ(size.shape, c.shape);
        EXPECT_EQ(size.width, c.rw);
        EXPECT_EQ(size.height, c.rh);
    }
    // Pixels per reference unit upright against the same screen turned sideways.
    for (int w = 300; w <= 2000; w += 37)
        for (int h = w + 1; h <= 3 * w; h += 53) {
            const LayoutSize up = LayoutFor(w, h);
            const float fw = static_cast<float>(w);
            const float fh = static_cast<float>(h);
            const float upright = std::min(fw / up.width, fh / up.height);
            const float sideways = std::min(fh / 1600.0f, fw / 900.0f);
            ASSERT_GE(upright, sideways * 0.999f) << w << "x" << h;
        }
    // Near-square screens held sideways fill the screen at the sideways scale.
    for (int h = 300; h <= 2000; h += 41)
        for (int w = h; w * 2 < h * 3; w += 29) {
            const LayoutSize square = LayoutFor(w, h);
            ASSERT_EQ(square.shape, Shape::Square) << w << "x" << h;
            const float fw = static_cast<float>(w);
            const float fh = static_cast<float>(h);
            ASSERT_GE(std::min(fw / square.width, fh / square.height), std::min(fw / 1600.0f, fh / 900.0f) * 0.999f);
            ASSERT_LE(fh - fw / square.width * square.height, 1.0f + fw / 1600.0f) << w << "x" << h << ": a band";
        }
}

class ByShape : public ::testing::Test {
protected:
    Session session{Session::Options{7, {}, true}};
    plat::Scene& scene = session.Scene();

    // Every page and panel shown in turn, with the check run on each.
    template <class F>
    void EachPage(F&& check) {
        PageManager& pages = PageManager::Get();
        const std::vector<std::pair<const char*, std::function<void()>>> shows = {
            {"mainmenu", [&] { pages.ShowMainMenu(); }},
            {"freeplay", [&] { pages.ShowFreePlay(); }},
            {"settings", [&] { pages.ShowSettings(); }},
            {"about", [&] { pages.ShowAbout(); }},
            {"record", [&] { pages.ShowRecord(); }},
            {"tutorial", [&] { pages.ShowTutorial(); }},
            {"game",
             [&] {
                 pages.ShowMainMenu();
                 session.Frames(1);
                 session.StartGame(Difficulty::Hard, false);
             }},
            {"pause", [&] { pages.ShowPauseMenu(); }},
            {"reset",
             [&] {
                 pages.ShowSettings();
                 ResetManager::Get().ShowPanel();
             }},
            {"daily",
             [&] {
                 ResetManager::Get().Decline();
                 pages.ShowFreePlay();
                 session.Frames(1);
                 DailyManager::Get().OnDaily();
             }},
            {"daily pause",
             [&] {
                 if (pages.gamePanel->IsShown()) pages.ShowPauseMenu();
             }},
        };
        for (const auto& [name, show] : shows) {
            SCOPED_TRACE(name);
            show();
            session.Frames(2);
            check();
        }
        ResetManager::Get().Decline();
    }
};

TEST_F(ByShape, UprightEveryPageFitsItsScreenNothingShrinksAndNoTwoTargetsOverlap) {
    const auto sideways = Placement(scene);
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        scene.SetScreen(s.w, s.h);
        const Rect screen{0, 0, scene.ReferenceWidth(), scene.ReferenceHeight()};
        // Text is as large as sideways, and so is every terminal cell.
        plat::Scene::Visit(scene.Root(), [&](Element& e) {
            const auto it = sideways.find(e.Name());
            if (it == sideways.end()) return true;
            EXPECT_GE(e.FontSize(), it->second.second) << e.Name();
            return true;
        });
        // Every cell holds a glyph of its text (DejaVu Sans Mono advances 0.602 em; the space
        // after an address may be narrower) and is as tall as sideways.
        for (const UI_Button* cell : TerminalCreator::Get().allCellButtons) {
            const Rect r = cell->GetElement().WorldRect();
            if (cell->Label().find_first_not_of(' ') != std::string::npos) {
                ASSERT_GE(r.w, 0.61f * cell->buttonText->FontSize()) << cell->Label();
            }
            ASSERT_GE(r.h, 66.0f);
        }
        EachPage([&] {
            std::vector<const Element*> targets;
            for (std::size_t p = 0; p < scene.Root().ChildCount(); ++p) {
                Element& page = scene.Root().Child(p);
                if (!page.ActiveSelf()) continue;
                plat::Scene::Visit(page, [&](Element& e) {
                    if (!ShownOnPage(e)) return true;
                    if (e.LocalRect().w > 0) {
                        EXPECT_TRUE(Inside(e.WorldRect(), screen)) << e.Name();
                    }
                    // A target under a panel or overlay is none until it closes.
                    if ((Target(e) || e.GetComponent<plat::Button>()) && scene.Reachable(e)) targets.push_back(&e);
                    return true;
                });
            }
            for (std::size_t i = 0; i < targets.size(); ++i) {
                EXPECT_TRUE(Inside(targets[i]->WorldRect(), targets[i]->HitRect(), 0.0f)) << targets[i]->Name();
                for (std::size_t j = i + 1; j < targets.size(); ++j)
                    EXPECT_FALSE(Overlap(targets[i]->HitRect(), targets[j]->HitRect()))
                        << targets[i]->Name() << " and " << targets[j]->Name();
            }
        });
        PageManager::Get().ShowMainMenu();
    }
}

// Upright the tutorial shows its slides drawn upright, wide enough that their sentences are
// at least 14 CSS pixels on a phone 360 CSS pixels across; sideways they stay as they were, and
// a slide on screen turns with the phone.
TEST_F(ByShape, UprightTutorialSentencesAreAtLeast14CssPixelsAndTurnWithThePhone) {
    struct Phone {
        int w, h;
        float cssWidth;
        bool upright;
    };
    const Phone phones[] = {{720, 1280, 360, true},  {1080, 1920, 360, true},  {1170, 2532, 390, true},
                            {1536, 2048, 768, true}, {1600, 900, 1600, false}, {2532, 1170, 844, false}};
    PageManager& pages = PageManager::Get();
    pages.ShowTutorial();
    TutorialManager::Get().NextTip();
    for (const Phone& p : phones) {
        SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
        scene.SetScreen(p.w, p.h);
        session.Frames(1);
        const std::string prefix = p.upright ? "tutorial/upright-" : "tutorial/";
        for (const char* layer : {"back", "fore", "text"})
            EXPECT_EQ(session.Named(std::string(layer) + "Panel").Image(), prefix + layer + "1.png");
        const Rect slide = session.Named("textPanel").WorldRect();
        const float cssPerUnit = p.cssWidth / scene.ReferenceWidth();
        const float canvas = p.upright ? UPRIGHT_SLIDE_WIDTH : SLIDE_WIDTH;
        const float font = p.upright ? UPRIGHT_SLIDE_BODY_FONT : SLIDE_BODY_FONT;
        const float css = font * slide.w / canvas * cssPerUnit;
        if (p.upright) {
            EXPECT_GE(css, 14.0f) << "the slide is " << slide.w * cssPerUnit << " CSS px wide";
            // Drawn at the canvas's own shape, PREV and NEXT below it.
            EXPECT_NEAR(slide.h / slide.w, float(UPRIGHT_SLIDE_HEIGHT) / UPRIGHT_SLIDE_WIDTH, 0.001f);
            for (const char* button : {"prevTip", "nextTip"})
                EXPECT_GE(session.Named(button).WorldRect().y, slide.y + slide.h) << button;
        } else {
            EXPECT_EQ(slide, (Rect{200, 40, 1200, 600}));
        }
    }
    // Opened again upright it starts on the first upright slide.
    pages.ShowMainMenu();
    scene.SetScreen(720, 1280);
    pages.ShowTutorial();
    EXPECT_EQ(session.Named("textPanel").Image(), "tutorial/upright-text0.png");
}

namespace {

// Where a one-line text's glyphs stand: DejaVu Sans Mono advances 0.602 em, and capitals,
// digits and marks (all a guess list shows) take about three quarters of the font's height,
// centred on the line as the painter centres it.
Rect Ink(const Element& e) {
    const Rect r = e.WorldRect();
    const float w = 0.602f * e.FontSize() * static_cast<float>(e.Text().size());
    const float h = 0.75f * e.FontSize();
    const float x = e.Align() == plat::TextAlign::Left    ? r.x
                    : e.Align() == plat::TextAlign::Right ? r.x + r.w - w
                                                          : r.x + (r.w - w) / 2;
    return {x, r.y + (r.h - h) / 2, w, h};
}
bool AcrossOverlap(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w; }
bool DownOverlap(const Rect& a, const Rect& b) { return a.y < b.y + b.h && b.y < a.y + a.h; }

}  // namespace

// Upright on a phone 360 CSS pixels across every guess, its likeness and the lines after a game
// are at least 14 CSS pixels, and the entries read as entries: the gap between two columns
// along a line of text is at least two glyphs and far more than the gap between an entry's word
// and its likeness. The most a game lists, with every line after it, fits above the board.
TEST_F(ByShape, UprightGuessesAreAtLeast14CssPixelsTheirColumnsClearlyApartAndTheLongestListFits) {
    struct Phone {
        int w, h;
        float cssWidth;
        float leastCss;  // the text's size at the least, in CSS pixels
    };
    // A 320 phone keeps the 900 units of the upright column, so its text comes to 12.8.
    const Phone phones[] = {{720, 1280, 360, 14},  {1080, 1920, 360, 14},  {1170, 2532, 390, 14},
                            {1536, 2048, 768, 14}, {640, 1136, 320, 12.5}, {720, 1480, 360, 14}};
    const int most = rules::BEST_GAME_MAX_CANDIDATES - 1;
    for (const Phone& p : phones) {
        SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
        scene.SetScreen(p.w, p.h);
        PageManager::Get().ShowMainMenu();
        session.Frames(1);
        session.StartGame(Difficulty::Hard, false);
        session.Frames(2);
        ASSERT_EQ(SceneLayout::Get().Current().shape, Shape::Portrait);
        // The widest entries: words of a hard game's longest length, every one marked.
        for (int i = 0; i < most; ++i) GuessUI::Get().AddToGuessList(std::string(7, static_cast<char>('A' + i)), i % 7);
        GuessUI::Get().ShowGameEnd(4, 3, std::vector<bool>(static_cast<std::size_t>(most), true));
        session.Frames(1);
        const float cssPerUnit = p.cssWidth / scene.ReferenceWidth();
        const float advance = 0.602f * GuessUI::Get().guessTemplate->FindChild("Guess")->FontSize();

        struct Entry {
            std::vector<Rect> inks;  // mark, word, likeness
            Rect guess, likeness;
        };
        std::vector<Entry> entries;
        const Element& list = *GuessUI::Get().guessContainer;
        for (std::size_t i = 0; i < list.ChildCount(); ++i) {
            const Element& entry = list.Child(i);
            if (&entry == GuessUI::Get().guessTemplate) continue;
            ASSERT_TRUE(entry.IsShown()) << entry.FindChild("Guess")->Text();
            Entry e{{}, Ink(*entry.FindChild("Guess")), Ink(*entry.FindChild("Likeness"))};
            for (const char* part : {"Possible", "Guess", "Likeness"}) {
                const Element& text = *entry.FindChild(part);
                EXPECT_GE(text.FontSize() * cssPerUnit, p.leastCss) << part;
                e.inks.push_back(Ink(text));
            }
            entries.push_back(e);
        }
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(most));
        std::vector<Rect> lines;
        for (const char* name : {"guessBest", "guessPerfect", "guessPossibleNote", "guessHeading", "likenessHeading"}) {
            const Element& line = session.Named(name);
            ASSERT_TRUE(line.IsShown()) << name;
            EXPECT_GE(line.FontSize() * cssPerUnit, p.leastCss) << name;
            lines.push_back(Ink(line));
        }
        // Nothing of the list runs into another part of it, off the screen, or into what stands
        // around it: the header, the banner's line and the board.
        const Rect screen{0, 0, scene.ReferenceWidth(), scene.ReferenceHeight()};
        std::vector<Rect> around;
        for (const char* name : {"terminal", "winConditionObj", "promptLine", "chanceHeader", "pauseButton"})
            around.push_back(session.Named(name).WorldRect());
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (const Rect& ink : entries[i].inks) {
                EXPECT_TRUE(Inside(ink, screen));
                for (const Rect& r : around) EXPECT_FALSE(Overlap(ink, r)) << "entry " << i;
                for (const Rect& line : lines) EXPECT_FALSE(Overlap(ink, line)) << "entry " << i;
                for (std::size_t j = i + 1; j < entries.size(); ++j)
                    for (const Rect& other : entries[j].inks)
                        EXPECT_FALSE(Overlap(ink, other)) << "entries " << i << " and " << j;
            }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(Inside(lines[i], screen));
            for (const Rect& r : around) EXPECT_FALSE(Overlap(lines[i], r)) << i;
            for (std::size_t j = i + 1; j < lines.size(); ++j) EXPECT_FALSE(Overlap(lines[i], lines[j])) << i;
        }
        // An entry's own gap, between its word and its likeness, beside or below it.
        float inner = 0;
        for (const Entry& e : entries)
            inner = std::max(inner, DownOverlap(e.guess, e.likeness) ? e.likeness.x - (e.guess.x + e.guess.w)
                                                                     : e.likeness.y - (e.guess.y + e.guess.h));
        // The gaps between neighbouring entries, along a line of text and down a column.
        float across = 1e9f;
        float down = 1e9f;
        int neighbours = 0;
        for (const Entry& a : entries)
            for (const Entry& b : entries) {
                if (&a == &b) continue;
                for (const Rect& x : a.inks)
                    for (const Rect& y : b.inks) {
                        if (DownOverlap(x, y) && y.x >= x.x + x.w) {
                            across = std::min(across, y.x - (x.x + x.w));
                            ++neighbours;
                        }
                        if (AcrossOverlap(x, y) && y.y >= x.y + x.h) down = std::min(down, y.y - (x.y + x.h));
                    }
            }
        ASSERT_GT(neighbours, 0) << "one column";
        EXPECT_GE(across, 2 * advance) << "the columns are " << across * cssPerUnit << " CSS px apart";
        EXPECT_GT(across, 2 * inner + advance) << "an entry's own gap is " << inner * cssPerUnit << " CSS px";
        EXPECT_GT(down, inner) << "the entries are " << down * cssPerUnit << " CSS px apart down a column";
    }
}

TEST_F(ByShape, MenuWordsAndSettingsRowsAreFingerTallWithoutMovingWhatTheyDraw) {
    const auto built = Placement(scene);
    std::vector<Element*> rows;
    for (UI_Button* w : MenuTerminal::Get().allWords) rows.push_back(&w->GetElement());
    const std::size_t words = rows.size();
    for (const char* name : {"settingsCycle", "settingsSound", "settingsAssist", "settingsResetStats",
                             "settingsPrivacyOptions", "settingsAgeVerification", "settingsLoginState"})
        rows.push_back(&session.Named(name));
    for (const Screen& s : {Screen{1600, 900}, Screen{390, 844}, Screen{768, 1024}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        scene.SetScreen(s.w, s.h);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Element* e = rows[i];
            if (s.w > s.h) {
                EXPECT_EQ(e->WorldRect(), built.at(e->Name()).first) << e->Name();
            }
            EXPECT_GE(e->HitRect().h, MIN_TOUCH_HEIGHT) << e->Name();
            // No two targets of a page overlap, so a tap between two rows picks one.
            if (i > words) {
                EXPECT_LE(rows[i - 1]->HitRect().y + rows[i - 1]->HitRect().h, e->HitRect().y) << e->Name();
            }
        }
    }
    // Sideways a tap on the symbols just above FREE PLAY opens free play; a row further up does not.
    scene.SetScreen(1600, 900);
    PageManager::Get().ShowMainMenu();
    session.Frames(1);
    const Rect word = session.Named("freePlay").WorldRect();
    scene.Tap({word.x + 20, word.y - 48 - 10});
    EXPECT_TRUE(PageManager::Get().mainmenuPanel->IsShown());
    scene.Tap({word.x + 20, word.y - 20});
    EXPECT_TRUE(PageManager::Get().freeplayPanel->IsShown());
}

TEST_F(ByShape, TurningMidGameKeepsTheBoardGuessesAndNamesAndTurningBackRestoresEveryPlace) {
    const auto sideways = Placement(scene);
    session.StartGame(Difficulty::Medium, false);
    session.Frames(2);
    UI_Button* wrong = BoardWord(false);
    ASSERT_NE(wrong, nullptr);
    session.TapCell(wrong);
    std::vector<std::pair<std::string, int>> board;
    for (const UI_Button* b : TerminalCreator::Get().allCellButtons) board.emplace_back(b->Label(), b->groupID);

    scene.SetScreen(1170, 2532);
    session.Frames(1);
    EXPECT_EQ(SceneLayout::Get().Current().shape, Shape::Portrait);
    std::set<std::string> uprightNames;
    for (const auto& [name, placed] : Placement(scene)) uprightNames.insert(name);
    std::set<std::string> sidewaysNames;
    for (const auto& [name, placed] : sideways) sidewaysNames.insert(name);
    sidewaysNames.insert("guessTemplate");  // the listed guess is a copy of it
    EXPECT_EQ(uprightNames, sidewaysNames);
    for (std::size_t i = 0; i < board.size(); ++i) {
        const UI_Button* b = TerminalCreator::Get().allCellButtons[i];
        ASSERT_EQ(std::pair(b->Label(), b->groupID), board[i]) << i;
    }
    ASSERT_EQ(Guesses::List().size(), 1u);
    // The listed guess sits in the list's first place upright.
    const Element& container = *GuessUI::Get().guessContainer;
    const Element& entry = container.Child(container.ChildCount() - 1);
    EXPECT_TRUE(entry.IsShown());
    EXPECT_EQ(entry.LocalRect().y, 0.0f);
    EXPECT_TRUE(Inside(entry.WorldRect(), container.WorldRect()));
    // The password is guessed at its new place.
    session.TapCell(BoardWord(true));
    EXPECT_EQ(session.Named("winCondition").Text(), "TERMINAL ACCESSED");

    scene.SetScreen(2400, 1080);
    session.Frames(1);
    EXPECT_EQ(SceneLayout::Get().Current().shape, Shape::Landscape);
    for (const auto& [name, placed] : Placement(scene)) {
        const auto it = sideways.find(name);
        // The list's template and the lines after a game are placed by the list as it fills.
        if (it == sideways.end() || name == "guessTemplate" || name == "guessBest" || name == "guessPerfect" ||
            name == "guessPossibleNote")
            continue;
        EXPECT_EQ(placed.first, it->second.first) << name;
        EXPECT_EQ(placed.second, it->second.second) << name;
    }
}

TEST_F(ByShape, KeysMoveToTheCellDrawnAboveOrBelowInEveryShape) {
    session.StartGame(Difficulty::Easy, false);
    session.Frames(2);
    TerminalCursor& cursor = TerminalCursor::Get();
    const auto& cells = TerminalCreator::Get().allCellButtons;
    for (const Screen& s : {Screen{390, 844}, Screen{1080, 1920}, Screen{768, 1024}, Screen{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        scene.SetScreen(s.w, s.h);
        session.Frames(1);
        scene.KeyPress(plat::Key::Home);  // shows the cursor, or takes it to its row's first content cell
        scene.KeyPress(plat::Key::Home);
        while (cursor.Cell() >= 25) scene.KeyPress(plat::Key::Up);
        ASSERT_EQ(cursor.Cell(), 7);
        // Down, down, up: each step to the cell drawn right below or above, in the same column.
        const int path[] = {32, 57, 32};
        const plat::Key keys[] = {plat::Key::Down, plat::Key::Down, plat::Key::Up};
        for (int i = 0; i < 3; ++i) {
            const Rect from = cells[static_cast<std::size_t>(cursor.Cell())]->GetElement().WorldRect();
            scene.KeyPress(keys[i]);
            ASSERT_EQ(cursor.Cell(), path[i]) << i;
            const Rect to = cells[static_cast<std::size_t>(path[i])]->GetElement().WorldRect();
            EXPECT_EQ(to.x, from.x);
            EXPECT_EQ(to.y, keys[i] == plat::Key::Down ? from.y + from.h : from.y - to.h);
        }
    }
    // A table that draws each row on two lines of nine gives the cursor that length: Down and
    // Up then go through both lines of a row before the next.
    cursor.lineLength = 9;
    while (cursor.Cell() != 7) scene.KeyPress(plat::Key::Up);
    const int path[] = {7 + 9, 25 + 7, 7 + 9, 7};
    const plat::Key keys[] = {plat::Key::Down, plat::Key::Down, plat::Key::Up, plat::Key::Up};
    for (int i = 0; i < 4; ++i) {
        scene.KeyPress(keys[i]);
        ASSERT_EQ(cursor.Cell(), path[i]) << i;
    }
}

// A finger lights what it is over and lifting presses what is lit; the mouse is unchanged.
class TouchAim : public ByShape {
protected:
    void SetUp() override {
        session.StartGame(Difficulty::Medium, false);
        session.Frames(2);
        words = BoardWords();
        ASSERT_GE(words.size(), 3u);
    }
    static Vec2 Centre(const UI_Button* cell) { return cell->GetElement().WorldRect().Centre(); }
    std::string Prompt() { return PromptLine::Get().Text(); }
    std::size_t Listed() { return Guesses::List().size(); }
    std::vector<UI_Button*> words;
};

TEST_F(TouchAim, SlidingToAnotherWordBeforeLiftingGuessesThatWordAndLiftingOffTheBoardCancels) {
    UI_Button* a = BoardWord(false);
    UI_Button* b = nullptr;
    for (UI_Button* w : words)
        if (w->groupID != a->groupID && GroupManager::GetContents(w->groupID) != PasswordGenerator::passwordWord) b = w;
    ASSERT_NE(b, nullptr);
    const std::string bText = GroupManager::GetContents(b->groupID);
    for (const Screen& s : {Screen{1600, 900}, Screen{390, 844}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        scene.SetScreen(s.w, s.h);
        const int lives = LivesManager::GetLives();
        const std::size_t listed = Listed();
        // Held on a, slid to b: b lights and the prompt names it; lifting guesses b.
        scene.PointerDown(Centre(a), true);
        scene.PointerMove(Centre(b), true);
        scene.Tick(1.0 / 60.0);
        EXPECT_TRUE(b->Highlighted());
        EXPECT_FALSE(a->Highlighted());
        EXPECT_EQ(Prompt(), ">" + bText);
        scene.PointerUp(Centre(b), true);
        scene.PointerLeave();
        ASSERT_EQ(Listed(), listed + 1);
        EXPECT_EQ(GuessUI::Get()
                      .guessContainer->Child(GuessUI::Get().guessContainer->ChildCount() - 1)
                      .FindChild("Guess")
                      ->Text(),
                  bText);
        plat::Clock::Advance(1.0);
        // Held on a, slid off the board onto the pause button: nothing is guessed or paused.
        const Vec2 pause = session.Named("pauseButton").WorldRect().Centre();
        scene.PointerDown(Centre(a), true);
        scene.PointerMove(pause, true);
        scene.PointerUp(pause, true);
        scene.PointerLeave();
        EXPECT_EQ(Listed(), listed + 1);
        EXPECT_FALSE(PageManager::Get().pausePanel->IsShown());
        EXPECT_EQ(LivesManager::GetLives(), lives - 1);
        // The mouse keeps its rule: a release on another word than the pressed one is no click.
        scene.PointerDown(Centre(a));
        scene.PointerUp(Centre(b));
        EXPECT_EQ(Listed(), listed + 1);
        scene.PointerLeave();
        if (LivesManager::GetLives() < 2) break;
    }
}

TEST_F(TouchAim, ATapWhereNoCellIsMeansTheClearlyNearestGroupAndOnACellThatCell) {
    scene.SetScreen(390, 844);
    const auto& cells = TerminalCreator::Get().allCellButtons;
    const Element& board = session.Named("terminal");
    const Rect area = board.WorldRect();
    // On a cell: the cell itself, wherever the nearest word is.
    for (const UI_Button* c : cells) EXPECT_EQ(scene.HitTest(Centre(c), true), &c->GetElement());
    // Past the end of a row, right beside its last cell: that cell's group.
    const Rect last = cells[24]->GetElement().WorldRect();
    Element* aimed = scene.HitTest({last.x + last.w + 4, last.y + last.h / 2}, true);
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->GetComponent<UI_Button>()->groupID, cells[24]->groupID);
    EXPECT_EQ(scene.HitTest({last.x + last.w + 4, last.y + last.h / 2}, false), nullptr);  // the mouse: nothing
    // Just under the bottom line, below the middle of a cell: that cell's group; where two
    // groups meet: nothing, rather than a guess the player may not have meant.
    const UI_Button* low = nullptr;
    for (int i = 249; i >= 240 && !low; --i)
        if (cells[static_cast<std::size_t>(i)]->groupID != cells[static_cast<std::size_t>(i - 1)]->groupID)
            low = cells[static_cast<std::size_t>(i)];
    ASSERT_NE(low, nullptr);
    const Rect r = low->GetElement().WorldRect();
    const Element* under = scene.HitTest({r.x + r.w / 2, area.y + area.h + 3}, true);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->GetComponent<UI_Button>()->groupID, low->groupID);
    EXPECT_EQ(scene.HitTest({r.x, area.y + area.h + 6}, true), nullptr);
    // Beyond the board's reach: nothing.
    EXPECT_EQ(scene.HitTest({r.x + r.w / 2, area.y + area.h + BoardAim::REACH + 2}, true), nullptr);

    // A tap past the end of a row beside a word guesses it.
    for (int row = 0; row < 10; ++row) {
        const UI_Button* end = cells[static_cast<std::size_t>(row * 25 + 24)];
        const auto word =
            std::find_if(words.begin(), words.end(), [&](const UI_Button* w) { return w->groupID == end->groupID; });
        if (word == words.end()) continue;
        const std::size_t listed = Listed();
        const Rect er = end->GetElement().WorldRect();
        scene.Tap({er.x + er.w + 4, er.y + er.h / 2});
        EXPECT_EQ(Listed() + (GroupManager::GetContents(end->groupID) == PasswordGenerator::passwordWord ? 1 : 0),
                  listed + 1);
        break;
    }
}

TEST_F(ByShape, ArrowsGoToTheButtonDrawnThatWayAndTabKeepsReadingOrder) {
    PageManager::Get().ShowFreePlay();
    session.Frames(2);
    plat::KeyFocus& focus = scene.Focus();
    auto focused = [&] { return focus.Focused() ? focus.Focused()->Name() : std::string(); };
    for (const Screen& s : {Screen{1600, 900}, Screen{1080, 1920}, Screen{1024, 768}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        scene.SetScreen(s.w, s.h);
        session.Frames(1);
        scene.KeyPress(plat::Key::Home);
        scene.KeyPress(plat::Key::Home);
        ASSERT_EQ(focused(), "freePlayEasy");
        // Down goes to the difficulty drawn under EASY, not to what follows it in reading order.
        scene.KeyPress(plat::Key::Down);
        EXPECT_EQ(focused(), "freePlayMedium");
        scene.KeyPress(plat::Key::Up);
        EXPECT_EQ(focused(), "freePlayEasy");
        scene.KeyPress(plat::Key::Up);  // nothing above it
        EXPECT_EQ(focused(), "freePlayEasy");
        // Tab reads on: sideways the daily terminal beside EASY, upright the difficulty below.
        scene.KeyPress(plat::Key::Tab);
        EXPECT_EQ(focused(), s.w > s.h ? "freePlayDaily" : "freePlayMedium");
        scene.KeyPress(plat::Key::BackTab);
        EXPECT_EQ(focused(), "freePlayEasy");
    }
}
