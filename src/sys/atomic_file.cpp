#include "sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "sys/log.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates a new file that did not exist under any of the names `name(i)` gives, never
// following a link; returns its descriptor and name, or -1 with errno set.
template <class Name>
int CreateExclusive(const Name& name, int tries, fs::path& created, mode_t mode = 0644) {
    for (int i = 0; i < tries; ++i) {
        created = name(i);
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string Reason(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

// Writes, flushes and closes; the step that failed, or null.
const char* WriteAndClose(int fd, const std::string& data, int& err) {
    const char* step = nullptr;
    if (!WriteAll(fd, data))
        step = "write", err = errno;
    else if (::fsync(fd) != 0)
        step = "flush", err = errno;
    if (::close(fd) != 0 && !step) step = "close", err = errno;
    return step;
}

std::string TempPrefix(const fs::path& file) { return file.filename().string() + ".tmp"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string SkippedLines(const std::vector<int>& numbers) {
    // A file of millions of bad lines would otherwise make one log line of megabytes.
    constexpr std::size_t SHOWN = 10;
    std::string text = numbers.size() > 1 ? "odd lines " : "odd line ";
    for (std::size_t i = 0; i < numbers.size() && i < SHOWN; ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > SHOWN)
        text +=
            " and " + std::to_string(numbers.size() - SHOWN) + " more (" + std::to_string(numbers.size()) + " in all)";
    return text;
}

namespace {
SaveStepHook& StepHook() {
    static SaveStepHook hook;
    return hook;
}
// False when the test's seam makes this step fail, as an I/O error would.
bool StepAllowed(const char* step, const fs::path& file) {
    if (StepHook() && !StepHook()(step, file)) {
        errno = EIO;
        return false;
    }
    return true;
}
}  // namespace

void SetSaveStepHook(SaveStepHook hook) { StepHook() = std::move(hook); }

namespace {

// Where a save of `file` lands: a symbolic link's target (followed to the end of a chain), so
// the link stays a link.
fs::path SaveTarget(const fs::path& file) {
    fs::path target = file;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

fs::path FolderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// A folder that may be written but not listed (mode 0333) hides what a killed save left, so
// saves there use one name that the next holder of the folder's lock removes by name. Only
// that holder saves, so the name is never another process's.
fs::path HeldTemporary(const fs::path& file) { return file.string() + ".tmp-held"; }
bool Unlisted(const fs::path& folder) { return ::access(folder.c_str(), R_OK) != 0 && errno == EACCES; }

}  // namespace

bool AtomicWriteFile(const fs::path& linked, const std::string& data, std::string* error, unsigned mode, int* code) {
    const fs::path file = SaveTarget(linked);
    // The process id and a count make the name this save's own; O_EXCL makes sure of it.
    static std::atomic<unsigned> counter{0};
    const std::string base = file.string() + ".tmp-" + std::to_string(::getpid()) + "-";
    const bool unlisted = Unlisted(FolderOf(file));
    fs::path temp;
    const int fd = StepAllowed("open", file) ? CreateExclusive(
                                                   [&](int i) {
                                                       if (unlisted && i == 0) return HeldTemporary(file);
                                                       return fs::path(base + std::to_string(counter++));
                                                   },
                                                   100, temp, static_cast<mode_t>(mode))
                                             : -1;
    const char* step = nullptr;
    int err = 0;
    if (fd < 0) {
        step = "open";
        err = errno;
    } else {
        if (!StepAllowed("write", file))
            step = "write", err = errno;
        else if (!WriteAll(fd, data))
            step = "write", err = errno;
        else if (!StepAllowed("flush", file) || ::fsync(fd) != 0)
            step = "flush", err = errno;
        if ((::close(fd) != 0 || !StepAllowed("close", file)) && !step) step = "close", err = errno;
        if (!step && (!StepAllowed("rename", file) || std::rename(temp.c_str(), file.c_str()) != 0))
            step = "rename", err = errno;
        if (step) ::unlink(temp.c_str());
    }
    if (step) {
        if (error) *error = Reason(step, err);
        if (code) *code = err;
        return false;
    }
    // The new file is in place; a failure to flush the folder is not a failed save.
    if (StepAllowed("flush folder", file)) SyncFolder(file.parent_path());
    return true;
}

void RemoveStaleTemporaries(const fs::path& linked) {
    const fs::path file = SaveTarget(linked);
    std::error_code ec;
    const fs::path folder = FolderOf(file);
    const std::string prefix = TempPrefix(file);
    std::vector<fs::path> stale{HeldTemporary(file)};
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix) && !it->is_directory(ec)) stale.push_back(it->path());
    for (const fs::path& p : stale) fs::remove(p, ec);
}

fs::path CopyAside(const fs::path& file, const std::string& text, std::string* error) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string prefix = file.filename().string() + ".damaged-";
    const std::string base = file.string() + ".damaged-" + stamp;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    // Slot k of this second is "<base>" for 0, "<base>-NN" (NN = k + 1) after; a new copy takes
    // a slot past every one in use, so the names keep sorting in the order the copies were made
    // even after older ones were pruned.
    constexpr int SLOTS = 99;
    const std::string baseName = fs::path(base).filename().string();
    int next = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == baseName)
            next = std::max(next, 1);
        else if (name.starts_with(baseName + "-"))
            next = std::max(next, std::atoi(name.c_str() + baseName.size() + 1));
    }
    fs::path copy;
    const int fd = next >= SLOTS ? (errno = EEXIST, -1)
                                 : CreateExclusive(
                                       [&](int i) {
                                           const int slot = next + i;
                                           char suffix[16];
                                           std::snprintf(suffix, sizeof suffix, "-%02d", slot + 1);
                                           return fs::path(slot == 0 ? base : base + suffix);
                                       },
                                       SLOTS - next, copy);
    int err = errno;
    const char* step = fd < 0 ? "create" : WriteAndClose(fd, text, err);
    if (step) {
        if (fd >= 0) ::unlink(copy.c_str());
        if (error) *error = Reason(step, err);
        return {};
    }
    SyncFolder(file.parent_path());

    // Keep the newest few.
    std::vector<fs::path> copies;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix) && it->is_regular_file(ec)) copies.push_back(it->path());
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + DAMAGED_COPIES < copies.size(); ++i) fs::remove(copies[i], ec);
    return copy;
}

