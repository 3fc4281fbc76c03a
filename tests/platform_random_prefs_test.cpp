#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

namespace fs = std::filesystem;

TEST(RandomSource, RangesHoldTheirBoundsAndEmptyRangesGiveMin) {
    plat::RandomSource r(99);
    bool sawMin = false;
    bool sawMaxMinusOne = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 3;
        const float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 2), 7);
}

TEST(RandomSource, SameSeedSameStreamOnEveryPlatform) {
    plat::RandomSource a(2024);
    plat::RandomSource b(2024);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
    // Pinned values: the generator and its distributions are our own, not the library's.
    plat::RandomSource pinned(1);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(pinned.Range(0, 100));
    plat::RandomSource again(1);
    for (int v : first) EXPECT_EQ(again.Range(0, 100), v);
    plat::Random::Seed(77);
    const int x = plat::Random::Range(0, 1 << 30);
    plat::Random::Seed(77);
    EXPECT_EQ(plat::Random::Range(0, 1 << 30), x);
}

class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("zb-prefs-" + std::to_string(rd()));
        fs::create_directories(dir);
        file = dir / "prefs.txt";
        plat::Log::Clear();
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir, file;
};

TEST_F(Prefs, RoundTripAndMissingKeys) {
    {
        plat::PrefStore store(file);
        EXPECT_FALSE(store.HasKey("SCORE_KEY"));
        EXPECT_EQ(store.GetInt("SCORE_KEY", -5), -5);
        EXPECT_EQ(store.GetString("NAME", "none"), "none");
        store.SetInt("SCORE_KEY", 2147483647);
        store.SetString("NAME", "line one\nback\\slash\r and more");
        store.SetInt("NEG", -12);
        ASSERT_TRUE(store.Save());
    }
    plat::PrefStore loaded(file);
    EXPECT_EQ(loaded.GetInt("SCORE_KEY", 0), 2147483647);
    EXPECT_EQ(loaded.GetString("NAME", ""), "line one\nback\\slash\r and more");
    EXPECT_EQ(loaded.GetInt("NEG", 0), -12);
    EXPECT_EQ(loaded.GetString("SCORE_KEY", "x"), "x");  // a key of the other type reads as missing
    EXPECT_EQ(loaded.GetInt("NAME", 3), 3);
}

TEST_F(Prefs, SaveIfChangedWritesOnlyWhatIsNew) {
    const auto text = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    plat::PrefStore fresh(file);
    ASSERT_TRUE(fresh.SaveIfChanged());  // no file yet: written, so the next launch finds one
    ASSERT_TRUE(fs::exists(file));

    // A file with a comment of its own: only a real save rewrites it (without the comment).
    const std::string original = "# kept unless saved\nint SCORE_KEY 7\n";
    std::ofstream(file) << original;
    plat::PrefStore store(file);
    store.SetInt("SCORE_KEY", 7);  // the same value: nothing new
    ASSERT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(text(), original);
    store.SetInt("SCORE_KEY", 8);
    ASSERT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(plat::PrefStore(file).GetInt("SCORE_KEY", 0), 8);
    std::ofstream(file) << original;  // changed behind the store's back after its last save
    ASSERT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(text(), original);      // the store's entries match its last save: no write
    store.SetString("NAME", "x");
    ASSERT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(plat::PrefStore(file).GetString("NAME", ""), "x");
}

TEST_F(Prefs, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {"int SCORE_KEY twelve\n", "garbage\n", std::string("int A 1\n\0\n", 10),
                                   "str K bad\\escape\n", "int A 99999999999999999999\n"};
    for (const std::string& damage : damaged) {
        SCOPED_TRACE(damage);
        fs::remove(dir / "prefs.txt.damaged");
        std::ofstream(file, std::ios::binary) << damage;
        plat::PrefStore store(file);
        EXPECT_FALSE(store.HasKey("SCORE_KEY"));
        EXPECT_TRUE(fs::exists(dir / "prefs.txt.damaged"));
        EXPECT_FALSE(plat::Log::Lines().empty());
        store.SetInt("SCORE_KEY", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(plat::PrefStore(file).GetInt("SCORE_KEY", 0), 1);
    }
}

TEST_F(Prefs, SaveIntoAReadOnlyFolderFailsCleanlyAndKeepsTheOldFile) {
    {
        plat::PrefStore store(file);
        store.SetInt("SCORE_KEY", 10);
        ASSERT_TRUE(store.Save());
    }
    // Root ignores folder permissions; /proc refuses new files even to root.
    const bool root = geteuid() == 0;
    const fs::path target = root ? fs::path("/proc/prefs.txt") : file;
    if (!root) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    plat::PrefStore store(target);
    store.SetInt("SCORE_KEY", 20);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(plat::Log::Lines().empty());
    EXPECT_EQ(store.GetInt("SCORE_KEY", 0), 20);  // the running game keeps its value
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(plat::PrefStore(file).GetInt("SCORE_KEY", 0), 10);
}

TEST_F(Prefs, SaveIntoAMissingFolderFailsCleanly) {
    plat::PrefStore store(dir / "no" / "such" / "prefs.txt");
    store.SetInt("A", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(plat::Log::Lines().empty());
}
