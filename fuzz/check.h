#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// libFuzzer takes flags as -name=value and would read "--help" as an input to run.
inline void AnswerHelp(int* argc, char*** argv) {
    for (int i = 1; argc && argv && i < *argc; ++i)
        if (std::strcmp((*argv)[i], "--help") == 0) {
            std::printf(
                "usage: %s [libFuzzer flags] [CORPUS_DIR...]\n  -help=1 lists libFuzzer's flags; tools/fuzz.sh runs "
                "every target.\n",
                (*argv)[0]);
            std::exit(0);
        }
}

// A broken property is a crash, so libFuzzer keeps the input that shows it.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}
