// The preference store's file format: any text parses without crashing, whatever parses
// is written back the same, whatever the store holds loads back from its own file, and
// loading a file with odd lines keeps the rest and copies the file aside instead of failing.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "check.h"
#include "sys/log.h"
#include "sys/prefs.h"

namespace {

namespace fs = std::filesystem;
using Map = std::map<std::string, plat::PrefStore::Value>;

const fs::path& Folder() {
    // Never destroyed, so the exit handler that removes it can still read it.
    static const fs::path* folder = [] {
        // Memory-backed when there is one: millions of small writes and renames.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* f = new fs::path(base / ("zb_fuzz_prefs_" + std::to_string(::getpid())));
        fs::create_directories(*f);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return f;
    }();
    return *folder;
}

void CheckText(const std::string& text) {
    Map parsed;
    const bool clean = plat::PrefStore::Parse(text, parsed).empty();
    Map again;
    Check(plat::PrefStore::Parse(plat::PrefStore::Serialise(parsed), again).empty(),
          "a parsed store serialises to a damaged file");
    Check(again == parsed, "a parsed store changes when written back");

    // Loading the same text from a file agrees with Parse; the file stays, and a file with
    // odd lines leaves one copy of itself as it was.
    const fs::path file = Folder() / "prefs.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    plat::PrefStore store(file);
    Check(store.Entries() == parsed, "loading a file disagrees with Parse");
    Check(fs::exists(file), "loading removed the file");
    int copies = 0;
    for (const auto& e : fs::directory_iterator(Folder())) {
        if (e.path().filename().string().starts_with("prefs.txt.damaged-")) {
            ++copies;
            std::ifstream in(e.path(), std::ios::binary);
            Check(std::string(std::istreambuf_iterator<char>(in), {}) == text, "the copy differs from the file");
        }
    }
    Check(copies == (clean ? 0 : 1), clean ? "a good file was copied aside" : "a file with odd lines was not copied");
    fs::remove_all(Folder());
    fs::create_directories(Folder());
}

// Arbitrary keys and values through the setters: the saved text must load back.
void CheckStoreRoundTrip(FuzzedDataProvider& in) {
    plat::PrefStore store;
    while (in.remaining_bytes() > 0) {
        const std::string key = in.ConsumeRandomLengthString(16);
        if (in.ConsumeBool())
            store.SetInt(key, in.ConsumeIntegral<int>());
        else
            store.SetString(key, in.ConsumeRandomLengthString(64));
    }
    Map back;
    Check(plat::PrefStore::Parse(plat::PrefStore::Serialise(store.Entries()), back).empty(),
          "the store wrote a file it cannot read");
    Check(back == store.Entries(), "the store's file loads back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AnswerHelp(argc, argv);
    plat::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckText(std::string(reinterpret_cast<const char*>(data), size));
    FuzzedDataProvider in(data, size);
    CheckStoreRoundTrip(in);
    // Lines kept past the run look like a leak to libFuzzer, which then scans for one every run.
    plat::Log::Clear();
    return 0;
}
