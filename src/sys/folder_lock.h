#pragma once

#include <filesystem>

namespace plat {

// An exclusive claim on a data folder for as long as the object lives, so a second game on
// the same folder knows it is not alone. Released by the system when the process ends, so a
// crash never leaves the folder claimed.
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

    // Locked in place of a folder that cannot be opened for reading.
    static constexpr const char* LOCK_FILE = ".lock";

    bool Held() const { return fd_ >= 0; }
    // Another process holds it (as opposed to a folder that could not be opened at all).
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace plat
