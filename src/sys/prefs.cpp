/*
 * Loads preferences from a line-based text file into a sorted map and writes the whole map back on
 * Save. The setters change memory only. Parse and Serialise are inverses, with Escape and Unescape
 * keeping each string on one line. Failed saves set behind_, which Retry acts on, and stored_
 * remembers the text last known to be on disk so that SaveIfChanged can skip a write. Inside a
 * batch, Save is put off until the outermost EndBatch.
 */
#include "sys/prefs.h"

#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "sys/atomic_file.h"
#include "sys/log.h"

namespace plat {
namespace {

// Blanks at either end would be taken for field separators or trailing blanks.
std::string Escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t first = s.find_first_not_of(" \t");
    const std::size_t last = s.find_last_not_of(" \t");
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Inner blanks stay readable: for " a b" first is 1 and last is 3, so only the blank at 0
        // becomes \s. In a string of nothing but blanks first is npos and each one is escaped.
        if ((c == ' ' || c == '\t') && (first == std::string::npos || i < first || i > last))
            out += c == ' ' ? "\\s" : "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\0')
            out += "\\0";  // a raw NUL would make the file unreadable
        else
            out += c;
    }
    return out;
}

// On false, out may hold the part decoded so far, so ParseLine decodes into a local string and
// leaves its value alone.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash at the very end has no letter after it to decode.
        if (++i == s.size()) return false;
        if (s[i] == '\\')
            out += '\\';
        else if (s[i] == 'n')
            out += '\n';
        else if (s[i] == 'r')
            out += '\r';
        else if (s[i] == '0')
            out += '\0';
        else if (s[i] == 's')
            out += ' ';
        else if (s[i] == 't')
            out += '\t';
        else
            return false;
    }
    return true;
}

}  // namespace

bool PrefStore::ValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

namespace {

bool ParseLine(std::string_view line, std::string& key, PrefStore::Value& value) {
    // Escape writes NUL as \0 and ValidKey refuses it in keys, so no line from Serialise holds a
    // raw one.
    if (line.find('\0') != std::string_view::npos) return false;
    std::string_view rest = line;
    const std::string_view type = NextField(rest);
    key = std::string(NextField(rest));
    if (!PrefStore::ValidKey(key)) return false;
    if (type == "int") {
        std::string_view digits = rest;
        if (digits.starts_with('+')) {  // a harmless sign; from_chars takes only '-'
            digits.remove_prefix(1);
            // Without this, "+-5" would lose its plus and be read as -5.
            if (digits.starts_with('-')) return false;
        }
        int v = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // ec catches missing digits and numbers beyond int; the pointer check refuses leftovers,
        // as in "12x".
        if (ec != std::errc{} || ptr != digits.data() + digits.size()) return false;
        value = v;
        return true;
    }
    if (type == "str") {
        std::string v;
        if (!Unescape(rest, v)) return false;
        value = std::move(v);
        return true;
    }
    return false;
}

}  // namespace

std::vector<int> PrefStore::Parse(const std::string& text, std::map<std::string, Value>& out, const KeyTypes& known) {
    out.clear();
    std::vector<int> skipped;
    ForEachStoredLine(text, [&](int number, std::string_view line) {
        std::string key;
        Value value;
        // A known key of the other type would read as missing and its value be lost at the
        // next save: it is as odd as any other line, so the file is copied aside first.
        bool good = ParseLine(line, key, value);
        if (good) {
            // The bool in known is true for an int key and false for a string key; a key not
            // listed there may have either type.
            const auto k = known.find(key);
            good = k == known.end() || k->second == std::holds_alternative<int>(value);
        }
        // When a key occurs twice, the later good line wins; a later odd line leaves the earlier
        // value in place.
        if (good)
            out[key] = std::move(value);
        else
            skipped.push_back(number);
    });
    return skipped;
}

std::string PrefStore::Serialise(const std::map<std::string, Value>& values) {
    // Plain appends: a string stream would bring the standard library's streams and locales
    // into the web page for this alone.
    std::string out = "# preferences: int KEY VALUE | str KEY TEXT\n";
    // The map iterates in key order, so equal contents give equal text, which the comparison in
    // SaveIfChanged relies on.
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            out += "int " + key + ' ' + std::to_string(*i) + '\n';
        else
            out += "str " + key + ' ' + Escape(std::get<std::string>(value)) + '\n';
    }
    return out;
}

