// Kills a process that keeps saving the preference store, at random moments, and checks
// after every kill that the file on disk is whole: it loads without being set aside and
// holds exactly the last generation that was saved or the one being saved.
// ZB_KILLS sets the number of kills (half as many under I/O faults; tools/crash-soak.sh uses
// 1000); ZB_SEED replays the schedule of kills of a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "generation.h"
#include "sys/log.h"
#include "sys/prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::uint64_t SeedFromEnv() {
    const char* v = std::getenv("ZB_SEED");
    return v && *v ? std::strtoull(v, nullptr, 10) : std::random_device{}();
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of the child's standard output
};

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    int fds[2];
    // Close-on-exec, so only the child's standard output holds the write end.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // An override replaces the inherited variable: getenv would find the first one.
    auto overridden = [&](std::string_view entry) {
        for (const auto& e : extraEnv)
            if (entry.starts_with(e.substr(0, e.find('=') + 1))) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) envp.push_back(*e);
    for (const auto& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Reads what is available; false at end of file. A watchdog, not a measurement: a child
// that says nothing for this long is stuck.
bool ReadSome(int fd, std::string& into) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20000) <= 0) return false;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
}

// What one run of the saver reported before it died.
struct Reports {
    int lastOk = 0;   // newest generation whose save returned true; 0: none
    int pending = 0;  // generation tried with no result yet; 0: none
    int failed = 0;
    int firstTry = 0;
};

Reports ParseReports(const std::string& text) {
    Reports r;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a report cut off by the kill says nothing
        std::istringstream words(line);
        std::string what;
        int gen = 0;
        words >> what >> gen;
        if (what == "try") {
            if (!r.firstTry) r.firstTry = gen;
            r.pending = gen;
        } else {
            EXPECT_EQ(gen, r.pending) << "result for a generation that was not tried: " << line;
            r.pending = 0;
            if (what == "ok")
                r.lastOk = gen;
            else if (what == "fail")
                ++r.failed;
            else
                ADD_FAILURE() << "unexpected report '" << line << "'";
        }
    }
    return r;
}

bool HasDamagedFile(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged") != std::string::npos) return true;
    return false;
}

// Loads the store as the game would; returns the generation it holds, 0 when there is no
// file, -1 (with a failure recorded) when the file is damaged or mixes generations.
int CheckStore(const fs::path& file) {
    if (!fs::exists(file)) return 0;
    plat::Log::Clear();
    plat::PrefStore store(file);
    if (!plat::Log::Lines().empty() || HasDamagedFile(file.parent_path())) {
        ADD_FAILURE() << "the store was set aside: "
                      << (plat::Log::Lines().empty() ? std::string("(no log line)") : plat::Log::Lines().back());
        return -1;
    }
    const int gen = store.GetInt(crash::GEN_KEY, -1);
    if (gen <= 0) {
        ADD_FAILURE() << "the store has no generation";
        return -1;
    }
    if (store.Entries() != crash::GenerationValues(gen)) {
        ADD_FAILURE() << "the store does not hold exactly generation " << gen;
        return -1;
    }
    return gen;
}

struct Totals {
    int kills = 0;
    int midSave = 0;  // kills that left the temporary file behind
    int failedSaves = 0;
};

void RunKills(int kills, const std::string& faultProbability, const std::vector<std::string>& env) {
    const std::uint64_t seed = SeedFromEnv();
    std::cout << "[ seed     ] ZB_SEED=" << seed << " ZB_KILLS=" << kills << std::endl;
    std::mt19937_64 rng(seed);
    const fs::path folder =
        fs::temp_directory_path() / ("zb_crash_" + std::to_string(::getpid()) + "_" + std::to_string(seed));
    SCOPED_TRACE("ZB_SEED=" + std::to_string(seed) + ", files kept in " + folder.string());
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.txt";
    // A save's temporary file is its own: "prefs.txt.tmp-PID-N". Those a kill left are
    // counted and cleared, as the game's next launch clears them.
    auto killedInSave = [&folder] {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("prefs.txt.tmp-")) {
                found = true;
                fs::remove(entry.path());
            }
        return found;
    };

    Totals totals;
    int stored = 0;
    int ackedRuns = 0;
    for (int k = 0; k < kills && !::testing::Test::HasFailure(); ++k) {
        std::vector<std::string> args{ZB_SAVE_LOOP, file.string()};
        if (!faultProbability.empty()) args.push_back(faultProbability);
        Child child = Spawn(args, env);
        ASSERT_GT(child.pid, 0) << "could not start " << ZB_SAVE_LOOP;

        // Most kills wait for one finished save, so every run makes progress; the rest
        // land anywhere from start-up on.
        const bool afterOk = rng() % 4 != 0;
        std::string output;
        bool alive = true;
        if (afterOk) {
            while (alive && output.find("\nok ") == std::string::npos && !output.starts_with("ok "))
                alive = ReadSome(child.out, output);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(child.pid, SIGKILL);
        while (ReadSome(child.out, output)) {
        }
        ::close(child.out);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver ended by itself (status " << status << ") after:\n"
            << output;
        ++totals.kills;
        if (afterOk) ++ackedRuns;

        const Reports r = ParseReports(output);
        totals.failedSaves += r.failed;
        if (r.firstTry) {
            ASSERT_EQ(r.firstTry, stored + 1) << "the saver did not start from the stored generation";
        }
        if (killedInSave()) ++totals.midSave;

        const int lastOk = r.lastOk ? r.lastOk : stored;
        stored = CheckStore(file);
        ASSERT_GE(stored, 0) << "after kill " << k;
        ASSERT_TRUE(stored == lastOk || (r.pending && stored == r.pending))
            << "after kill " << k << " the file holds generation " << stored << "; last saved " << lastOk
            << ", being saved " << r.pending;
    }
    std::cout << "[ kills    ] " << totals.kills << " kills, " << totals.midSave << " during a save, "
              << totals.failedSaves << " saves failed, generation " << stored << std::endl;
    // Every run that waited for a save added at least one generation.
    EXPECT_GE(stored, ackedRuns);
    // Kills that never land inside a save prove nothing of the save; a few dozen always do.
    constexpr int ENOUGH_KILLS = 40;
    if (totals.kills >= ENOUGH_KILLS) {
        EXPECT_GT(totals.midSave, 0) << "none of " << totals.kills << " kills landed inside a save";
    }
    if (!faultProbability.empty()) {
        EXPECT_GT(totals.failedSaves, 0) << "no fault was injected";
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

// The sanitizer runtime this process was linked with, if it is a shared library: it must
// come before the fault library in the saver's preload list, or it refuses to start.
std::string SanitizerRuntime() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (const auto at = line.find('/');
            at != std::string::npos && line.find("/libasan.so", at) != std::string::npos)
            return line.substr(at);
    return {};
}

}  // namespace

TEST(CrashSafety, SaveSurvivesKillAtAnyMoment) { RunKills(EnvInt("ZB_KILLS", 200), "", {}); }

// Every I/O call of a save fails now and then: saves report false, the file stays whole.
TEST(CrashSafety, SaveSurvivesKillUnderIoFaults) {
    const std::string fiu = ZB_FIU_PRELOAD;
    if (fiu.empty()) GTEST_SKIP() << "libfiu is not installed (tools/install-deps.sh installs it)";
    const std::string asan = SanitizerRuntime();
    RunKills(EnvInt("ZB_KILLS", 200) / 2, "0.05", {"LD_PRELOAD=" + (asan.empty() ? fiu : asan + " " + fiu)});
}
