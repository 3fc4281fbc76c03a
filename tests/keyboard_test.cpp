// Every page and panel played from the keyboard and the controller, in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/state_dump.h"
#include "core/cell_group.h"
#include "core/group_manager.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/terminal_cursor.h"
#include "support/session.h"
#include "sys/log.h"

using nlohmann::json;
using plat::Key;

namespace {

struct Screen {
    const char* name;
    std::vector<std::string> route;  // taps from the main menu
    std::vector<std::string> stops;  // the focus stops in reading order
    std::size_t first = 0;           // the stop the first key shows
};

const std::vector<Screen> SCREENS = {
    {"mainmenu", {}, {"howToPlay", "freePlay", "settings", "about", "trophyIcon"}},
    {"freeplay",
     {"freePlay"},
     {"freePlayEasy", "freePlayDaily", "freePlayMedium", "freePlayHard", "freePlayRecord", "freePlayReturn",
      "freeTrophyIcon"}},
    {"record", {"freePlay", "freePlayRecord"}, {"recordPastPrev", "recordPastPlay", "recordReturn"}},
    {"settings",
     {"settings"},
     {"settingsCycle", "settingsSound", "settingsAssist", "settingsResetStats", "settingsPrivacyOptions",
      "settingsAgeVerification", "settingsLoginState", "settingsReturn"}},
    {"tutorial", {"howToPlay"}, {"prevTip", "nextTip", "tutorialReturn"}, 1},
    {"about", {"about"}, {"aboutURL", "aboutReturn"}},
    {"pause", {"freePlay", "freePlayEasy", "pauseButton"}, {"pauseContinue", "pauseExit"}},
    {"reset", {"settings", "settingsResetStats"}, {"resetAgreeBack", "resetDeclineBack"}},
    {"relevant",
     {"settings", "settingsPrivacyOptions"},
     {"relevantMoreInfo", "relevantAgreeBack", "relevantDeclineBack"}},
    {"age", {"settings", "settingsAgeVerification"}, {"age3Back", "age7Back", "age12Back", "age16Back"}},
    {"leaderboard", {"trophyIcon"}, {"leaderboardHint"}},
};

}  // namespace

class Keyboard : public ::testing::Test, protected Session {
protected:
    plat::Scene& Start(const std::vector<std::string>& route = {}) {
        StorePrefs(SETTLED);
        plat::Log::Clear();
        plat::Scene& scene = Launch();
        Frames(3);  // the sign-in answers a frame later
        for (const std::string& step : route) {
            Tap(step);
            Frames(2);
        }
        return scene;
    }
    void Press(Key key, int times = 1) {
        for (int i = 0; i < times; ++i) Scene().KeyPress(key);
        Frames(1);
    }
    json Focus() { return DumpState(Scene())["focus"]; }
    // What a press changed, without the parts that show where the pointer or the focus was
    // (the ticks of a highlight moving with it among them), or on which frame it happened.
    json Outcome() {
        json state = DumpState(Scene());
        for (const char* volatileField : {"cells", "focus", "frame", "soundFrames"}) state.erase(volatileField);
        json& sounds = state["soundsPlayed"];
        sounds.erase(std::remove(sounds.begin(), sounds.end(), "tick"), sounds.end());
        return state;
    }
};

TEST_F(Keyboard, TabWalksEveryScreenInReadingOrderAndWraps) {
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        Start(s.route);
        EXPECT_TRUE(Focus().is_null());  // nothing shows before a key
        std::vector<std::string> seen;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i <= s.stops.size(); ++i) {
            Press(Key::Tab);
            seen.push_back(Focus().is_null() ? "(none)" : Focus().get<std::string>());
            expected.push_back(s.stops[(s.first + i) % s.stops.size()]);
        }
        EXPECT_EQ(seen, expected);
        Press(Key::BackTab);
        EXPECT_EQ(Focus(), s.stops[(s.first + s.stops.size() - 1) % s.stops.size()]);
        Press(Key::Home);
        EXPECT_EQ(Focus(), s.stops.front());
        Press(Key::End);
        EXPECT_EQ(Focus(), s.stops.back());
    }
}

