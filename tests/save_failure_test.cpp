// A save that fails is said on every page with its reason, the banked score is marked as not
// stored, and the save is tried again until it lands: by injected failures at each step, on a
// real full disk and on a folder made read-only.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "app/state_dump.h"
#include "core/game_scoring.h"
#include "engine/element.h"
#include "flow/page_manager.h"
#include "flow/save_notice.h"
#include "support/session.h"
#include "sys/atomic_file.h"
#include "sys/prefs.h"
#include "theme/palette.h"
#include "theme/theme_manager.h"

using nlohmann::json;

namespace {

class SaveFailures : public ::testing::Test, protected Session {
protected:
    void LaunchOn(const std::filesystem::path& folder = {}) {
        Options options;
        options.firstLaunchTaps = false;
        options.runEffect = false;
        options.dataDir = folder;
        Launch(options);
        Frames(1);
    }
    void SetUp() override {
        StorePrefs(SETTLED);
        LaunchOn();
    }
    void TearDown() override { plat::SetSaveStepHook(nullptr); }

    json State() { return DumpState(Scene()); }
    // A lost Easy game, run to the free-play page: its end banks the score and the record.
    void BankAGame() {
        StartGame(Difficulty::Easy, false);
        LoseGame();
        Frames(240);
        ASSERT_EQ(State()["page"], "freeplay");
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The notice and the score's mark while the file is behind, on the free-play page.
    void ExpectBehind(const std::string& reason) {
        const json s = State();
        EXPECT_EQ(s["notSaved"], SaveNotice::PREFIX + reason + SaveNotice::RETRYING);
        EXPECT_EQ(s["scoreNotSaved"], SaveNotice::SCORE_MARK);
        EXPECT_TRUE(Named("scoreNotSaved").IsShown());
        EXPECT_EQ(Named("notSavedNotice").Text(), s["notSaved"]);
    }
    void ExpectSaved(const std::filesystem::path& file) {
        const json s = State();
        EXPECT_EQ(s["notSaved"], "");
        EXPECT_EQ(s["scoreNotSaved"], "");
        EXPECT_FALSE(Named("scoreNotSaved").IsShown());
        EXPECT_NE(Read(file).find("int SCORE_KEY " + std::to_string(GameScoring::overallGameScore) + "\n"),
                  std::string::npos);
        EXPECT_NE(Read(file).find("int FREE_LOST_KEY 1\n"), std::string::npos);
    }
};

// Each step of a save failing as an I/O error would: the game says so, keeps what it shows,
// and saves it all once the step works again, by itself within a few seconds.
TEST_F(SaveFailures, AFailedSaveIsSaidOnEveryPageAndTriedAgainUntilItLands) {
    for (const char* failing : {"open", "write", "flush", "close", "rename"}) {
        SCOPED_TRACE(failing);
        Close();
        StorePrefs(SETTLED);
        LaunchOn();
        const std::string before = StoredPrefs();
        plat::SetSaveStepHook([failing](std::string_view step, const auto&) { return step != failing; });
        BankAGame();
        EXPECT_EQ(StoredPrefs(), before);  // nothing of the game reached the file
        ExpectBehind(std::string("the file could not be written (") + failing + ": " + std::strerror(EIO) + ")");
        EXPECT_GT(GameScoring::overallGameScore, 0);  // the screen keeps what was banked
        for (auto show : {&PageManager::ShowMainMenu, &PageManager::ShowSettings, &PageManager::ShowRecord}) {
            (PageManager::Get().*show)();
            Frames(1);
            EXPECT_TRUE(Named("notSavedNotice").IsShown());
        }
        PageManager::Get().ShowFreePlay();
        // Still failing: tried again, still said.
        Frames(static_cast<int>(SaveNotice::RETRY_SECONDS * 60) + 2);
        ExpectBehind(std::string("the file could not be written (") + failing + ": " + std::strerror(EIO) + ")");
        plat::SetSaveStepHook(nullptr);
        Frames(static_cast<int>(SaveNotice::RETRY_SECONDS * 60) + 2);
        ExpectSaved(Dir() / "prefs.txt");
    }
    // A folder that cannot be flushed once the file is in place is no failed save.
    plat::SetSaveStepHook([](std::string_view step, const auto&) { return step != "flush folder"; });
    ThemeManager::Get().CyclePalette();
    Frames(1);
    EXPECT_EQ(State()["notSaved"], "");
}

// The next change saves at once, without waiting for the retry.
TEST_F(SaveFailures, TheNextChangeSavesWhatAFailedSaveLeftBehind) {
    plat::SetSaveStepHook([](std::string_view step, const auto&) { return step != "rename"; });
    BankAGame();
    EXPECT_TRUE(plat::PrefStore::Current().Behind());
    plat::SetSaveStepHook(nullptr);
    ThemeManager::Get().CyclePalette();
    Frames(1);
    ExpectSaved(Dir() / "prefs.txt");
    EXPECT_NE(StoredPrefs().find("int THEME_KEY 1\n"), std::string::npos);
}

// The two new texts take the accent, as the notice line always has, in every palette.
TEST_F(SaveFailures, TheNoticeAndTheMarkTakeThePalettesAccent) {
    plat::SetSaveStepHook([](std::string_view step, const auto&) { return step != "write"; });
    BankAGame();
    for (int palette = 0; palette < 6; ++palette) {
        const Palette& p = Palette::palettes[static_cast<std::size_t>(ThemeManager::currentPaletteID)];
        EXPECT_EQ(Named("scoreNotSaved").GetColour(), p.fore) << palette;
        EXPECT_EQ(Named("notSavedNotice").GetColour(), p.fore) << palette;
        ThemeManager::Get().CyclePalette();
    }
}

// A tmpfs of a few KB, mounted by the test: filled, then freed; then remounted read-only.
class SmallDisk : public SaveFailures {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
        mount_ = Dir().parent_path() / (Dir().filename().string() + "-disk");
        std::filesystem::create_directories(mount_);
        if (::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=32k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted_ = true;
        data_ = mount_ / "data";
        std::filesystem::create_directories(data_);
        std::ofstream(data_ / "prefs.txt") << SETTLED;
        LaunchOn(data_);
    }
    void TearDown() override {
        Close();
        if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(mount_, ec);
        SaveFailures::TearDown();
    }
    // Fills the disk to its last byte.
    void Fill() {
        std::ofstream filler(mount_ / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
        for (int i = 0; i < 1024 && filler.write("x", 1); ++i) filler.flush();
    }
    std::filesystem::path mount_, data_;
    bool mounted_ = false;
};

TEST_F(SmallDisk, AFullDiskIsSaidAndTheGameIsStoredOnceThereIsRoom) {
    const std::string before = Read(data_ / "prefs.txt");
    Fill();
    BankAGame();
    ExpectBehind("the disk is full");
    EXPECT_EQ(Read(data_ / "prefs.txt"), before);
    // Nothing of a failed save is left on the disk.
    for (const auto& entry : std::filesystem::directory_iterator(data_))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.txt.tmp")) << entry.path();

    std::filesystem::remove(mount_ / "filler");
    Frames(static_cast<int>(SaveNotice::RETRY_SECONDS * 60) + 2);
    ExpectSaved(data_ / "prefs.txt");

    // The same folder made read-only: said as such, and saved once it may be written again.
    ASSERT_EQ(::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=32k"), 0) << std::strerror(errno);
    ThemeManager::Get().CyclePalette();
    Frames(1);
    ExpectBehind("the folder is read-only");
    ASSERT_EQ(::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT, "size=32k"), 0) << std::strerror(errno);
    Frames(static_cast<int>(SaveNotice::RETRY_SECONDS * 60) + 2);
    EXPECT_EQ(State()["notSaved"], "");
    EXPECT_NE(Read(data_ / "prefs.txt").find("int THEME_KEY " + std::to_string(ThemeManager::currentPaletteID)),
              std::string::npos);
}

}  // namespace
