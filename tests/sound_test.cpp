// Sounds by name: the service's rules, the setting, and which events start which sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_builder.h"
#include "core/game_sounds.h"
#include "core/group_manager.h"
#include "core/lives_manager.h"
#include "core/password_generator.h"
#include "core/terminal_creator.h"
#include "core/ui_button.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/game_controller.h"
#include "flow/sound_manager.h"
#include "support/session.h"
#include "sys/clock.h"
#include "sys/prefs.h"
#include "sys/sound.h"
#include "theme/palette.h"
#include "theme/theme_manager.h"

namespace {

// Each call copies the record as it stands, so a list or size taken before a step can be compared
// with one taken after it.
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& s : plat::Sound::Recorded()) out.push_back(s.name);
    return out;
}

// Counts within the bounded record only. Tests compare two counts, which works as long as no old
// entries have dropped out between them.
long Count(const std::string& name) {
    const auto names = Names();
    return std::count(names.begin(), names.end(), name);
}

// Takes the place of the audio output and notes what reaches it, so a test can hold the service's
// record against what a player was really told to do.
class FakePlayer : public plat::SoundPlayer {
public:
    void Play(const std::string& name) override { played.push_back(name); }
    void StopAll() override { ++stops; }
    std::string DeviceState() const override { return "open"; }
    std::vector<std::string> played;
    int stops = 0;
};

class SoundService : public ::testing::Test {
protected:
    // The player is attached after both resets, so whatever they do cannot show up in its lists.
    void SetUp() override {
        plat::Clock::Reset();
        plat::Sound::Reset();
        plat::Sound::SetPlayer(&player);
    }
    // The player is a member of the fixture and dies with it, so the service has to let go of the
    // pointer first. The suspension is lifted because the service's state is static and would
    // carry over into the next test.
    void TearDown() override {
        plat::Sound::SetPlayer(nullptr);
        plat::Sound::SetSuspended(false);
        plat::Sound::Reset();
    }
    FakePlayer player;
};

}  // namespace

TEST_F(SoundService, RateLimitIsPerNameAndInGameTime) {
    struct Step {
        double advance;
        const char* name;
        double interval;
        bool starts;
    };
    // Times run 0, 0.02, 0.02, 0.04, 0.06, 0.06. The tick at 0.06 starts because 0.06 s have
    // passed since the one that sounded at 0. If refused attempts restarted the interval, the one
    // at 0.04 would block it. The press has an interval of 0 and is not held back by the tick just
    // before it.
    const Step steps[] = {
        {0.0, "tick", 0.05, true},   {0.02, "tick", 0.05, false}, {0.0, "press", 0.0, true},
        {0.02, "tick", 0.05, false}, {0.02, "tick", 0.05, true},  {0.0, "press", 0.0, true},
    };
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        plat::Clock::Advance(s.advance);
        EXPECT_EQ(plat::Sound::Play(s.name, s.interval), s.starts) << s.name << " at " << plat::Clock::Time();
        if (s.starts) expected.push_back(s.name);
    }
    // A refused sound must be missing from both the record and the player.
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(player.played, expected);
}

TEST_F(SoundService, OffOrInTheBackgroundNothingStartsAndWhatSoundsStops) {
    plat::Sound::SetEnabled(false);
    EXPECT_EQ(player.stops, 1);
    EXPECT_FALSE(plat::Sound::Play("win"));
    plat::Sound::SetEnabled(true);
    plat::Sound::SetSuspended(true);
    // Exactly 2 also shows that switching the sound back on did not stop anything a second time.
    EXPECT_EQ(player.stops, 2);
    EXPECT_FALSE(plat::Sound::Play("win"));
    plat::Sound::SetSuspended(false);
    EXPECT_TRUE(plat::Sound::Play("win"));
    // One entry from three calls: the two refused starts are neither recorded nor kept back to
    // sound later.
    EXPECT_EQ(Names(), std::vector<std::string>{"win"});
    EXPECT_EQ(player.played, std::vector<std::string>{"win"});
}

TEST_F(SoundService, RecordKeepsTheNewestWithinItsBound) {
    // Three starts more than the bound. The clock moves before each one, so the last start carries
    // the current frame; a record that refused entries once full would end on an older frame.
    for (std::size_t i = 0; i < plat::Sound::MAX_RECORDED + 3; ++i) {
        plat::Clock::Advance(1.0 / 60.0);
        plat::Sound::Play(i % 2 ? "a" : "b");
    }
    ASSERT_EQ(plat::Sound::Recorded().size(), plat::Sound::MAX_RECORDED);
    EXPECT_EQ(plat::Sound::Recorded().back().frame, plat::Clock::Frame());
}

