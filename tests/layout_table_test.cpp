// The placement tables: each names every element the scene description builds and nothing
// else, no two parts of a page overlap unless they share a place by design, the not-saved line
// keeps a band of its own where the table gives it one, and every guess of a game stays on
// the screen with its likeness and the best-game line apart from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/layout_table.h"
#include "app/scene_layout.h"
#include "app/scene_names.h"
#include "core/guesses.h"
#include "core/lives_manager.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/guess_ui.h"
#include "flow/page_manager.h"
#include "rules/assist.h"
#include "support/session.h"

namespace {

using plat::Element;
using plat::Rect;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}
bool Shared(const std::string& a, const std::string& b) {
    return std::any_of(SHARED_PLACES.begin(), SHARED_PLACES.end(), [&](const auto& p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
}
std::string SizeName(const LayoutSize& s) {
    return std::string(ShapeName(s.shape)) + " " + std::to_string(static_cast<int>(s.width)) + "x" +
           std::to_string(static_cast<int>(s.height));
}

// Each table at the ends of its range of sizes and between.
std::vector<LayoutSize> Sizes() {
    std::vector<LayoutSize> sizes;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1600, 900},
                                                               {2560, 1080},
                                                               {360, 640},
                                                               {390, 844},
                                                               {640, 1000},
                                                               {720, 1280},
                                                               {768, 1024},
                                                               {300, 1500},
                                                               {1000, 1000},
                                                               {1024, 768},
                                                               {1280, 1024},
                                                               {1490, 1000}})
        sizes.push_back(LayoutFor(w, h));
    return sizes;
}

class Tables : public ::testing::Test {
protected:
    Session session{Session::Options{7, {}, true}};
    plat::Scene& scene = session.Scene();
};

}  // namespace

TEST_F(Tables, EveryTableNamesEveryElementOfTheSceneAndNoOther) {
    const std::vector<std::string> names = SceneLayout::Get().Names();
    const std::set<std::string> built(names.begin(), names.end());
    ASSERT_EQ(built.size(), names.size()) << "two elements share a name";
    for (const LayoutSize& size : Sizes()) {
        SCOPED_TRACE(SizeName(size));
        const LayoutTable table = TableFor(size);
        EXPECT_EQ(table.size, size);
        for (const std::string& name : names) EXPECT_TRUE(table.Find(name)) << name << " has no place";
        for (const auto& [name, place] : table.places) EXPECT_TRUE(built.contains(name)) << name << " is no element";
    }
}

TEST_F(Tables, NoTwoPartsOfAPageOverlapUnlessTheyShareAPlaceByDesign) {
    for (const LayoutSize& size : Sizes()) {
        SCOPED_TRACE(SizeName(size));
        SceneLayout::Get().Apply(TableFor(size));
        const Rect screen{0, 0, size.width, size.height};
        for (const char* pageName : scene_names::PAGES) {
            const Element& page = session.Named(pageName);
            // The parts of every element of the page, shown or not (a hidden one may show),
            // the backdrops aside, which lie under the whole page.
            plat::Scene::Visit(const_cast<Element&>(page), [&](Element& parent) {
                std::vector<const Element*> parts;
                for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
                    const Element& e = parent.Child(i);
                    const Rect r = e.WorldRect();
                    if (r.w <= 0 || r.h <= 0 || (r.w >= size.width && r.h >= size.height)) continue;
                    EXPECT_TRUE(Inside(r, screen)) << e.Name() << " is off the screen";
                    parts.push_back(&e);
                }
                for (std::size_t i = 0; i < parts.size(); ++i)
                    for (std::size_t j = i + 1; j < parts.size(); ++j)
                        if (!Shared(parts[i]->Name(), parts[j]->Name())) {
                            EXPECT_FALSE(Overlap(parts[i]->WorldRect(), parts[j]->WorldRect()))
                                << pageName << ": " << parts[i]->Name() << " and " << parts[j]->Name();
                        }
                return true;
            });
        }
        // Where the table gives the not-saved line a band of its own, nothing of a page enters it.
        const ComponentLayout& c = TableFor(size).components;
        if (!c.noticeBand) continue;
        for (const char* pageName : scene_names::PAGES) {
            const Element& page = session.Named(pageName);
            const Rect band = std::string(pageName) == "gamePanel" ? c.noticeGame : c.noticeTop;
            for (std::size_t i = 0; i < page.ChildCount(); ++i) {
                const Element& e = page.Child(i);
                const Rect r = e.WorldRect();
                if (r.w <= 0 || (r.w >= size.width && r.h >= size.height)) continue;
                EXPECT_FALSE(Overlap(r, band)) << pageName << ": " << e.Name() << " enters the not-saved band";
            }
        }
    }
}

TEST_F(Tables, ATableOfItsOwnLaysTheSceneOutAndTheScreenTakesItBack) {
    // A table is a value: one built here is applied as it is, names and all.
    LayoutTable table = TableFor(LayoutFor(1080, 1920));
    table.places["freePlayEasy"].rect = {10, 20, 300, 100};
    table.components.guessColumns = 3;
    SceneLayout::Get().Apply(table);
    EXPECT_EQ(session.Named("freePlayEasy").LocalRect(), (Rect{10, 20, 300, 100}));
    EXPECT_EQ(GuessUI::Get().columns, 3);
    EXPECT_EQ(scene.ReferenceWidth(), 900.0f);
    // The screen's next change lays it out by its own shape again.
    scene.SetScreen(1600, 900);
    EXPECT_EQ(session.Named("freePlayEasy").LocalRect(), LandscapeTable().Find("freePlayEasy")->rect);
    EXPECT_EQ(GuessUI::Get().columns, 1);
}

