#pragma once

#include <filesystem>

namespace plat {

// An exclusive claim on a data folder for as long as the object lives, so a second game on
// the same folder knows it is not alone. Released by the system when the process ends, so a
// crash never leaves the folder claimed.
//
// The claim is a flock on the folder itself, or on LOCK_FILE in a folder nobody may list
// (mode 0333), whoever asks, root included. Where flock is refused (ENOLCK on a network folder,
// among others) the claim is PID_FILE, created exclusively and holding the holder's process
// id: one left by a process that is gone is taken over.
class FolderLock {
public:
    FolderLock() = default;
    // Tries once, without waiting.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static constexpr const char* LOCK_FILE = ".lock";
    static constexpr const char* PID_FILE = ".lock.pid";

    bool Held() const { return fd_ >= 0; }
    // Another process holds it (as opposed to a folder that could not be claimed at all).
    bool Busy() const { return busy_; }
    // Tried and neither held nor busy: no way of claiming the folder worked.
    bool Failed() const { return tried_ && !Held() && !busy_; }

    // A seam for tests: the flock call (a network folder refuses it).
    static inline int (*flockCall)(int fd, int operation) = nullptr;

private:
    bool ClaimPidFile(const std::filesystem::path& folder);

    int fd_ = -1;
    bool busy_ = false;
    bool tried_ = false;
    std::filesystem::path pidFile_;  // removed when released, if it is the claim
};

}  // namespace plat
