// Saves the preference store over and over until it is killed, so a test can kill it
// in the middle of a save. Usage: zb_save_loop FILE [FAULT_PROBABILITY]
// For each generation N it prints "try N", then "ok N" or "fail N" once Save returned.
// With a probability (needs libfiu's POSIX preload library) every I/O call inside Save
// fails at that rate; the rest of the loop runs without faults so the reports get out.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generation.h"
#include "sys/log.h"
#include "sys/prefs.h"

#ifdef ZB_HAVE_FIU
#include <fiu-control.h>
#include <fiu.h>
#endif

namespace {

void Report(const char* what, int gen) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %d\n", what, gen);
    const char* p = line;
    std::size_t left = static_cast<std::size_t>(n);
    while (left > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) std::_Exit(4);
        p += w;
        left -= static_cast<std::size_t>(w);
    }
}

bool LastLogSaysSaveFailed() {
    const auto& lines = plat::Log::Lines();
    return !lines.empty() && lines.back().starts_with("Could not save preferences");
}

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (argc < 2 || help || argv[1][0] == '-') {
        std::fprintf(help ? stdout : stderr,
                     "usage: %s FILE [FAULT_PROBABILITY]\n"
                     "  Saves a preference store in FILE over and over until killed, printing\n"
                     "  \"try N\" and then \"ok N\" or \"fail N\" for each generation N.\n",
                     argv[0]);
        return help ? 0 : 2;
    }
    plat::Log::SetEcho(false);
    const float probability = argc > 2 ? std::strtof(argv[2], nullptr) : 0.0f;
#ifdef ZB_HAVE_FIU
    fiu_init(0);
#else
    if (probability > 0.0f) {
        std::fprintf(stderr, "built without libfiu: no faults\n");
        return 2;
    }
#endif
    plat::PrefStore store{std::string(argv[1])};
    // A damaged file would have been set aside: the test sees the log line as a failure.
    if (!plat::Log::Lines().empty()) return 3;
    int gen = store.GetInt(crash::GEN_KEY, 0);
    while (true) {
        ++gen;
        crash::ApplyGeneration(store, gen);
        Report("try", gen);
#ifdef ZB_HAVE_FIU
        if (probability > 0.0f) fiu_enable_random("posix/io/*", 1, nullptr, 0, probability);
#endif
        const bool saved = store.Save();
#ifdef ZB_HAVE_FIU
        if (probability > 0.0f) fiu_disable("posix/io/*");
#endif
        // A failed save must say so in the log; a silent one would lose data unnoticed.
        if (!saved && !LastLogSaysSaveFailed()) return 5;
        Report(saved ? "ok" : "fail", gen);
    }
}
