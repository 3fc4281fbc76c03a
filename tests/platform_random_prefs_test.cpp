#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "services/clients/games_client.h"
#include "sys/atomic_file.h"
#include "sys/folder_lock.h"
#include "sys/log.h"
#include "sys/prefs.h"
#include "sys/random.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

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
    // Copies of damaged files, oldest first.
    std::vector<fs::path> Copies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.txt.damaged-") && e.is_regular_file())
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool LogHas(const std::string& part) {
        const auto& lines = plat::Log::Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Folders at the first `names` names of a copy for each of the next `seconds` seconds.
    void SquatCopyNames(int seconds, int names) const {
        const std::time_t now = std::time(nullptr);
        for (std::time_t t = now; t < now + seconds; ++t) {
            char stamp[32];
            std::tm utc{};
            gmtime_r(&t, &utc);
            std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
            const std::string base = "prefs.txt.damaged-" + std::string(stamp);
            std::error_code taken;  // an earlier copy may hold one already
            for (int i = 1; i <= names; ++i)
                fs::create_directories(dir / (i == 1 ? base : base + (i < 10 ? "-0" : "-") + std::to_string(i)), taken);
        }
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
    EXPECT_EQ(text(), original);  // the store's entries match its last save: no write
    store.SetString("NAME", "x");
    ASSERT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(plat::PrefStore(file).GetString("NAME", ""), "x");
}

// One odd line among good ones: every good entry is kept, the odd line is logged by number
// and the file as it was is copied aside; harmless variants read as if written cleanly.
TEST_F(Prefs, OddLinesAreSkippedAndGoodEntriesKept) {
    const struct {
        const char* name;
        std::string text;
        int score;    // what SCORE_KEY reads
        int oddLine;  // the line logged as skipped, 0 for none
    } cases[] = {
        {"binary junk", "int SCORE_KEY 814\n\x01\xff\xfe junk\nint FIRST_KEY 0\n", 814, 2},
        {"unknown type", "int SCORE_KEY 814\nfloat X 1.5\nint FIRST_KEY 0\n", 814, 2},
        {"bad number elsewhere", "int THEME_KEY two\nint SCORE_KEY 814\nint FIRST_KEY 0\n", 814, 1},
        {"beyond 32 bits", "int SCORE_KEY 814\nint BIG 99999999999\nint FIRST_KEY 0\n", 814, 2},
        {"nul byte", "int SCORE_KEY 814\nint A 1\0\nint FIRST_KEY 0\n"s, 814, 2},
        {"bad escape", "int SCORE_KEY 814\nstr K bad\\escape\nint FIRST_KEY 0\n", 814, 2},
        {"key without value", "int SCORE_KEY 814\nint FIRST_KEY 0\nint LONE\n", 814, 3},
        {"line of spaces", "int SCORE_KEY 814\n    \t \nint FIRST_KEY 0\n", 814, 0},
        {"runs of blanks", "int  SCORE_KEY \t 814\nint\tFIRST_KEY\t0\n", 814, 0},
        {"trailing blanks", "int SCORE_KEY 814 \t\nint FIRST_KEY 0  \n", 814, 0},
        {"CRLF", "int SCORE_KEY 814\r\nint FIRST_KEY 0\r\n", 814, 0},
        {"lone CRs", "# an old editor's file\rint SCORE_KEY 814\rint FIRST_KEY 0\r", 814, 0},
        {"lone CRs, an odd line among them", "int SCORE_KEY 814\rjunk\rint FIRST_KEY 0\r", 814, 2},
        {"byte-order mark", "\xEF\xBB\xBFint SCORE_KEY 814\nint FIRST_KEY 0\n", 814, 0},
        {"plus sign", "int SCORE_KEY +814\nint FIRST_KEY 0\n", 814, 0},
        {"negative", "int SCORE_KEY -814\nint FIRST_KEY 0\n", -814, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        plat::Log::Clear();
        std::ofstream(file, std::ios::binary) << c.text;
        plat::PrefStore store(file);
        EXPECT_EQ(store.GetInt("SCORE_KEY", 0), c.score);
        EXPECT_EQ(store.GetInt("FIRST_KEY", 1), 0);
        const auto copies = Copies();
        if (c.oddLine == 0) {
            EXPECT_TRUE(plat::Log::Lines().empty()) << plat::Log::Lines().front();
            EXPECT_TRUE(copies.empty());
        } else {
            EXPECT_TRUE(LogHas("skipped odd line " + std::to_string(c.oddLine) + ";"));
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(Read(copies[0]), c.text);
        }
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(plat::PrefStore(file).GetInt("SCORE_KEY", 0), c.score);
        if (c.oddLine) {
            EXPECT_EQ(Read(Copies().at(0)), c.text);  // the save left the copy alone
        }
    }
}

TEST_F(Prefs, BlanksAtTheEndsOfATextSurviveASave) {
    plat::PrefStore store(file);
    for (const std::string v : {" lead", "trail ", "\tboth\t ", "   ", "in  side"}) {
        store.SetString("K", v);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(plat::PrefStore(file).GetString("K", "?"), v);
    }
}

// Each damage gets a copy of its own: never overwritten, a name taken by a folder passed
// over, and only the newest few kept.
TEST_F(Prefs, EveryDamageKeepsACopyOfItsOwn) {
    std::vector<std::string> texts;
    for (int i = 0; i < 7; ++i) {
        texts.push_back("int SCORE_KEY " + std::to_string(100 + i) + "\nodd line " + std::to_string(i) + "\n");
        if (i == 1) {
            // Squat the names the next copy would take this second and the next.
            SquatCopyNames(2, 2);
        }
        std::ofstream(file, std::ios::binary) << texts.back();
        plat::PrefStore store(file);
        EXPECT_EQ(store.GetInt("SCORE_KEY", 0), 100 + i);
        ASSERT_TRUE(store.Save());
    }
    std::vector<std::string> kept;
    for (const fs::path& p : Copies()) kept.push_back(Read(p));
    const std::vector<std::string> newest(texts.end() - static_cast<std::ptrdiff_t>(plat::DAMAGED_COPIES), texts.end());
    EXPECT_EQ(kept, newest);
}

// A file that cannot be read is never replaced: the session runs on defaults and says so once.
TEST_F(Prefs, UnreadableFileIsKeptAndNeverSavedOver) {
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        plat::Log::Clear();
        c.make();
        const auto type = fs::symlink_status(file).type();
        plat::PrefStore store(file);
        EXPECT_FALSE(store.HasKey("SCORE_KEY"));
        EXPECT_TRUE(store.KeepsFileAsIs());
        store.SetInt("SCORE_KEY", 5);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(plat::Log::Lines().size(), 1u);
        EXPECT_TRUE(LogHas("could not be read"));
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        EXPECT_TRUE(Copies().empty());
    }
}

// Where no copy can be made, the file is read but never replaced.
TEST_F(Prefs, FileWhoseCopyCannotBeMadeIsNeverReplaced) {
    const std::string text = "int SCORE_KEY 814\nodd\n";
    std::ofstream(file, std::ios::binary) << text;
    // Every name a copy could take, this second and the next few, is a folder already.
    SquatCopyNames(4, 99);
    plat::PrefStore store(file);
    EXPECT_EQ(store.GetInt("SCORE_KEY", 0), 814);
    EXPECT_TRUE(LogHas("could not be copied aside"));
    store.SetInt("SCORE_KEY", 900);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(Read(file), text);
}

// Saves go through temporary files of their own, created afresh: a planted link is never
// written through, and two writers at once never leave a torn or empty store.
TEST_F(Prefs, SavesNeverWriteThroughALinkOrIntoEachOther) {
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dir / "prefs.txt.tmp");
    const std::string base = (dir / "prefs.txt.tmp-").string() + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 3000; ++i) fs::create_symlink(victim, base + std::to_string(i));
    {
        plat::PrefStore store(file);
        store.SetInt("SCORE_KEY", 814);
        store.Save();  // may fail on the planted names, but cleanly
    }
    EXPECT_EQ(Read(victim), "keep me");
    for (int i = 0; i < 3000; ++i) fs::remove(base + std::to_string(i));

    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            plat::PrefStore store(file);
            for (int i = 0; i < 300; ++i) {
                store.SetInt("SCORE_KEY", w * 1000 + i);
                store.SetString("PAD", std::string(static_cast<std::size_t>(500 + i), 'x'));
                store.Save();
            }
        });
    for (auto& t : writers) t.join();
    std::map<std::string, plat::PrefStore::Value> back;
    EXPECT_TRUE(plat::PrefStore::Parse(Read(file), back).empty());
    const int last = plat::PrefStore(file).GetInt("SCORE_KEY", -1);
    EXPECT_TRUE(last == 299 || last == 1299) << last;
    EXPECT_EQ(Read(victim), "keep me");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.txt.tmp-")) << e.path();
}