PrefStore::PrefStore(std::filesystem::path file, KeyTypes known) : file_(std::move(file)) {
    // Stays false if the parser never runs or skips a line; stored_ is then left unset and
    // SaveIfChanged will write.
    bool clean = false;
    const StoredFile found = LoadStoredFile(file_, "Preference file", [&](const std::string& text) {
        std::vector<int> skipped = Parse(text, values_, known);
        clean = skipped.empty();
        return skipped;
    });
    if (found == StoredFile::KeepAsIs) KeepFileAsIs("the saved file could not be read");
    // A file read whole is what the store holds: an exit with nothing new need not write it.
    if (found == StoredFile::Loaded && clean) stored_ = Serialise(values_);
}

bool PrefStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefStore::SetInt(const std::string& key, int value) {
    // A bad key is dropped silently, since it could not be read back as a single field.
    if (ValidKey(key)) values_[key] = value;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    // A value of the other type reads as if the key were missing.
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

void PrefStore::KeepFileAsIs(std::string why) {
    keepFileAsIs_ = true;
    // The first reason is kept when this is called again.
    if (whyNotSaved_.empty()) whyNotSaved_ = std::move(why);
}

// Outside a batch fn runs at once; inside one it waits until EndBatch has tried the pending save,
// whether or not that succeeded.
void PrefStore::AfterSave(std::function<void()> fn) {
    if (batchDepth_ > 0)
        afterBatch_.push_back(std::move(fn));
    else
        fn();
}

void PrefStore::EndBatch() {
    // Batches nest: at depth 2 the first call only lowers it to 1, and the second reaches 0 and
    // goes on.
    if (--batchDepth_ > 0) return;
    if (std::exchange(batchPending_, false)) Save();
    // The list is emptied before the calls, so a function that queues more work in a batch of its
    // own does not alter the list being walked.
    for (auto& fn : std::exchange(afterBatch_, {})) fn();
}

namespace {

// What the player is told of a failed save.
std::string SaveProblemText(int code, const std::string& error) {
    // Save compares this text to tell a new problem from a repeated one, so codes that share a
    // sentence count as the same problem.
    switch (code) {
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EROFS:
        case EACCES:
        case EPERM:
            return "the folder is read-only";
        default:
            return "the file could not be written (" + error + ")";
    }
}

}  // namespace

bool PrefStore::Save() {
    if (keepFileAsIs_) {
        behind_ = true;
        return false;  // said once, when it began
    }
    if (batchDepth_ > 0) {
        batchPending_ = true;  // saved whole when the batch ends
        // True here means put off, not written.
        return true;
    }
    // A store without a file lives in memory only, and saving it succeeds without calling
    // afterSave_.
    if (file_.empty()) return true;
    std::string error;
    int code = 0;
    std::string text = Serialise(values_);
    if (!AtomicWriteFile(file_, text, &error, 0644, &code)) {
        // Said once per problem, not once per retry.
        const std::string problem = SaveProblemText(code, error);
        // Three failures in a row on a full disk log one warning; if the folder then turns
        // read-only, that is logged too.
        if (!behind_ || problem != saveProblem_)
            Log::Warn("Could not save preferences to " + file_.string() + " (" + error + "); trying again");
        behind_ = true;
        saveProblem_ = problem;
        return false;
    }
    if (behind_) Log::Write("Preferences saved again to " + file_.string());
    behind_ = false;
    saveProblem_.clear();
    stored_ = std::move(text);
    // Runs last, when behind_ and stored_ already describe the new file.
    if (afterSave_) afterSave_();
    return true;
}

bool PrefStore::Retry() {
    // True when nothing is owed; while the file is kept as is or a batch is open, a store that is
    // behind gets false without an attempt.
    if (!behind_ || keepFileAsIs_ || batchDepth_ > 0) return !behind_;
    return Save();
}

bool PrefStore::SaveIfChanged() {
    // Compares serialised text rather than the file's bytes, so a cleanly loaded file with its own
    // comments or line order is not rewritten just for that.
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
// Assigns into the same object, so references from Current stay valid and see the new store.
void PrefStore::Install(PrefStore store) { Slot() = std::move(store); }

}  // namespace plat