// Every wrong guess a game can take, listed, with the game's end and its lines: upright and
// near-square all of them, sideways the newest seven beside the three lines.
TEST_F(Tables, EveryGuessOfAGameStaysOnScreenWithItsLikenessAndTheBestGameLineApart) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {1600, 900}, {720, 1280}, {1080, 1920}, {390, 844}, {768, 1024}, {1024, 768}, {1000, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        scene.SetScreen(w, h);
        PageManager::Get().ShowMainMenu();
        session.Frames(1);
        session.StartGame(Difficulty::Medium, false);
        session.Frames(2);
        // As many entries as a game can list, whatever the board holds.
        const int most = rules::BEST_GAME_MAX_CANDIDATES - 1;
        for (int i = 0; i < most; ++i) GuessUI::Get().AddToGuessList("WORD" + std::to_string(i), i % 6);
        // Every line after a game: the sure win, the perfect play and the marks' note.
        GuessUI::Get().ShowGameEnd(4, 3, std::vector<bool>(static_cast<std::size_t>(most), true));
        session.Frames(1);
        const Element& list = *GuessUI::Get().guessContainer;
        std::vector<const Element*> lines;
        for (const char* name : {"guessBest", "guessPerfect", "guessPossibleNote"}) {
            lines.push_back(&session.Named(name));
            ASSERT_TRUE(lines.back()->IsShown()) << name;
        }
        const Rect screen{0, 0, scene.ReferenceWidth(), scene.ReferenceHeight()};
        // Sideways the ten rows hold the newest seven and the three lines.
        const bool sideways = SceneLayout::Get().Current().shape == Shape::Landscape;
        const int room = sideways ? 7 : most;
        int shown = 0;
        int listed = 0;
        std::vector<Rect> entries;
        for (std::size_t i = 0; i < list.ChildCount(); ++i) {
            const Element& entry = list.Child(i);
            if (&entry == GuessUI::Get().guessTemplate) continue;
            const bool newest = listed++ >= most - room;
            ASSERT_EQ(entry.IsShown(), newest) << entry.FindChild("Guess")->Text();
            if (!newest) continue;
            ++shown;
            for (const char* part : {"Guess", "Likeness", "Possible"}) {
                const Rect r = entry.FindChild(part)->WorldRect();
                EXPECT_TRUE(Inside(r, screen)) << part;
                for (const Element* line : lines)
                    EXPECT_FALSE(Overlap(r, line->WorldRect()))
                        << entry.FindChild("Guess")->Text() << " under " << line->Name();
                for (const Rect& other : entries) EXPECT_FALSE(Overlap(r, other)) << entry.FindChild("Guess")->Text();
            }
            entries.push_back(entry.FindChild("Guess")->WorldRect());
            entries.push_back(entry.FindChild("Likeness")->WorldRect());
        }
        EXPECT_EQ(shown, room);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(Inside(lines[i]->WorldRect(), screen)) << lines[i]->Name();
            for (std::size_t j = i + 1; j < lines.size(); ++j)
                EXPECT_FALSE(Overlap(lines[i]->WorldRect(), lines[j]->WorldRect())) << lines[i]->Name();
        }
    }
}

TEST_F(Tables, EveryBoardRowIsOneLineSoWordsBreakOnlyWhereTheyBreakSideways) {
    using scene_names::BOARD_COLUMNS;
    for (const LayoutSize& size : Sizes()) {
        SCOPED_TRACE(SizeName(size));
        const LayoutTable table = TableFor(size);
        EXPECT_EQ(table.components.boardLineLength, 0);
        const Rect board = table.Find("terminal")->rect;
        for (int r = 0; r < scene_names::BOARD_ROWS; ++r)
            for (int c = 1; c < BOARD_COLUMNS; ++c) {
                const Rect a = table.Find(scene_names::BoardCell(r * BOARD_COLUMNS + c - 1))->rect;
                const Rect b = table.Find(scene_names::BoardCell(r * BOARD_COLUMNS + c))->rect;
                ASSERT_EQ(b.y, a.y) << r << "," << c;
                ASSERT_EQ(b.x, a.x + a.w) << r << "," << c;
                ASSERT_LE(b.x + b.w, board.w + 0.5f) << r << "," << c;
            }
    }
}

TEST(TablesWithAGameService, TheHandleEntryHasItsRowAmongTheSettingsInEveryTable) {
    for (const LayoutSize& size : Sizes()) {
        SCOPED_TRACE(SizeName(size));
        const LayoutTable table = TableFor(size, SceneParts{true});
        ASSERT_TRUE(table.Find(scene_names::SETTINGS_HANDLE));
        EXPECT_FALSE(TableFor(size).Find(scene_names::SETTINGS_HANDLE));
        std::vector<Rect> rows;
        for (const char* row : scene_names::SETTINGS_ROWS) rows.push_back(table.Find(row)->rect);
        rows.push_back(table.Find(scene_names::SETTINGS_HANDLE)->rect);
        const Rect back = table.Find("settingsReturn")->rect;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_LE(rows[i].y + rows[i].h, size.height) << i;
            EXPECT_FALSE(Overlap(rows[i], back)) << i;
            for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_FALSE(Overlap(rows[i], rows[j])) << i << "," << j;
        }
    }
}
