#pragma once

#include <string>

namespace plat {

// The folder the desktop game reads its assets from, given the folder its binary is in: an
// installed game's ../share/zorbatin, else an assets folder beside the binary, else the source
// tree it was built from. A folder counts only when it holds the word list, so a stray empty
// folder does not hide a good one.
std::string FindAssetRoot(const std::string& binaryDir, const std::string& sourceTree);

}  // namespace plat
