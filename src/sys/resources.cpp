/*
 * Turns a resource name into a path under the root folder and reads it through a replaceable
 * reader. LoadText checks the name, clears the shared failure reason, then calls the reader, which
 * may leave a reason through SayWhy before it returns nothing. That order lets LoadText tell a
 * missing file from an unreadable one.
 */
#include "sys/resources.h"

#include <filesystem>
#include <system_error>

#include "sys/atomic_file.h"
#include "sys/log.h"

namespace plat {
namespace {
std::string& RootSlot() {
    static std::string root = "assets";
    return root;
}
std::string& WhySlot() {
    static std::string why;
    return why;
}
std::optional<std::string> ReadPlainFile(const std::string& path) {
    std::string text, error;
    if (!ReadRegularFile(path, text, &error, Resources::MAX_BYTES)) {
        // A missing file (or a folder in its place) is named missing by LoadText; a file that
        // is there but cannot be read is named for why.
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing.
        if (std::filesystem::is_regular_file(path, ec)) Resources::SayWhy(error);
        return std::nullopt;
    }
    return text;
}
Resources::Reader& ReaderSlot() {
    static Resources::Reader reader = ReadPlainFile;
    return reader;
}
}  // namespace

void Resources::SetRoot(std::string folder) { RootSlot() = std::move(folder); }
const std::string& Resources::Root() { return RootSlot(); }
// An empty function brings back the plain file reader, so the slot can always be called.
void Resources::SetReader(Reader reader) { ReaderSlot() = reader ? std::move(reader) : ReadPlainFile; }

bool Resources::SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, and
    // finds an empty part, so the name is refused. "icons/life.png" passes as two ordinary parts.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::PathOf(const std::string& name) { return RootSlot().empty() ? name : RootSlot() + "/" + name; }

std::optional<std::string> Resources::LoadText(const std::string& name) {
    if (!SafeName(name)) {
        Log::Warn("Refused resource name '" + name + "'");
        return std::nullopt;
    }
    // A reason left by an earlier load would make a file that is merely missing look unreadable.
    WhySlot().clear();
    auto text = ReaderSlot()(PathOf(name));
    if (text) return text;
    if (WhySlot().empty()) {
        WhySlot() = "missing";
        Log::Warn("Missing resource '" + name + "' (looked in " + PathOf(name) + ")");
    } else {
        Log::Warn("Resource '" + name + "' could not be read: " + WhySlot() + " (" + PathOf(name) + ")");
    }
    return text;
}

const std::string& Resources::LastFailure() { return WhySlot(); }
void Resources::SayWhy(std::string why) { WhySlot() = std::move(why); }

}  // namespace plat
