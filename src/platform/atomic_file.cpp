/*
 * Replaces files whole by writing a temporary neighbour and renaming it over the target, and loads
 * them by handing their text to a parser. A file that cannot be read or parsed is renamed out of
 * the way, so the next write does not overwrite it.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.h"

namespace plat {
namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // One write may take only part: if 4 of 10 bytes go, the next call asks for the other 6.
        // An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is a change to the folder, which needs its own flush to last through a power cut.
// Failure here is not reported.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool AtomicWriteFile(const std::filesystem::path& file, const std::string& data, std::string* error) {
    auto temp = file;
    temp += ".tmp";
    const char* step = nullptr;
    int err = 0;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        step = "open";
        err = errno;
    } else {
        // The flush must come before the rename, or a crash could leave the new name on incomplete
        // data. The error number is saved at once, before close can change it.
        if (!WriteAll(fd, data)) step = "write", err = errno;
        else if (::fsync(fd) != 0) step = "flush", err = errno;
        // Closing happens after a failure too, but its own error counts only if no earlier step
        // failed.
        if (::close(fd) != 0 && !step) step = "close", err = errno;
        if (!step && std::rename(temp.c_str(), file.c_str()) != 0) step = "rename", err = errno;
    }
    if (step) {
        if (error) *error = std::string(step) + ": " + std::strerror(err);
        ::unlink(temp.c_str());
        // The target still holds its old content, because the rename is the only step that touches
        // it.
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

std::filesystem::path SetAside(const std::filesystem::path& file, std::string* error) {
    auto aside = file;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec && error) *error = ec.message();
    // The path is returned even if the move failed; only the error text tells the two apart.
    return aside;
}

bool LoadStoredFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<bool(const std::string& text)>& parse) {
    std::error_code ec;
    // A file that does not exist counts as loaded, and parse is not called.
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (in && parse(text.str())) return true;
    std::string error;
    const auto aside = SetAside(file, &error);
    Log::Write(what + " " + file.string() + " was damaged; moved to " + aside.string() +
               (error.empty() ? std::string() : " (move failed: " + error + ")") + "; starting empty");
    return false;
}

}  // namespace plat
