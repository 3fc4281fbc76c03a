#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// The persistent key-value store. In memory until opened on a file; every Save
// replaces the file atomically, so a crash leaves the old or the new file.
//
// File format (plain text, UTF-8, one entry per line, '#' starts a comment line):
//   int <KEY> <decimal integer>
//   str <KEY> <text with \\ \n \r \0 escaped, and \s \t for blanks at its ends>
// Keys are non-empty and contain no white space. Fields are separated by runs of spaces or
// tabs; CRLF line ends, trailing blanks and a byte-order mark are accepted.
class PrefStore {
public:
    // An in-memory store: saves succeed and write nothing.
    PrefStore() = default;
    // The type each known key is stored with (true: int, false: str).
    using KeyTypes = std::map<std::string, bool>;
    // Loads the file if it exists, keeping every good line. Odd lines (a known key stored with
    // the other type among them) are skipped and logged, and the file as it was is copied aside
    // first. A file that cannot be read (or copied) is left as it is: the store runs on defaults
    // (or what it read) and never saves over it.
    explicit PrefStore(std::filesystem::path file, KeyTypes known = {});

    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    int GetInt(const std::string& key, int fallback) const;
    void SetString(const std::string& key, std::string value);
    std::string GetString(const std::string& key, const std::string& fallback) const;
    // False (and a log line) when the file could not be written; nothing crashes. False
    // without writing while the store keeps its file as it is.
    bool Save();
    // Saves only when the entries differ from what the file held when last read or written.
    bool SaveIfChanged();
    // From now on saves keep nothing (another game holds the data folder, or there is none),
    // for the reason given, which the game shows.
    void KeepFileAsIs(std::string why = "");
    bool KeepsFileAsIs() const { return keepFileAsIs_; }
    // Why this session's progress is not kept; empty while saves reach the file (or the store
    // is in memory by choice).
    const std::string& WhyNotSaved() const { return whyNotSaved_; }
    // The file is behind what the store holds: a save failed (or was refused, for a store that
    // keeps its file as it is) and none has succeeded since.
    bool Behind() const { return behind_; }
    // Why the last save failed ("the disk is full", ...), while the file is behind; empty for
    // a store that keeps its file as it is, whose reason is WhyNotSaved.
    const std::string& SaveProblem() const { return saveProblem_; }
    // Saves again while a failed save left the file behind; true once the file holds it all.
    bool Retry();

    // Writes while a batch is open are saved once, atomically, when the outermost batch ends,
    // so what belongs together lands in one save or not at all.
    class Batch {
    public:
        explicit Batch(PrefStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefStore& store_;
    };
    // Runs `fn` once the open batch has been saved (whether or not the save succeeded), or at
    // once when no batch is open: what reports a saved state follows the save.
    void AfterSave(std::function<void()> fn);

    const std::filesystem::path& File() const { return file_; }
    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value>& Entries() const { return values_; }

    // Parses the text of a store file into its good entries; returns the numbers (from 1) of
    // the odd lines it skipped.
    static std::vector<int> Parse(const std::string& text, std::map<std::string, Value>& out,
                                  const KeyTypes& known = {});
    static std::string Serialise(const std::map<std::string, Value>& values);
    static bool ValidKey(const std::string& key);

    // Called after every successful save (the web build flushes its file system).
    void SetAfterSave(void (*hook)()) { afterSave_ = hook; }

    // The store the game uses.
    static PrefStore& Current();
    static void Install(PrefStore store);

private:
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::optional<std::string> stored_;  // the file's text as last read or written
    void (*afterSave_)() = nullptr;
    bool keepFileAsIs_ = false;
    std::string whyNotSaved_;
    bool behind_ = false;
    std::string saveProblem_;
    int batchDepth_ = 0;
    bool batchPending_ = false;
    std::vector<std::function<void()>> afterBatch_;
    void EndBatch();
};

}  // namespace plat
