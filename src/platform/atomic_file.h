#pragma once

#include <filesystem>
#include <string>

namespace plat {

// Replaces a file so that a crash or power cut leaves the old or the new version:
// write a temporary file, flush it to disk, rename it over the old one, flush the folder.
// On failure returns false with a short reason in *error.
bool AtomicWriteFile(const std::filesystem::path& file, const std::string& data, std::string* error);

// Moves a damaged file aside (its name gains ".damaged") and returns the new name.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string* error);

}  // namespace plat
