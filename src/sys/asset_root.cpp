/*
 * Takes the first candidate folder that holds a regular file named newdict, and falls back to the
 * source tree.
 */
#include "sys/asset_root.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace plat {

std::string FindAssetRoot(const std::string& binaryDir, const std::string& sourceTree) {
    if (binaryDir.empty()) return sourceTree;
    const std::filesystem::path bin(binaryDir);
    const std::array candidates{bin / ".." / "share" / "zorbatin", bin / "assets"};
    for (const auto& dir : candidates) {
        // With an error code, a path that cannot be checked counts as no match instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "newdict", ec)) return dir.lexically_normal().string();
    }
    return sourceTree;
}

}  // namespace plat
