// Pictures are judged by their header before they are decoded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "backend/sdl/image_cache.h"
#include "backend/sdl/sdl_handles.h"
#include "support/session.h"
#include "sys/log.h"
#include "sys/resources.h"

namespace {

// A PNG's first 33 bytes with the size its header claims, and a little garbage after: what a
// damaged or hostile file looks like up to where the decoder would start allocating.
std::string PngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFFu);
    png += std::string("\x08\x06\0\0\0", 5) + std::string(160, '\x5a');
    return png;
}

bool Logged(const std::string& part) {
    const auto& lines = plat::Log::Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// An empty resource folder (the test points it at the shipped assets when files "arrive") and
// a small software renderer to load pictures for; the folder before is put back after.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Resources::SetRoot(root.Path().string());
        ASSERT_TRUE(surface);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override { plat::Resources::SetRoot(previousRoot); }

    const TempDir root{"zb-images-"};
    const std::string previousRoot = plat::Resources::Root();
    plat::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    plat::sdl::RendererPtr renderer{surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr};
};

TEST_F(ImageCache, RefusesPicturesBeyondWhatTheGameCanUseBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    } const cases[] = {
        {"huge.png", PngClaiming(30000, 30000), "30000x30000 is beyond 4096 pixels a side"},
        {"wide.png", PngClaiming(4097, 1), "4097x1 is beyond"},
        {"empty.png", PngClaiming(0, 10), "0x10 is beyond"},
        {"not.png", "GIF89a and the rest of a picture", "not a PNG"},
        // In bounds, so it reaches the decoder, which finds the data damaged.
        {"small.png", PngClaiming(16, 16), "Damaged image 'small.png'"},
    };
    plat::sdl::ImageCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(root.Path() / c.name, std::ios::binary) << c.bytes;
        plat::Log::Clear();
        EXPECT_EQ(cache.Get(renderer.get(), c.name), nullptr);
        EXPECT_TRUE(Logged(c.logged));
        // Refused once: the next frame neither tries again nor logs again.
        plat::Log::Clear();
        EXPECT_EQ(cache.Get(renderer.get(), c.name), nullptr);
        EXPECT_TRUE(plat::Log::Lines().empty());
    }
    // A shipped picture still loads.
    plat::Resources::SetRoot(ASSETS_DIR);
    EXPECT_NE(cache.Get(renderer.get(), "tutorial/text0.png"), nullptr);
    EXPECT_EQ(cache.Loads(), 1u);
}

// The web page's late pictures: those that were missing are listed, and each is loaded on its
// own once its file is there, while the ones not retried yet stay missing without a new try.
TEST_F(ImageCache, RetriesOneMissingPictureAtATime) {
    plat::sdl::ImageCache cache;
    for (const char* name : {"icons/pause.png", "icons/life.png", "icons/trophy.png"})
        EXPECT_EQ(cache.Get(renderer.get(), name), nullptr);
    EXPECT_EQ(cache.Failures(), (std::vector<std::string>{"icons/life.png", "icons/pause.png", "icons/trophy.png"}));
    plat::Resources::SetRoot(ASSETS_DIR);  // the files have arrived
    EXPECT_NE(cache.Retry(renderer.get(), "icons/pause.png"), nullptr);
    EXPECT_EQ(cache.Failures(), (std::vector<std::string>{"icons/life.png", "icons/trophy.png"}));
    EXPECT_EQ(cache.Get(renderer.get(), "icons/life.png"), nullptr);
    EXPECT_EQ(cache.Loads(), 1u);
    // A retry of a picture still missing fails again, and stays listed.
    plat::Resources::SetRoot(root.Path().string());
    EXPECT_EQ(cache.Retry(renderer.get(), "icons/trophy.png"), nullptr);
    EXPECT_EQ(cache.Failures(), (std::vector<std::string>{"icons/life.png", "icons/trophy.png"}));
}

// A page fetches its tutorial slides after the first frame: missing until then, they are not
// reported, but one still missing when pictures are looked for again is.
TEST_F(ImageCache, APictureOnItsWayIsReportedOnlyIfStillMissingWhenLookedForAgain) {
    for (const bool oneByOne : {true, false}) {
        SCOPED_TRACE(oneByOne ? "retried one by one" : "all looked for again");
        plat::sdl::ImageCache cache;
        cache.AwaitLateFiles();
        plat::Log::Clear();
        EXPECT_FALSE(cache.Check("tutorial/back0.png"));
        EXPECT_EQ(cache.Get(renderer.get(), "tutorial/gone.png"), nullptr);
        EXPECT_FALSE(Logged("Missing image"));
        EXPECT_EQ(cache.Failures(), (std::vector<std::string>{"tutorial/back0.png", "tutorial/gone.png"}));
        plat::Resources::SetRoot(ASSETS_DIR);  // the slides have arrived, one of them still missing
        if (oneByOne) {
            EXPECT_NE(cache.Retry(renderer.get(), "tutorial/back0.png"), nullptr);
            EXPECT_EQ(cache.Retry(renderer.get(), "tutorial/gone.png"), nullptr);
        } else {
            cache.ForgetFailures();
            EXPECT_TRUE(cache.Check("tutorial/back0.png"));
            EXPECT_FALSE(cache.Check("tutorial/gone.png"));
        }
        EXPECT_FALSE(Logged("'tutorial/back0.png'"));
        EXPECT_TRUE(Logged("Missing image 'tutorial/gone.png'"));
        plat::Resources::SetRoot(root.Path().string());
    }
}

}  // namespace
