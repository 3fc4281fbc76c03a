// The shipped assets, checked for what would break the game: the word list
// must give every difficulty a full board of distinct words, every image the
// scene names must be an RGBA PNG that is not shown larger than it is or
// squashed, and the font and word list must come with their licences.
// Without SDL: PNG headers are read here, chunk by chunk.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_config.h"
#include "app/scene_builder.h"
#include "core/password_generator.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "flow/difficulty_ui.h"
#include "flow/tutorial_manager.h"
#include "rules/difficulty.h"
#include "sys/random.h"
#include "sys/resources.h"

namespace {

const std::filesystem::path kAssets = ASSETS_DIR;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// ---------------------------------------------------------------------------
// Word list

TEST(AssetsWordList, OneLowercaseWordPerLineWithoutDuplicates) {
    const auto text = ReadFile(kAssets / "newdict");
    ASSERT_TRUE(text) << "missing " << (kAssets / "newdict");
    ASSERT_FALSE(text->empty());

    std::vector<std::string> bad;  // "line N: 'text'" for the first few faults
    std::set<std::string> seen;
    std::size_t start = 0;
    int line = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string word = text->substr(start, end - start);
        ++line;
        bool lower = !word.empty();
        for (char c : word) lower = lower && c >= 'a' && c <= 'z';
        if (!lower && bad.size() < 10)
            bad.push_back("line " + std::to_string(line) + ": not one lower-case word a-z: '" + word + "'");
        if (lower && !seen.insert(word).second && bad.size() < 10)
            bad.push_back("line " + std::to_string(line) + ": duplicate '" + word + "'");
        start = end + 1;
    }
    EXPECT_TRUE(bad.empty()) << [&] {
        std::string all;
        for (const std::string& b : bad) all += b + "\n";
        return all;
    }();
}

// The real generator on the shipped list, over many games of each
// difficulty: every board must get as many distinct words of the drawn
// length as it asks for. A length with too few words makes the generator
// lap the list and deal the same word twice (or, with none, an empty board).
// 400 games cover every (length, count) draw of a difficulty many times over.
class AssetsBoardTest : public ::testing::TestWithParam<Difficulty> {
protected:
    void SetUp() override {
        oldRoot_ = plat::Resources::Root();
        plat::Resources::SetRoot(kAssets.string());
        scene_.MakeCurrent();
        plat::Element& page = scene_.Root().AddChild(plat::ElementKind::Panel, "gamePanel");
        auto& ui = page.AddComponent<DifficultyUI>();
        ui.difficultyHeader = &page.AddChild(plat::ElementKind::Text, "difficultyHeader");
        ui.difficultyValue = &page.AddChild(plat::ElementKind::Panel, "difficultyValue");
        ui.difficultyValueText = &ui.difficultyValue->AddChild(plat::ElementKind::Text, "difficultyValueText");
        PasswordGenerator::ResetState();
        plat::Random::Seed(20240601u + static_cast<unsigned>(GetParam()));
    }
    void TearDown() override {
        PasswordGenerator::ResetState();
        plat::Random::Install(nullptr);
        plat::Resources::SetRoot(oldRoot_);
    }

private:
    std::string oldRoot_;
    plat::Scene scene_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
};

TEST_P(AssetsBoardTest, EveryDrawGetsAFullBoardOfDistinctWords) {
    std::set<std::pair<int, int>> draws;  // (length, count) of the boards dealt
    for (int game = 0; game < 400; ++game) {
        PasswordGenerator::CreatePasswords(GetParam());
        ASSERT_EQ(PasswordGenerator::LastError(), "");
        const int length = PasswordGenerator::passwordLength;
        const int count = PasswordGenerator::numPasswords;
        draws.insert({length, count});
        const auto& words = PasswordGenerator::possiblePasswords;
        ASSERT_GT(count, 0);
        ASSERT_EQ(static_cast<int>(words.size()), count);
        const std::set<std::string> distinct(words.begin(), words.end());
        ASSERT_EQ(static_cast<int>(distinct.size()), count)
            << "the list has fewer than " << count << " words of " << length << " letters";
        for (const std::string& w : words) ASSERT_EQ(static_cast<int>(w.size()), length) << w;
        ASSERT_TRUE(distinct.count(PasswordGenerator::passwordWord));
    }
    // Sanity of the sampling: the seed did not deal one board over and over.
    EXPECT_GE(draws.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetsBoardTest,
                         ::testing::Values(Difficulty::Easy, Difficulty::Medium, Difficulty::Hard),
                         [](const ::testing::TestParamInfo<Difficulty>& p) {
                             switch (p.param) {
                                 case Difficulty::Easy:
                                     return std::string("Easy");
                                 case Difficulty::Medium:
                                     return std::string("Medium");
                                 case Difficulty::Hard:
                                     return std::string("Hard");
                             }
                             return std::string("Unknown");
                         });

// ---------------------------------------------------------------------------
// Images

struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
};

