// Where the desktop game looks for its assets, over real folders laid out as an installed
// game, a relocatable folder and a build tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sys/asset_root.h"

namespace {

namespace fs = std::filesystem;

// One case: what to create under the scratch root, and which folder the search must then return.
struct Layout {
    const char* name;
    std::vector<const char*> wordLists;  // files named newdict, relative to the scratch root
    std::vector<const char*> folders;    // other folders that exist
    const char* expected;                // relative to the scratch root; "" = the source tree
};

// Each case gets its own folder tree, removed afterwards, so no word list left by one case can be
// found by another.
class AssetRoot : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random numbers keep test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("zb-assets-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_ / "prefix/bin");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_P(AssetRoot, PicksTheFirstFolderHoldingTheWordList) {
    const Layout& layout = GetParam();
    for (const char* file : layout.wordLists) {
        // A file stream does not create missing folders, so the parent has to exist first.
        fs::create_directories((root_ / file).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the search runs.
        std::ofstream(root_ / file) << "word\n";
    }
    for (const char* folder : layout.folders) fs::create_directories(root_ / folder);
    // Nothing here creates this path, so the cases that expect it show that the fallback comes
    // back just as it was given.
    const std::string source = "/nowhere/source/assets";
    const std::string found = plat::FindAssetRoot((root_ / "prefix/bin/").string(), source);
    // The results are compared as text, so the expected path is normalised to settle its
    // separators.
    const std::string expected = *layout.expected ? (root_ / layout.expected).lexically_normal().string() : source;
    EXPECT_EQ(found, expected);
}

// The first field becomes the test's name, so it must be unique and made of letters, digits or
// underscores. Together the cases fix the order: the share folder comes before the assets folder
// beside the binary, and either counts only if newdict in it is a file.
INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRoot,
    ::testing::Values(Layout{"Installed", {"prefix/share/zorbatin/newdict"}, {}, "prefix/share/zorbatin"},
                      Layout{"Beside", {"prefix/bin/assets/newdict"}, {}, "prefix/bin/assets"},
                      Layout{"InstalledWinsOverBeside",
                             {"prefix/share/zorbatin/newdict", "prefix/bin/assets/newdict"},
                             {},
                             "prefix/share/zorbatin"},
                      Layout{"EmptyInstalledFolderIsSkipped",
                             {"prefix/bin/assets/newdict"},
                             {"prefix/share/zorbatin"},
                             "prefix/bin/assets"},
                      Layout{"WordListThatIsAFolderIsSkipped", {}, {"prefix/share/zorbatin/newdict"}, ""},
                      Layout{"NothingFallsBackToTheSourceTree", {}, {}, ""}),
    [](const ::testing::TestParamInfo<Layout>& p) { return std::string(p.param.name); });

// Needs no scratch tree, so it is a plain TEST under a suite name of its own.
TEST(AssetRootUnknownBinary, FallsBackToTheSourceTree) {
    EXPECT_EQ(plat::FindAssetRoot("", "/src/assets"), "/src/assets");
}

}  // namespace
