// The preference store's file format: any text parses without crashing, whatever parses
// is written back the same, whatever the store holds loads back from its own file, and
// loading a damaged file sets it aside instead of failing.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "check.h"
#include "platform/log.h"
#include "platform/prefs.h"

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
    const bool ok = plat::PrefStore::Parse(text, parsed);
    if (ok) {
        Map again;
        Check(plat::PrefStore::Parse(plat::PrefStore::Serialise(parsed), again), "a parsed store serialises to a damaged file");
        Check(again == parsed, "a parsed store changes when written back");
    }

    // Loading the same text from a file agrees with Parse; a damaged file goes aside.
    const fs::path file = Folder() / "prefs.txt";
    fs::path aside = file;
    aside += ".damaged";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    plat::PrefStore store(file);
    if (ok) {
        Check(store.Entries() == parsed, "loading a file disagrees with Parse");
        Check(!fs::exists(aside), "a good file was set aside");
    } else {
        Check(store.Entries().empty(), "a damaged file left entries behind");
        Check(fs::exists(aside) && !fs::exists(file), "a damaged file was not set aside");
    }
    fs::remove(file);
    fs::remove(aside);
}

// Arbitrary keys and values through the setters: the saved text must load back.
void CheckStoreRoundTrip(FuzzedDataProvider& in) {
    plat::PrefStore store;
    while (in.remaining_bytes() > 0) {
        const std::string key = in.ConsumeRandomLengthString(16);
        if (in.ConsumeBool()) store.SetInt(key, in.ConsumeIntegral<int>());
        else store.SetString(key, in.ConsumeRandomLengthString(64));
    }
    Map back;
    Check(plat::PrefStore::Parse(plat::PrefStore::Serialise(store.Entries()), back), "the store wrote a file it cannot read");
    Check(back == store.Entries(), "the store's file loads back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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