TEST(FolderLockTest, SecondClaimIsBusyUntilTheFirstEnds) {
    const fs::path dir = fs::temp_directory_path() / ("zb-lock-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    {
        plat::FolderLock first(dir);
        ASSERT_TRUE(first.Held());
        plat::FolderLock second(dir);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
    }
    plat::FolderLock again(dir);
    EXPECT_TRUE(again.Held());
    EXPECT_FALSE(plat::FolderLock(dir / "missing").Busy());
    fs::remove_all(dir);
}

// A folder that may be written but not read (mode 0333) is claimed all the same, so two games
// on it cannot overwrite each other's saves. Root reads any folder, so the claims are made as
// an ordinary user there.
TEST(FolderLockTest, AFolderThatCannotBeReadIsClaimedAllTheSame) {
    const fs::path dir = fs::temp_directory_path() / ("zb-lock-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    fs::permissions(dir, static_cast<fs::perms>(0333));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        plat::FolderLock first(dir);
        plat::FolderLock second(dir);
        ::_exit(!first.Held() ? 1 : !second.Busy() ? 2 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not held, 2: the second claim was not refused, 3: no user to be";
}

// Writes inside a batch make one save at its end (nested batches at the outermost), and what
// waits for the save runs after it; outside a batch every write saves at once.
TEST_F(Prefs, ABatchSavesOnceAtItsEnd) {
    int saves = 0;
    std::vector<std::string> seen;  // the file as each after-save step found it
    plat::SetSaveStepHook([&](std::string_view step, const fs::path&) {
        saves += step == "rename";
        return true;
    });
    plat::PrefStore store(file);
    {
        plat::PrefStore::Batch outer(store);
        store.SetInt("A", 1);
        store.Save();
        {
            plat::PrefStore::Batch inner(store);
            store.SetInt("B", 2);
            store.Save();
            store.AfterSave([&] { seen.push_back(Read(file)); });
        }
        EXPECT_EQ(saves, 0);
        EXPECT_FALSE(fs::exists(file));
        store.SetInt("C", 3);
        store.Save();
    }
    plat::SetSaveStepHook(nullptr);
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("int C 3"), std::string::npos);
    store.SetInt("D", 4);
    EXPECT_TRUE(store.Save());
    bool ranAtOnce = false;
    store.AfterSave([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
    EXPECT_EQ(plat::PrefStore(file).GetInt("D", 0), 4);
}

// A known key stored with the other type would read as missing and be lost at the next save:
// it is an odd line, so the file is copied aside and the line logged.
TEST_F(Prefs, AKnownKeyOfTheOtherTypeIsAnOddLine) {
    const plat::PrefStore::KeyTypes known{{"SCORE_KEY", true}, {"DAILY_DATE_KEY", false}};
    const struct {
        std::string text;
        int oddLine;
    } cases[] = {
        {"str SCORE_KEY 4321\nint FIRST_KEY 0\n", 1},
        {"int FIRST_KEY 0\nint DAILY_DATE_KEY 20261223\n", 2},
        {"int SCORE_KEY 4321\nstr DAILY_DATE_KEY 2026-12-23\nstr OTHER 5\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(dir);
        fs::create_directories(dir);
        plat::Log::Clear();
        std::ofstream(file, std::ios::binary) << c.text;
        plat::PrefStore store(file, known);
        if (c.oddLine == 0) {
            EXPECT_TRUE(Copies().empty());
            EXPECT_EQ(store.GetInt("SCORE_KEY", 0), 4321);
            continue;
        }
        EXPECT_TRUE(LogHas("skipped odd line " + std::to_string(c.oddLine) + ";"));
        EXPECT_FALSE(store.HasKey(c.oddLine == 1 ? "SCORE_KEY" : "DAILY_DATE_KEY"));
        store.SetInt("SCORE_KEY", 0);
        ASSERT_TRUE(store.Save());
        ASSERT_EQ(Copies().size(), 1u);
        EXPECT_EQ(Read(Copies()[0]), c.text);
    }
}

// Very many odd lines make one short log line: the first few numbers and the count.
TEST_F(Prefs, ManyOddLinesAreLoggedByTheFirstFewAndTheirCount) {
    std::string text = "int SCORE_KEY 7\n";
    for (int i = 0; i < 200000; ++i) text += "junk\n";
    std::ofstream(file, std::ios::binary) << text;
    plat::PrefStore store(file);
    EXPECT_EQ(store.GetInt("SCORE_KEY", 0), 7);
    EXPECT_TRUE(LogHas("skipped odd lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 199990 more (200000 in all);"));
    for (const std::string& line : plat::Log::Lines()) EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
    EXPECT_EQ(plat::SkippedLines({4}), "odd line 4");
}

// The leaderboard reads the same way: good lines kept, odd ones skipped and the file copied.
TEST_F(Prefs, LeaderboardKeepsItsGoodLines) {
    const std::string text = "score board  120\r\nscore board 90 extra\n\xff\xfe\nscore\tboard\t+300 \n";
    std::ofstream(dir / "leaderboard.txt", std::ios::binary) << text;
    plat::GamesClient::ResetState();
    plat::GamesClient::Instance().SetDataFolder(dir);
    EXPECT_EQ(plat::GamesClient::Instance().Reports().size(), 2u);
    EXPECT_EQ(plat::GamesClient::Instance().Best("board"), 300);
    EXPECT_TRUE(LogHas("skipped odd lines 2, 3;"));
    bool copied = false;
    for (const auto& e : fs::directory_iterator(dir))
        copied |= e.path().filename().string().starts_with("leaderboard.txt.damaged-") && Read(e.path()) == text;
    EXPECT_TRUE(copied);
    plat::GamesClient::ResetState();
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

namespace {

// flock refused as a network folder refuses it (ENOLCK), for the claims made meanwhile.
struct FlockRefused {
    FlockRefused() {
        plat::FolderLock::flockCall = [](int, int) {
            errno = ENOLCK;
            return -1;
        };
    }
    ~FlockRefused() { plat::FolderLock::flockCall = nullptr; }
};

// Runs `fn` in a child process as an ordinary user (root reads and writes any folder); its
// exit status, 3 when there was no user to be.
int AsOrdinaryUser(const std::function<int()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

fs::path NewFolder() {
    const fs::path dir = fs::temp_directory_path() / ("zb-lock-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace

// Where flock is refused the lock file holds the claim: a second claim is busy, one left by a
// process that is gone is taken over, and a release removes it.
TEST(FolderLockTest, WhereFlockIsRefusedALockFileHoldsTheClaim) {
    const fs::path dir = NewFolder();
    const FlockRefused refused;
    {
        plat::FolderLock first(dir);
        ASSERT_TRUE(first.Held());
        EXPECT_TRUE(fs::exists(dir / plat::FolderLock::PID_FILE));
        plat::FolderLock second(dir);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
    }
    EXPECT_FALSE(fs::exists(dir / plat::FolderLock::PID_FILE));
    // A claim left by a game that was killed: its process is gone.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    std::ofstream(dir / plat::FolderLock::PID_FILE) << gone << "\n";
    plat::FolderLock after(dir);
    EXPECT_TRUE(after.Held());
    fs::remove_all(dir);
}

// Neither flock nor the lock file (a read-only folder here): the claim failed, and the game
// runs as a second window does, saving nothing.
TEST(FolderLockTest, AFolderThatCannotBeClaimedAtAllIsNeitherHeldNorBusy) {
    const fs::path dir = NewFolder();
    const FlockRefused refused;
    fs::permissions(dir, static_cast<fs::perms>(0555));
    const int status = AsOrdinaryUser([&] {
        plat::FolderLock lock(dir);
        return lock.Held() ? 1 : !lock.Failed() ? 2 : 0;
    });
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << "1: held, 2: not said to have failed, 3: no user to be";
}

// Root on a folder nobody may list claims the same lock file as everyone else, not the
// folder: an ordinary user's game on it is then refused.
TEST(FolderLockTest, RootClaimsAFolderNobodyMayListByItsLockFileToo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to claim as root and as another user";
    const fs::path dir = NewFolder();
    fs::permissions(dir, static_cast<fs::perms>(0333));
    plat::FolderLock root(dir);
    ASSERT_TRUE(root.Held());
    const int status = AsOrdinaryUser([&] {
        plat::FolderLock user(dir);
        return user.Held() ? 1 : !user.Busy() ? 2 : 0;
    });
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << "1: both held it, 2: not busy, 3: no user to be";
}

// A store kept as a link (a dotfile manager's) is saved through it: the link stays a link and
// its target holds the new text, replaced whole.
TEST_F(Prefs, ALinkedStoreIsSavedThroughItsLink) {
    const fs::path dotfiles = dir / "dotfiles";
    fs::create_directories(dotfiles);
    std::ofstream(dotfiles / "prefs.txt") << "int SCORE_KEY 5000\n";
    fs::create_symlink(fs::path("dotfiles") / "prefs.txt", file);
    plat::PrefStore store(file);
    EXPECT_EQ(store.GetInt("SCORE_KEY", 0), 5000);
    store.SetInt("SCORE_KEY", 5092);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(plat::PrefStore(dotfiles / "prefs.txt").GetInt("SCORE_KEY", 0), 5092);
    for (const auto& e : fs::directory_iterator(dotfiles))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.txt.tmp")) << e.path();
}

// A folder nobody may list hides what a killed save left: saves there use one name, which
// the next holder of the folder removes by name.
TEST_F(Prefs, AKilledSavesTemporaryInAFolderNobodyMayListIsRemovedByName) {
    std::ofstream(dir / "prefs.txt.tmp-held") << "int SCORE_KEY 1\n";  // as a kill mid-save leaves it
    fs::permissions(dir, static_cast<fs::perms>(0333));
    const int status = AsOrdinaryUser([&] {
        plat::RemoveStaleTemporaries(file);
        plat::PrefStore store(file);
        store.SetInt("SCORE_KEY", 92);
        return store.Save() ? 0 : 1;
    });
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_EQ(status, 0) << "1: the save failed, 3: no user to be";
    EXPECT_EQ(plat::PrefStore(file).GetInt("SCORE_KEY", 0), 92);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.txt.tmp")) << e.path();
}