// The default Session constructor gives each test a data folder of its own and launches nothing,
// so a test can write the store before the game reads it.
class GameSoundsTest : public ::testing::Test, protected Session {
protected:
    // The settled store skips the first-launch panels, and the game is set up directly instead of
    // through the menu. It can be called again in the same test, since Launch ends the game before
    // it.
    void StartEasy() {
        StorePrefs(SETTLED);
        Launch();
        Frames(2);
        GameController::Get().GameSetup(0);
        Frames(2);
    }
    // The group must exist, as the result of Find is dereferenced unchecked; an index past its
    // cells throws.
    UI_Button& CellOf(int groupID, std::size_t i = 0) { return *GroupManager::Find(groupID)->buttons.at(i); }
    void Hover(const UI_Button& cell) { Scene().PointerMove(cell.GetElement().WorldRect().Centre()); }
    // Moves the pointer there first, as a mouse would, so a click on a new group can add a tick to
    // the record before the guess's own sound.
    void Click(const UI_Button& cell) {
        Hover(cell);
        const plat::Vec2 p = cell.GetElement().WorldRect().Centre();
        Scene().PointerDown(p);
        Scene().PointerUp(p);
    }
    // Groups of several cells whose text is as long as the password but differs from it. The ids
    // belong to the board in play, so fetch them again after each set-up.
    std::vector<int> WrongWords() {
        std::vector<int> out;
        for (const auto& [id, group] : GroupManager::cellGroups)
            if (group.buttons.size() > 1 && group.contents != PasswordGenerator::passwordWord &&
                group.contents.size() == static_cast<std::size_t>(PasswordGenerator::passwordLength))
                out.push_back(id);
        return out;
    }
    // Gives -1 when no group holds the password. Callers pass the result straight to CellOf, so a
    // board must be set up first.
    int PasswordGroup() {
        for (const auto& [id, group] : GroupManager::cellGroups)
            if (group.contents == PasswordGenerator::passwordWord) return id;
        return -1;
    }
};

TEST_F(GameSoundsTest, HighlightTicksWhenItMovesToAnotherGroupOnly) {
    StartEasy();
    ASSERT_EQ(Names().back(), GameSounds::PRINT);
    const int word = WrongWords().at(0);
    const int other = WrongWords().at(1);
    // Later checks use the difference from this count, so ticks from the set-up do not matter.
    const long before = Count(GameSounds::TICK);
    // Across the letters of one word: one tick.
    for (std::size_t i = 0; i < GroupManager::Find(word)->buttons.size(); ++i) {
        // Six frames are 0.1 s of game time. The sweep below ticks again after the same pause, so
        // the silence on the later letters comes from staying in the group, not from the rate
        // limit.
        Hover(CellOf(word, i));
        Frames(6);
    }
    EXPECT_EQ(Count(GameSounds::TICK), before + 1);
    Hover(CellOf(other));
    EXPECT_EQ(Count(GameSounds::TICK), before + 2);
    // A sweep over a whole row inside one frame ticks once.
    Frames(6);
    const long sweep = Count(GameSounds::TICK);
    // No frame runs inside the loop, so the game clock stands still and every tick after the first
    // falls within the interval, however many groups the pointer crosses.
    for (int c = TerminalCreator::HEADER_LENGTH + 1; c < TerminalCreator::TERMINAL_WIDTH; ++c)
        Hover(*TerminalCreator::Get().allCellButtons[static_cast<std::size_t>(c)]);
    EXPECT_EQ(Count(GameSounds::TICK), sweep + 1);
}

TEST_F(GameSoundsTest, WrongGuessesSoundDeniedThenTheLastLifeWarningThenTheLockout) {
    for (const bool extraLife : {false, true}) {
        SCOPED_TRACE(extraLife);
        StartEasy();
        if (extraLife) LivesManager::AddLife();
        // Drops the sounds of the launch and set-up, leaving those of the guesses.
        plat::Sound::Reset();
        // The list is built once, before the first guess, and each word is clicked once, so no
        // click repeats an earlier one.
        for (int id : WrongWords()) {
            if (!LivesManager::IsAlive()) break;
            Click(CellOf(id));
            Frames(6);
        }
        // Ticks are left out because Click hovers over each word before pressing it.
        std::vector<std::string> guesses;
        for (const std::string& n : Names())
            if (n != GameSounds::TICK) guesses.push_back(n);
        std::vector<std::string> expected{GameSounds::DENIED, GameSounds::LAST_LIFE, GameSounds::LOCKOUT};
        // An extra life only lengthens the start: denied, denied, last life, lockout. The last two
        // stay the same.
        if (extraLife) expected.insert(expected.begin(), GameSounds::DENIED);
        EXPECT_EQ(guesses, expected);
        // The end effect lights the password up without ticking.
        const long ticks = Count(GameSounds::TICK);
        Frames(200);  // into the wait after the scramble
        EXPECT_TRUE(CellOf(PasswordGroup()).Highlighted());
        EXPECT_EQ(Count(GameSounds::TICK), ticks);
    }
}

