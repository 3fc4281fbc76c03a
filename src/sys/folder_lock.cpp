#include "sys/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include <cerrno>
#include <utility>

namespace plat {

FolderLock::FolderLock(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    // A page's folder lives in memory of its own: nothing else can share it.
    (void)folder;
    fd_ = 0;
#else
    // A lock on the folder itself: no lock file to leave behind or to be deleted.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not read (mode 0333) cannot be opened; a file in it is
    // locked instead, which every game on such a folder finds the same way.
    if (fd_ < 0 && errno == EACCES)
        fd_ = ::open((folder / LOCK_FILE).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        busy_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
#endif
}

FolderLock::~FolderLock() {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) ::close(fd_);
#endif
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(std::exchange(other.busy_, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        FolderLock gone(std::move(*this));
        fd_ = std::exchange(other.fd_, -1);
        busy_ = std::exchange(other.busy_, false);
    }
    return *this;
}

}  // namespace plat