std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The IHDR fields of a PNG whose chunks run intact from the signature to
// IEND (so a truncated file fails too), or an error.
std::optional<PngHeader> ReadPng(const std::string& bytes, std::string& error) {
    static const std::string kSignature{"\x89PNG\r\n\x1a\n", 8};
    if (bytes.compare(0, kSignature.size(), kSignature) != 0) {
        error = "no PNG signature";
        return std::nullopt;
    }
    PngHeader header;
    bool sawHeader = false, sawData = false;
    std::size_t at = kSignature.size();
    while (true) {
        if (at + 12 > bytes.size()) {
            error = "truncated: no IEND chunk";
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12) {
            error = "truncated inside chunk " + type;
            return std::nullopt;
        }
        const std::size_t data = at + 8;
        if (!sawHeader) {
            if (type != "IHDR" || length != 13) {
                error = "first chunk is not IHDR";
                return std::nullopt;
            }
            header.width = BigEndian32(bytes, data);
            header.height = BigEndian32(bytes, data + 4);
            header.bitDepth = static_cast<unsigned char>(bytes[data + 8]);
            header.colourType = static_cast<unsigned char>(bytes[data + 9]);
            sawHeader = true;
        }
        if (type == "IDAT") sawData = true;
        at = data + length + 4;  // past the CRC
        if (type == "IEND") break;
    }
    if (!sawData) {
        error = "no IDAT chunk";
        return std::nullopt;
    }
    return header;
}

// An image the scene draws, with the size of the rectangle it is drawn in.
struct SceneImage {
    std::string name;
    int shownWidth, shownHeight;
};

std::vector<SceneImage> ShippedImages() {
    std::vector<SceneImage> images{{"icons/life.png", 46, 46},        {"icons/pause.png", 96, 96},
                                   {"icons/return.png", 100, 100},    {"icons/trophy.png", 110, 110},
                                   {"icons/logo_back.png", 230, 230}, {"icons/logo_fore.png", 230, 230}};
    for (const char* layer : {"back", "fore", "text"})
        for (int i = 0; i < 6; ++i) {
            images.push_back({"tutorial/" + std::string(layer) + std::to_string(i) + ".png", 1200, 600});
            images.push_back({"tutorial/upright-" + std::string(layer) + std::to_string(i) + ".png", 864, 960});
        }
    return images;
}

void CollectImages(const plat::Element& e, std::set<std::string>& names) {
    if (!e.Image().empty()) names.insert(e.Image());
    for (std::size_t i = 0; i < e.ChildCount(); ++i) CollectImages(e.Child(i), names);
}

// The table below must be the scene's own list: a picture added or renamed
// in the scene description is then checked too.
TEST(AssetsImages, TableListsEveryImageTheSceneUses) {
    plat::Scene scene(REFERENCE_WIDTH, REFERENCE_HEIGHT);
    scene.MakeCurrent();
    BuildScene(scene, GameConfig{});
    std::set<std::string> used;
    CollectImages(scene.Root(), used);
    const TutorialManager* tutorial = scene.Find<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    for (const TutorialManager::Slides* drawing : {&tutorial->sideways, &tutorial->upright})
        for (const auto* slides : {&drawing->back, &drawing->fore, &drawing->text})
            used.insert(slides->begin(), slides->end());

    std::set<std::string> table;
    for (const SceneImage& image : ShippedImages()) table.insert(image.name);
    EXPECT_EQ(used, table);
}