TEST_F(GameSoundsTest, WinThenTheCountUpTicksAtAMeasuredPace) {
    StartEasy();
    plat::Sound::Reset();
    Click(CellOf(PasswordGroup()));
    // Kept in a variable because Names() returns a new vector each time, and both iterators must
    // come from the same one.
    const auto names = Names();
    EXPECT_NE(std::find(names.begin(), names.end(), GameSounds::WIN), names.end());
    Frames(60 * 10);
    const auto& all = plat::Sound::Recorded();
    std::vector<std::uint64_t> counts;
    for (const auto& s : all)
        if (s.name == GameSounds::COUNT) counts.push_back(s.frame);
    // One step a frame, but no two ticks closer than the interval.
    ASSERT_GE(counts.size(), 3u);
    // The interval is turned into whole frames with the fraction dropped: 0.05 s would give 3. At
    // least three ticks are required above, so two gaps or more are compared.
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i] - counts[i - 1], static_cast<std::uint64_t>(GameSounds::COUNT_INTERVAL * 60));
}

TEST_F(GameSoundsTest, SettingIsStoredAndMuteLastsOneSession) {
    struct Case {
        const char* stored;  // store lines after SETTLED
        bool mute;
        bool on;
        int storedAfter;       // SOUND_KEY once launched
        int storedAfterPress;  // and after one press of the entry
    };
    // In the first row nothing is stored, yet the launch itself writes 1. In the third, muting
    // silences the session while the store keeps 1, so the press switches the sound on and the
    // stored value stays 1.
    const Case cases[] = {
        {"", false, true, 1, 0},
        {"int SOUND_KEY 0\n", false, false, 0, 1},
        {"int SOUND_KEY 1\n", true, false, 1, 1},
        {"int SOUND_KEY 0\n", true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.mute ? " muted" : ""));
        StorePrefs(SETTLED + c.stored);
        Session::Options options;
        options.seed = 3;
        options.firstLaunchTaps = false;
        options.startMuted = c.mute;
        Launch(options);
        Frames(2);
        EXPECT_EQ(plat::Sound::Enabled(), c.on);
        EXPECT_EQ(Named("settingsSound").Text(), c.on ? SoundManager::ON_TEXT : SoundManager::OFF_TEXT);
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(plat::PrefStore::Current().GetInt("SOUND_KEY", -1), c.storedAfter);
        Tap("settings");
        Frames(2);
        // Taken after the settings panel is opened, so the sound of that tap is not counted as the
        // entry's.
        const std::size_t before = Names().size();
        Tap("settingsSound");
        EXPECT_EQ(plat::Sound::Enabled(), !c.on);
        EXPECT_EQ(Named("settingsSound").Text(), !c.on ? SoundManager::ON_TEXT : SoundManager::OFF_TEXT);
        EXPECT_EQ(plat::PrefStore::Current().GetInt("SOUND_KEY", -1), c.storedAfterPress);
        // Switched on, the press is heard; switched off, nothing more is.
        const std::vector<std::string> names = Names();
        const std::vector<std::string> after(names.begin() + static_cast<long>(before), names.end());
        EXPECT_EQ(after, !c.on ? std::vector<std::string>{GameSounds::PRESS} : std::vector<std::string>{});
        const std::size_t heard = Names().size();
        GameController::Get().GameSetup(0);
        // Setting up a game makes a sound of its own, so the record must grow exactly when the
        // press has left the sound on.
        EXPECT_EQ(Names().size() > heard, !c.on);
    }
}

TEST_F(GameSoundsTest, SettingsEntriesKeepClearOfEachOtherAndFollowThePalette) {
    StorePrefs(SETTLED);
    Launch();
    const char* names[] = {"settingsTitle",      "settingsCycle",          "settingsSound",
                           "settingsResetStats", "settingsPrivacyOptions", "settingsAgeVerification",
                           "settingsLoginState", "settingsReturn"};
    std::vector<plat::Rect> rects;
    for (const char* n : names) rects.push_back(Named(n).WorldRect());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const plat::Rect& a = rects[i];
        EXPECT_GE(a.x, 0.0f);
        EXPECT_GE(a.y, 0.0f);
        EXPECT_LE(a.x + a.w, REFERENCE_WIDTH) << names[i];
        EXPECT_LE(a.y + a.h, REFERENCE_HEIGHT) << names[i];
        // Text of 52 units needs a box taller than its line.
        if (i > 0 && i + 1 < rects.size()) {
            // That is 62.4 units. The first and last names, the title and the return entry, are
            // exempt.
            EXPECT_GE(a.h, 52.0f * 1.2f) << names[i];
        }
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const plat::Rect& b = rects[j];
            // Boxes that only touch count as apart: one from y 100 with height 63 and another
            // starting at 163 pass. Starting j at i + 1 checks each pair once.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << names[i] << " overlaps " << names[j];
        }
    }
    for (std::size_t p = 0; p < Palette::palettes.size(); ++p) {
        // Checked before each change, so the palette of the launch is covered too.
        EXPECT_EQ(Named("settingsSound").GetColour(), Palette::palettes[ThemeManager::currentPaletteID].textContrast);
        ThemeManager::Get().CyclePalette();
    }
}
