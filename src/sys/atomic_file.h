#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Replaces a file so that a crash or power cut leaves the old or the new version: write a
// temporary file of this save's own (created exclusively beside it, never through a link),
// flush it to disk, rename it over the old one, flush the folder. On failure returns false
// with a short reason in *error and the system's error number in *code. A file that is a
// symbolic link (a dotfile manager's) is saved through it: its target is replaced so.
// `mode` is the new file's permission bits (less the umask): 0600 for a secret of the user's.
bool AtomicWriteFile(const std::filesystem::path& file, const std::string& data, std::string* error,
                     unsigned mode = 0644, int* code = nullptr);

// A seam for tests: called before each step of AtomicWriteFile ("open", "write", "flush",
// "close", "rename", "flush folder") with the file being saved; false makes that step fail
// as an I/O error would. What is on disk when it is called is what a kill there would leave.
using SaveStepHook = std::function<bool(std::string_view step, const std::filesystem::path& file)>;
void SetSaveStepHook(SaveStepHook hook);

// Removes what saves into `file` left behind when their process died mid-save. Only the
// holder of the data folder's lock may call it: another game's save may be under way.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Copies `text` (a stored file as it was) to a new file beside `file`, named
// "<name>.damaged-<UTC time>" with "-02", "-03", ... when that is taken; never overwrites
// anything, and keeps the newest DAMAGED_COPIES copies. Empty (with *error) on failure.
std::filesystem::path CopyAside(const std::filesystem::path& file, const std::string& text, std::string* error);
inline constexpr std::size_t DAMAGED_COPIES = 5;

// Calls fn(number, line) for each line of a stored file that holds something: lines count
// from 1 and end at LF, CRLF or a lone CR; a byte-order mark at the start and trailing blanks are dropped,
// and blank lines and '#' comments are passed over.
void ForEachStoredLine(std::string_view text, const std::function<void(int, std::string_view)>& fn);
// Splits off the first field of a line (fields are separated by runs of spaces or tabs);
// the rest keeps its own blanks after that separator.
std::string_view NextField(std::string_view& rest);

// "odd line 4" or "odd lines 1, 2, ..." naming the first few of them and how many there are.
std::string SkippedLines(const std::vector<int>& numbers);

// What a load found.
enum class StoredFile {
    Missing,   // no file: start empty
    Loaded,    // every good line was read; any odd line is logged and the file was copied aside
    KeepAsIs,  // the file could not be read, or its copy could not be made: never save over it
};

// Reads a stored file and hands its text to `parse`, which returns the numbers of the lines it
// skipped. Problems are logged as "<what> <file> ...".
StoredFile LoadStoredFile(const std::filesystem::path& file, const std::string& what,
                          const std::function<std::vector<int>(const std::string& text)>& parse);

// Reads a regular file whole, trusting no size it was not given by one; false for a missing,
// unreadable or non-regular file, or one larger than `limit`, with the reason in *error.
bool ReadRegularFile(const std::filesystem::path& file, std::string& out, std::string* error,
                     std::size_t limit = std::size_t{64} << 20);

}  // namespace plat