void PrintTo(const SceneImage& image, std::ostream* os) { *os << image.name; }

// The About page and the desktop's metadata name the project's one page, and nothing names a
// placeholder.
TEST(AssetsHomePage, TheAboutPageAndTheDesktopMetadataNameTheProjectsPage) {
    plat::Scene scene(REFERENCE_WIDTH, REFERENCE_HEIGHT);
    scene.MakeCurrent();
    BuildScene(scene, GameConfig{});
    const plat::Element* about = scene.FindByName("aboutURL");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Text(), HOME_PAGE);
    const std::optional<std::string> metainfo =
        ReadFile(kAssets.parent_path() / "desktop" / "com.zorbatin.game.metainfo.xml");
    ASSERT_TRUE(metainfo);
    EXPECT_NE(metainfo->find(std::string("<url type=\"homepage\">") + HOME_PAGE + "</url>"), std::string::npos);
    EXPECT_EQ(metainfo->find(".example."), std::string::npos);
    EXPECT_EQ(std::string(HOME_PAGE).find(".example."), std::string::npos);
}

class AssetsImageTest : public ::testing::TestWithParam<SceneImage> {};

TEST_P(AssetsImageTest, IsAnRgbaPngNotUpscaledOrSquashed) {
    const SceneImage& image = GetParam();
    const auto bytes = ReadFile(kAssets / image.name);
    ASSERT_TRUE(bytes) << "missing " << (kAssets / image.name);
    std::string error;
    const auto png = ReadPng(*bytes, error);
    ASSERT_TRUE(png) << image.name << ": " << error;
    // The game tints images through their alpha: 8-bit RGBA (colour type 6).
    EXPECT_EQ(png->colourType, 6) << image.name << " has no alpha channel";
    EXPECT_EQ(png->bitDepth, 8) << image.name;
    EXPECT_GE(png->width, static_cast<std::uint32_t>(image.shownWidth)) << image.name << " would be blown up";
    EXPECT_EQ(static_cast<std::uint64_t>(png->width) * static_cast<std::uint64_t>(image.shownHeight),
              static_cast<std::uint64_t>(png->height) * static_cast<std::uint64_t>(image.shownWidth))
        << image.name << " is " << png->width << "x" << png->height << ", shown at " << image.shownWidth << "x"
        << image.shownHeight;
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetsImageTest, ::testing::ValuesIn(ShippedImages()),
                         [](const ::testing::TestParamInfo<SceneImage>& p) {
                             std::string name = p.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// ---------------------------------------------------------------------------
// Font and licences

struct Licensed {
    std::string file;     // the asset
    std::string magic;    // its first bytes, when they identify the format
    std::string licence;  // the file that carries its licence
    std::string phrase;   // text the licence must contain
};

void PrintTo(const Licensed& l, std::ostream* os) { *os << l.file; }

class AssetsLicenceTest : public ::testing::TestWithParam<Licensed> {};

TEST_P(AssetsLicenceTest, AssetShipsWithItsLicence) {
    const Licensed& l = GetParam();
    const auto asset = ReadFile(kAssets / l.file);
    ASSERT_TRUE(asset) << "missing " << (kAssets / l.file);
    EXPECT_EQ(asset->substr(0, l.magic.size()), l.magic) << l.file << " is not in the expected format";
    const auto licence = ReadFile(kAssets / l.licence);
    ASSERT_TRUE(licence) << "missing " << (kAssets / l.licence);
    EXPECT_NE(licence->find(l.phrase), std::string::npos) << l.licence << " lacks '" << l.phrase << "'";
    EXPECT_NE(licence->find("Permission"), std::string::npos) << l.licence << " has no permission notice";
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetsLicenceTest,
                         ::testing::Values(
                             // The SDL backend's font: a TrueType file (sfnt version 1.0).
                             Licensed{"fonts/DejaVuSansMono.ttf", std::string("\x00\x01\x00\x00", 4),
                                      "fonts/DejaVuSansMono.LICENSE", "Bitstream Vera"},
                             Licensed{"newdict", "", "newdict.LICENSE", "SCOWL"}),
                         [](const ::testing::TestParamInfo<Licensed>& p) {
                             return p.index == 0 ? "Font" : "WordList";
                         });

}  // namespace
