#include "sys/resources.h"

#include "sys/atomic_file.h"
#include "sys/log.h"

namespace plat {
namespace {
std::string& RootSlot() {
    static std::string root = "assets";
    return root;
}
std::optional<std::string> ReadPlainFile(const std::string& path) {
    std::string text;
    if (!ReadRegularFile(path, text, nullptr)) return std::nullopt;
    return text;
}
Resources::Reader& ReaderSlot() {
    static Resources::Reader reader = ReadPlainFile;
    return reader;
}
}  // namespace

void Resources::SetRoot(std::string folder) { RootSlot() = std::move(folder); }
const std::string& Resources::Root() { return RootSlot(); }
void Resources::SetReader(Reader reader) { ReaderSlot() = reader ? std::move(reader) : ReadPlainFile; }

bool Resources::SafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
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
    auto text = ReaderSlot()(PathOf(name));
    if (!text) Log::Warn("Missing resource '" + name + "' (looked in " + PathOf(name) + ")");
    return text;
}

}  // namespace plat
