/*
 * Keeps integer and text preferences in a sorted map and stores them as one line per key. The
 * constructor parses the file into the map, the setters change memory only, and Save replaces the
 * whole file. The text last loaded or written stays in stored_, so SaveIfChanged can skip a write
 * that would change nothing.
 */
#include "platform/prefs.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/log.h"

namespace plat {
namespace {

// Keeps a value on one line, because Parse splits at line feeds and drops a trailing carriage
// return. Backslashes are doubled so that a typed backslash followed by n does not come back as a
// line feed.
std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\0') out += "\\0";  // a raw NUL would make the file unreadable
        else out += c;
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A lone backslash at the end has nothing to escape, so the text is refused.
        if (++i == s.size()) return false;
        if (s[i] == '\\') out += '\\';
        else if (s[i] == 'n') out += '\n';
        else if (s[i] == 'r') out += '\r';
        else if (s[i] == '0') out += '\0';
        else return false;
    }
    return true;
}

}  // namespace

// A space would end the key early in Parse and a line break would split the record. Bytes from
// 0x80 up pass, so UTF-8 keys work.
bool PrefStore::ValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// Stops at the first malformed line and leaves the entries read so far in out, which is why the
// constructor clears the map on failure. A repeated key keeps its last value.
bool PrefStore::Parse(const std::string& text, std::map<std::string, Value>& out) {
    out.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.find('\0') != std::string_view::npos) return false;
        const auto sp1 = line.find(' ');
        if (sp1 == std::string_view::npos) return false;
        const auto type = line.substr(0, sp1);
        const auto rest = line.substr(sp1 + 1);
        const auto sp2 = rest.find(' ');
        // Without a second space the key takes the whole rest: "str name" gives an empty text,
        // while "int name" is refused below.
        const std::string key(rest.substr(0, sp2));
        const std::string_view value = sp2 == std::string_view::npos ? std::string_view{} : rest.substr(sp2 + 1);
        if (!ValidKey(key)) return false;
        if (type == "int") {
            int v = 0;
            const auto* first = value.data();
            const auto* last = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(first, last, v);
            // from_chars stops at the first character it cannot use, so "12x" yields 12 with ptr
            // at the x and is refused; a number too large for an int sets ec.
            if (value.empty() || ec != std::errc{} || ptr != last) return false;
            out[key] = v;
        } else if (type == "str") {
            std::string v;
            if (!Unescape(value, v)) return false;
            out[key] = std::move(v);
        } else {
            return false;
        }
    }
    return true;
}

// The map's key order makes equal contents give equal text, which SaveIfChanged relies on.
std::string PrefStore::Serialise(const std::map<std::string, Value>& values) {
    std::ostringstream out;
    out << "# preferences: int KEY VALUE | str KEY TEXT\n";
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) out << "int " << key << ' ' << *i << '\n';
        else out << "str " << key << ' ' << Escape(std::get<std::string>(value)) << '\n';
    }
    return out.str();
}

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
    if (!LoadStoredFile(file_, "Preference file", [&](const std::string& text) {
            if (!Parse(text, values_)) return false;
            // Serialised again instead of keeping the raw text, so comments or a different line
            // order in the file do not count as a change.
            stored_ = Serialise(values_);
            return true;
        }))
        values_.clear();
}

bool PrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

// An invalid key is dropped silently; once written, it could make Parse reject the whole file.
void PrefStore::SetInt(const std::string& key, int value) {
    if (ValidKey(key)) values_[key] = value;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    // A key that holds text counts as absent here and gives the fallback.
    return v ? *v : fallback;
}

void PrefStore::SetString(const std::string& key, std::string value) {
    if (ValidKey(key)) values_[key] = std::move(value);
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

bool PrefStore::Save() {
    // A store without a file lives in memory only, and saving it counts as success.
    if (file_.empty()) return true;
    std::string error;
    std::string text = Serialise(values_);
    if (!AtomicWriteFile(file_, text, &error)) {
        Log::Write("Could not save preferences to " + file_.string() + " (" + error + ")");
        return false;
    }
    // Updated only after a successful write, so a failed save is tried again by the next
    // SaveIfChanged.
    stored_ = std::move(text);
    if (afterSave_) afterSave_();
    return true;
}

bool PrefStore::SaveIfChanged() {
    if (file_.empty() || (stored_ && *stored_ == Serialise(values_))) return true;
    return Save();
}

namespace {
PrefStore& Slot() {
    static PrefStore store;
    return store;
}
}  // namespace

PrefStore& PrefStore::Current() { return Slot(); }
// Assigns into the same static object, so references from Current stay valid and see the new
// store.
void PrefStore::Install(PrefStore store) { Slot() = std::move(store); }

}  // namespace plat
