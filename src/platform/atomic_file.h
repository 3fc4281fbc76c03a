#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace plat {

// Replaces a file so that a crash or power cut leaves the old or the new version:
// write a temporary file, flush it to disk, rename it over the old one, flush the folder.
// On failure returns false with a short reason in *error.
bool AtomicWriteFile(const std::filesystem::path& file, const std::string& data, std::string* error);

// Moves a damaged file aside (its name gains ".damaged") and returns the new name.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string* error);

// Reads a stored file and hands its text to `parse`. A file that cannot be read or parsed is
// set aside and logged as "<what> <file> was damaged ...", so a start never fails on it.
// False only when the file was set aside; a missing file is not an error.
bool LoadStoredFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<bool(const std::string& text)>& parse);

}  // namespace plat