void ForEachStoredLine(std::string_view text, const std::function<void(int, std::string_view)>& fn) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.starts_with(BOM)) text.remove_prefix(BOM.size());
    int number = 0;
    while (!text.empty()) {
        // LF, CRLF or a lone CR (an old Mac editor's) ends a line: a raw CR is never inside an
        // entry, which writes it as "\r".
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        const bool crlf = end != std::string_view::npos && text.substr(end, 2) == "\r\n";
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + (crlf ? 2 : 1));
        ++number;
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        std::size_t first = 0;
        while (first < line.size() && IsBlank(line[first])) ++first;
        line.remove_prefix(first);
        if (line.empty() || line.front() == '#') continue;
        fn(number, line);
    }
}

std::string_view NextField(std::string_view& rest) {
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view field = rest.substr(0, end);
    // One run of blanks separates fields.
    while (end < rest.size() && IsBlank(rest[end])) ++end;
    rest.remove_prefix(end);
    return field;
}

bool ReadRegularFile(const fs::path& file, std::string& out, std::string* error, std::size_t limit) {
    out.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    // The size is a hint only: the file may change while it is read.
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return fail("larger than " + std::to_string(limit >> 20) + " MiB");
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

StoredFile LoadStoredFile(const fs::path& file, const std::string& what,
                          const std::function<std::vector<int>(const std::string& text)>& parse) {
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return StoredFile::Missing;
    std::string text, error;
    if (!ReadRegularFile(file, text, &error)) {
        Log::Warn(what + " " + file.string() + " could not be read (" + error +
                  "); this session runs on defaults and leaves the file as it is");
        return StoredFile::KeepAsIs;
    }
    const std::vector<int> skipped = parse(text);
    if (skipped.empty()) return StoredFile::Loaded;
    const fs::path copy = CopyAside(file, text, &error);
    Log::Warn(what + " " + file.string() + ": skipped " + SkippedLines(skipped) + "; kept every other entry");
    if (copy.empty()) {
        Log::Warn(what + " " + file.string() + " could not be copied aside (" + error +
                  "); it is left as it is and this session saves nothing to it");
        return StoredFile::KeepAsIs;
    }
    Log::Warn(what + " " + file.string() + " as it was is kept in " + copy.string());
    return StoredFile::Loaded;
}

}  // namespace plat
