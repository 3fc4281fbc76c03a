#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace plat {

// Packaged files by name, relative to the assets folder. The SDL backend reads
// through SDL's file calls (so an Android package works); tests use plain files.
class Resources {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;

    static void SetRoot(std::string folder);
    static const std::string& Root();
    static void SetReader(Reader reader);
    // The whole file, or nothing (with a log line naming it) when it is missing,
    // unreadable or the name would leave the assets folder.
    static std::optional<std::string> LoadText(const std::string& name);
    // Why the last LoadText found nothing: "missing", or what the reader said (a file too
    // large to be one of ours, one that could not be read).
    static const std::string& LastFailure();
    // A reader's reason for the nothing it is about to return.
    static void SayWhy(std::string why);
    // No packaged file is larger: a bigger one is not ours.
    static constexpr std::size_t MAX_BYTES = std::size_t{64} << 20;
    static bool SafeName(const std::string& name);
    static std::string PathOf(const std::string& name);
};

}  // namespace plat
