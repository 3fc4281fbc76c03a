#include "sys/folder_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "sys/atomic_file.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// web/pre.js claims the store for the tab before the game starts; false in a second tab.
// clang-format off
EM_JS(int, ZbHoldsStore, (), { return Module['zbHoldsStore'] === false ? 0 : 1; });
// clang-format on
#endif

namespace plat {

#ifndef __EMSCRIPTEN__
namespace {

int Flock(int fd, int operation) {
    return FolderLock::flockCall ? FolderLock::flockCall(fd, operation) : ::flock(fd, operation);
}

// Whether a process of that id still runs (one of another user counts: it may).
bool Alive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The lock files this process holds: one that names this process and is not among them was
// left by an earlier process that had the same id.
std::set<std::string>& HeldHere() {
    static std::set<std::string> files;
    return files;
}

}  // namespace
#endif

FolderLock::FolderLock(const std::filesystem::path& folder) : tried_(true) {
#ifdef __EMSCRIPTEN__
    // A page's folder lives in memory of its own, copied to the browser's store, which one tab
    // of the page holds at a time.
    (void)folder;
    if (ZbHoldsStore())
        fd_ = 0;
    else
        busy_ = true;
#else
    // A lock on the folder itself: no lock file to leave behind or to be deleted. A folder
    // nobody may list (mode 0333) cannot be opened by most, so a file in it is locked instead,
    // by every game on it alike: root, who could open the folder, takes the same file.
    struct stat info {};
    const bool unreadable = ::stat(folder.c_str(), &info) == 0 && (info.st_mode & 0444) == 0;
    if (!unreadable) fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (unreadable || (fd_ < 0 && errno == EACCES))
        fd_ = ::open((folder / LOCK_FILE).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    if (Flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    busy_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    // Refused for another reason than another holder: the lock file, then nothing.
    if (!busy_) ClaimPidFile(folder);
#endif
}

bool FolderLock::ClaimPidFile(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    return false;
#else
    const std::filesystem::path file = folder / PID_FILE;
    const std::string mine = std::to_string(::getpid()) + "\n";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written =
                ::write(fd, mine.data(), mine.size()) == static_cast<ssize_t>(mine.size()) && ::fsync(fd) == 0;
            if (!written) {
                ::close(fd);
                ::unlink(file.c_str());
                return false;
            }
            fd_ = fd;
            pidFile_ = file;
            HeldHere().insert(file.string());
            return true;
        }
        if (errno != EEXIST) return false;
        std::string text;
        if (!ReadRegularFile(file, text, nullptr, 64)) return false;
        const long pid = std::atol(text.c_str());
        if (pid == ::getpid() ? HeldHere().contains(file.string()) : Alive(pid)) {
            busy_ = true;
            return false;
        }
        // Left by a game that is gone (a crash, a power cut): taken over.
        ::unlink(file.c_str());
    }
    return false;
#endif
}

FolderLock::~FolderLock() {
#ifndef __EMSCRIPTEN__
    if (!pidFile_.empty()) {
        ::unlink(pidFile_.c_str());
        HeldHere().erase(pidFile_.string());
    }
    if (fd_ >= 0) ::close(fd_);
#endif
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      busy_(std::exchange(other.busy_, false)),
      tried_(std::exchange(other.tried_, false)),
      pidFile_(std::exchange(other.pidFile_, {})) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        FolderLock gone(std::move(*this));
        fd_ = std::exchange(other.fd_, -1);
        busy_ = std::exchange(other.busy_, false);
        tried_ = std::exchange(other.tried_, false);
        pidFile_ = std::exchange(other.pidFile_, {});
    }
    return *this;
}

}  // namespace plat