TEST_F(Keyboard, EveryButtonPressedByKeyDoesWhatItsTapDoes) {
    const Key presses[] = {Key::Return, Key::Space, Key::Enter};
    int n = 0;
    for (const Screen& s : SCREENS) {
        for (std::size_t k = 0; k < s.stops.size(); ++k) {
            const std::string& stop = s.stops[k];
            SCOPED_TRACE(std::string(s.name) + " " + stop);
            Start(s.route);
            Press(Key::Tab, static_cast<int>((k + s.stops.size() - s.first) % s.stops.size()) + 1);
            ASSERT_EQ(Focus(), stop);
            Press(presses[n++ % 3]);
            Frames(2);
            const json byKey = Outcome();

            Start(s.route);
            Tap(stop);
            Frames(3);
            EXPECT_EQ(json::diff(byKey, Outcome()), json::array());
        }
    }
}

TEST_F(Keyboard, FocusAppearsWithAKeyFollowsPanelsAndHidesAtThePointer) {
    plat::Scene& scene = Start({"settings"});
    // The pointer rests on an entry: the first key shows the focus there.
    scene.PointerMove(Named("settingsPrivacyOptions").WorldRect().Centre());
    Press(Key::Down);
    EXPECT_EQ(Focus(), "settingsPrivacyOptions");
    Press(Key::Up);
    EXPECT_EQ(Focus(), "settingsResetStats");
    // A panel opened by a key hides the focus until the next key shows it on its first button;
    // closing it brings the focus back.
    Press(Key::Return);
    EXPECT_TRUE(Focus().is_null());
    Press(Key::Return);  // only shows it
    EXPECT_EQ(Focus(), "resetAgreeBack");
    EXPECT_TRUE(Named("resetPanel").IsShown());
    Press(Key::Right);
    Press(Key::Space);
    EXPECT_FALSE(Named("resetPanel").IsShown());
    EXPECT_EQ(Focus(), "settingsResetStats");
    const plat::Element* ring = scene.FindByName("focusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsShown());
    // Any pointer move hides it; the next key shows it again without moving it.
    scene.PointerMove({5, 5});
    EXPECT_TRUE(Focus().is_null());
    EXPECT_FALSE(ring->IsShown());
    Press(Key::Down);
    EXPECT_EQ(Focus(), "settingsResetStats");
}

TEST_F(Keyboard, MenuWordsTakeTheHoverLookAndShareItWithThePointer) {
    plat::Scene& scene = Start();
    auto lit = [&](const std::string& name) { return Named(name).GetComponent<UI_Button>()->Highlighted(); };
    scene.PointerMove(Named("settings").WorldRect().Centre());
    ASSERT_TRUE(lit("settings"));
    Press(Key::Down);  // shows the focus on the word the pointer lit
    Press(Key::Down);
    EXPECT_EQ(Focus(), "about");
    EXPECT_TRUE(lit("about"));
    EXPECT_FALSE(lit("settings"));
    EXPECT_FALSE(scene.FindByName("focusRing") && scene.FindByName("focusRing")->IsShown());
    scene.PointerMove(Named("freePlay").WorldRect().Centre());
    EXPECT_TRUE(lit("freePlay"));
    EXPECT_FALSE(lit("about"));
}

class KeyCursor : public Keyboard {
protected:
    void SetUp() override {
        Keyboard::SetUp();
        Start({"freePlay", "freePlayHard"});
        terminal = &TerminalCreator::Get();
    }
    UI_Button& CellButton(int i) { return *terminal->allCellButtons[static_cast<std::size_t>(i)]; }
    int Group(int i) { return CellButton(i).groupID; }
    std::set<int> LitGroups() {
        std::set<int> lit;
        for (UI_Button* b : terminal->allCellButtons)
            if (b->Highlighted()) lit.insert(b->groupID);
        return lit;
    }
    int CursorCell() {
        const json f = Focus();
        return f.is_string() && f.get<std::string>().starts_with("cell:") ? std::stoi(f.get<std::string>().substr(5))
                                                                          : -1;
    }
    TerminalCreator* terminal = nullptr;
};

TEST_F(KeyCursor, MovesGroupByGroupOverTheContentColumns) {
    EXPECT_TRUE(LitGroups().empty());
    Press(Key::Right);  // the first key only shows the cursor
    EXPECT_EQ(CursorCell(), 7);
    // Right steps past every cell of the group it stands on, wrapping past the next row's address.
    int expected = 7;
    for (int step = 0; step < 60; ++step) {
        int next = expected;
        do {
            ++next;
            if (next % 25 < 7) next += 7 - next % 25;
        } while (next < 250 && Group(next) == Group(expected));
        if (next >= 250) break;
        Press(Key::Right);
        expected = next;
        ASSERT_EQ(CursorCell(), expected);
        ASSERT_EQ(LitGroups(), std::set<int>{Group(expected)});
    }
    const int row = expected / 25;
    Press(Key::Home);
    EXPECT_EQ(CursorCell(), row * 25 + 7);
    Press(Key::End);
    EXPECT_EQ(CursorCell(), row * 25 + 24);
    Press(Key::Down);
    EXPECT_EQ(CursorCell(), row < 9 ? row * 25 + 49 : row * 25 + 24);
    Press(Key::Up, 12);  // stops at the top row
    EXPECT_EQ(CursorCell(), 24);
    Press(Key::Left);
    // Left lands on the first cell of the group before.
    const int before = Group(23);
    int first = 23;
    while (first > 7 && Group(first - 1) == before) --first;
    EXPECT_EQ(CursorCell(), first);
}

TEST_F(KeyCursor, PointerAndKeysShareOneHighlight) {
    plat::Scene& scene = Scene();
    // The pointer lights a cell; the first key puts the cursor there, the next moves on from it.
    scene.PointerMove(CellButton(60).GetElement().WorldRect().Centre());
    ASSERT_EQ(LitGroups(), std::set<int>{Group(60)});
    Press(Key::Down);
    EXPECT_EQ(CursorCell(), 60);
    Press(Key::Down);
    EXPECT_EQ(CursorCell(), 85);
    EXPECT_EQ(LitGroups(), std::set<int>{Group(85)});
    EXPECT_EQ(DumpState(scene)["prompt"], ">" + GroupManager::GetContents(Group(85)));
    // A mouse move puts the highlight back under the mouse and hides the cursor.
    scene.PointerMove(CellButton(110).GetElement().WorldRect().Centre());
    Frames(1);
    EXPECT_EQ(CursorCell(), -1);
    EXPECT_EQ(LitGroups(), std::set<int>{Group(110)});
    EXPECT_EQ(DumpState(scene)["prompt"], ">" + GroupManager::GetContents(Group(110)));
    Press(Key::Down);
    EXPECT_EQ(CursorCell(), 135);
    EXPECT_EQ(LitGroups(), std::set<int>{Group(135)});
    // Off the terminal the pointer lights nothing and the prompt is empty.
    scene.PointerMove({1400, 850});
    Frames(1);
    EXPECT_TRUE(LitGroups().empty());
    EXPECT_EQ(DumpState(scene)["prompt"], ">");
}

TEST_F(KeyCursor, PadRepeatsAHeldDirectionOnlyWhileHeld) {
    plat::Scene& scene = Scene();
    plat::PadInput& pad = scene.Pad();
    EXPECT_EQ(scene.NextWakeTime(), scene.NextWakeTime());  // settles
    pad.Press(scene, plat::PadButton::Down);                // shows the cursor at the first content cell
    Frames(1);
    ASSERT_EQ(CursorCell(), 7);
    EXPECT_TRUE(std::isfinite(pad.NextRepeat()));
    Frames(60);  // 0.4 s before the first repeat, then one each 0.1 s: 6 repeats in a second
    EXPECT_EQ(CursorCell(), 7 + 25 * 6);
    pad.Release(plat::PadButton::Down);
    Frames(60);
    EXPECT_EQ(CursorCell(), 7 + 25 * 6);
    EXPECT_FALSE(std::isfinite(pad.NextRepeat()));
    // The stick inside its dead zone does nothing; tilted, it steps; pulled out, nothing stays held.
    pad.Stick(scene, 0.3f, -0.2f);
    Frames(1);
    EXPECT_EQ(CursorCell(), 7 + 25 * 6);
    pad.Stick(scene, 0.0f, -0.9f);
    Frames(1);
    EXPECT_EQ(CursorCell(), 7 + 25 * 5);
    pad.ReleaseAll();
    Frames(60);
    EXPECT_EQ(CursorCell(), 7 + 25 * 5);
}

TEST_F(Keyboard, AFirstKeyOnANewScreenOnlyShowsTheFocusAndAReturnFindsTheButtonThatLeft) {
    // The tutorial starts on the way on: Return turns the slide, never leaves from the first.
    Start({"howToPlay"});
    Press(Key::Return);
    EXPECT_EQ(Focus(), "nextTip");
    Press(Key::Return);
    EXPECT_EQ(DumpState(Scene())["tutorialSlide"], 1);
    EXPECT_EQ(DumpState(Scene())["page"], "tutorial");

    // A key meant for the screen before presses nothing on the next one.
    Start({"settings"});
    const json ageBefore = DumpState(Scene())["prefs"]["AGE_GROUP_KEY"];
    Press(Key::Tab, 6);
    ASSERT_EQ(Focus(), "settingsAgeVerification");
    Press(Key::Return);
    ASSERT_TRUE(Named("neutralAgePanel").IsShown());
    EXPECT_TRUE(Focus().is_null());
    Press(Key::Return);
    EXPECT_EQ(Focus(), "age3Back");
    EXPECT_TRUE(Named("neutralAgePanel").IsShown());
    EXPECT_EQ(DumpState(Scene())["prefs"]["AGE_GROUP_KEY"], ageBefore);

    // Back on a page, the focus stands on the button that left it.
    Start();
    Press(Key::Tab, 3);
    ASSERT_EQ(Focus(), "settings");
    Press(Key::Return);
    EXPECT_TRUE(Focus().is_null());
    Press(Key::End);  // shows the focus on the page's first stop
    Press(Key::End);
    ASSERT_EQ(Focus(), "settingsReturn");
    Press(Key::Return);
    EXPECT_EQ(DumpState(Scene())["page"], "mainmenu");
    EXPECT_EQ(Focus(), "settings");
}

TEST_F(KeyCursor, ThePromptShowsBothSymbolsOfABonusPair) {
    const CellGroup* pair = nullptr;
    for (int deal = 0; deal < 20 && !pair; ++deal) {
        for (const auto& [id, group] : GroupManager::cellGroups)
            if (group.isBonus() && group.buttons.size() == 2) pair = &group;
        if (!pair) {
            Tap("pauseButton");
            Tap("pauseExit");
            Tap("freePlayHard");
        }
    }
    ASSERT_NE(pair, nullptr) << "no bonus pair in the boards dealt";
    const std::string both = pair->buttons[0]->Label() + pair->buttons[1]->Label();
    Scene().PointerMove(pair->buttons[0]->GetElement().WorldRect().Centre());
    Frames(1);
    EXPECT_EQ(DumpState(Scene())["prompt"], ">" + both);
    EXPECT_EQ(GroupManager::GetContents(pair->GroupID()), pair->buttons[1]->Label());  // the rules' text is unchanged
}
