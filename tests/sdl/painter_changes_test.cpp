// A painter that keeps its drawing between frames repaints only what the scene lists as
// changed: after every kind of edit its pixels must equal a fresh painter's full repaint.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/baked_images.h"
#include "backend/sdl/scene_painter.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "sys/resources.h"

namespace {

constexpr int W = 320;
constexpr int H = 180;

// A shown label under `parent`.
plat::Element& AddLabel(plat::Element& parent, const std::string& name, plat::Rect rect, const std::string& text,
                        float size, plat::Colour colour) {
    plat::Element& label = parent.AddChild(plat::ElementKind::Text, name);
    label.SetRect(rect);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColour(colour);
    return label;
}

class PainterChanges : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        TTF_Quit();
    }
    void SetUp() override {
        plat::Resources::SetRoot(ASSETS_DIR);
        kept = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        keptRenderer = SDL_CreateSoftwareRenderer(kept);
        painter.SetPartial(true);
    }
    void TearDown() override {
        painter.DropTextures();
        SDL_DestroyRenderer(keptRenderer);
        SDL_FreeSurface(kept);
    }
    // The first differing pixel between the kept surface, painted on, and a full repaint.
    std::string Mismatch(plat::Scene& scene) {
        painter.Paint(keptRenderer, scene, W, H);
        SDL_RenderFlush(keptRenderer);
        SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(fresh);
        {
            plat::sdl::ScenePainter full("fonts/DejaVuSansMono.ttf");
            full.Paint(renderer, scene, W, H);
            SDL_RenderFlush(renderer);
            full.DropTextures();
        }
        std::string where;
        for (int y = 0; y < H && where.empty(); ++y)
            for (int x = 0; x < W && where.empty(); ++x) {
                const auto a = static_cast<const Uint32*>(kept->pixels)[y * kept->pitch / 4 + x];
                const auto b = static_cast<const Uint32*>(fresh->pixels)[y * fresh->pitch / 4 + x];
                if (((a ^ b) & 0xFFFFFFu) != 0) where = std::to_string(x) + "," + std::to_string(y);
            }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(fresh);
        return where;
    }

    SDL_Surface* kept = nullptr;
    SDL_Renderer* keptRenderer = nullptr;
    plat::sdl::ScenePainter painter{"fonts/DejaVuSansMono.ttf"};
};

}  // namespace

TEST_F(PainterChanges, EveryKindOfEditRepaintsAsAFullPaintWould) {
    plat::Scene scene(320, 180);
    scene.SetCameraColour(plat::Colour::FromBytes(0, 20, 0));
    plat::Element& panel = scene.Root().AddChild(plat::ElementKind::Panel, "panel");
    panel.SetRect({20, 20, 200, 100});
    plat::Element& block = panel.AddChild(plat::ElementKind::Image, "block");
    block.SetRect({0, 0, 60, 40});
    block.SetColour(plat::Colour::FromBytes(200, 0, 0));
    plat::Element& label =
        AddLabel(panel, "label", {0, 50, 200, 40}, "ZORBATIN", 24, plat::Colour::FromBytes(0, 255, 0));
    plat::Element& picture = scene.Root().AddChild(plat::ElementKind::Image, "picture");
    picture.SetRect({240, 20, 48, 48});
    picture.SetImage("icons/life.png");
    picture.SetColour(plat::Colour::FromBytes(255, 255, 255));
    plat::Element& hidden = scene.Root().AddChild(plat::ElementKind::Text, "hidden");
    hidden.SetRect({0, 140, 320, 40});
    hidden.SetText("HIDDEN");
    hidden.SetColour(plat::Colour::FromBytes(255, 255, 0));
    hidden.SetActive(false);
    ASSERT_EQ(Mismatch(scene), "");

    struct Edit {
        const char* what;
        std::function<void()> apply;
        bool partial;  // the painter only looks again at the listed elements
    };
    const std::vector<Edit> edits = {
        {"text", [&] { label.SetText("LOCKED"); }, true},
        {"colour", [&] { block.SetColour(plat::Colour::FromBytes(0, 0, 255)); }, true},
        {"transparent", [&] { block.SetColour(plat::Colour::FromBytes(0, 0, 255, 0)); }, true},
        {"opaque again", [&] { block.SetColour(plat::Colour::FromBytes(90, 90, 90)); }, true},
        {"a leaf moved",
         [&] {
             block.SetRect({100, 0, 30, 30});
         },
         true},
        {"font size", [&] { label.SetFontSize(32); }, true},
        {"alignment", [&] { label.SetAlign(plat::TextAlign::Right); }, true},
        {"wrapped", [&] { label.SetWrap(true); }, true},
        {"empty text", [&] { label.SetText(""); }, true},
        {"text again", [&] { label.SetText("A B C D E F G H I J K L"); }, true},
        {"picture dropped", [&] { picture.SetImage(""); }, true},
        {"picture again", [&] { picture.SetImage("icons/pause.png"); }, true},
        {"a hidden element edited", [&] { hidden.SetText("STILL HIDDEN"); }, false},
        {"shown", [&] { hidden.SetActive(true); }, false},
        {"a parent moved",
         [&] {
             panel.SetRect({60, 40, 200, 100});
         },
         false},
        {"a parent hidden", [&] { panel.SetActive(false); }, false},
        {"a parent shown", [&] { panel.SetActive(true); }, false},
        {"reordered", [&] { block.BringToFront(); }, false},
        {"added", [&] { panel.AddChild(plat::ElementKind::Image, "new").SetColour(plat::Colour::FromBytes(9, 9, 99)); },
         false},
        {"removed", [&] { scene.Destroy(label); }, false},
        {"camera", [&] { scene.SetCameraColour(plat::Colour::FromBytes(30, 0, 0)); }, false},
        {"after the camera", [&] { picture.SetColour(plat::Colour::FromBytes(255, 0, 255)); }, true},
    };
    for (const Edit& edit : edits) {
        const auto partialBefore = painter.PartialPaints();
        edit.apply();
        EXPECT_EQ(Mismatch(scene), "") << edit.what;
        if (edit.partial) {
            EXPECT_EQ(painter.PartialPaints(), partialBefore + 1) << edit.what;
        }
    }
    // Nothing changed: nothing to repaint.
    const auto paints = painter.PartialPaints() + painter.FullPaints();
    EXPECT_TRUE(painter.Paint(keptRenderer, scene, W, H).empty());
    EXPECT_EQ(painter.PartialPaints() + painter.FullPaints(), paints);
}

// Two painters on one scene (a window and a screenshot) each see every change, however far
// apart they paint, and one left far behind looks at everything rather than miss an edit.
TEST_F(PainterChanges, ReadersAtDifferentPlacesEachSeeEveryChange) {
    plat::Scene scene(320, 180);
    std::vector<plat::Element*> cells;
    for (int i = 0; i < 10; ++i) {
        plat::Element& cell = scene.Root().AddChild(plat::ElementKind::Image, "cell" + std::to_string(i));
        cell.SetRect({static_cast<float>(i * 30), 0, 28, 28});
        cell.SetColour(plat::Colour::FromBytes(50, 50, 50));
        cells.push_back(&cell);
    }
    plat::ChangeCursor early;
    plat::ChangeCursor late;
    std::vector<std::uint64_t> seen;
    EXPECT_FALSE(scene.TakeChanges(early, seen));  // a new reader starts with everything
    EXPECT_FALSE(scene.TakeChanges(late, seen));
    cells[1]->SetColour(plat::Colour::FromBytes(1, 1, 1));
    ASSERT_TRUE(scene.TakeChanges(early, seen));
    EXPECT_EQ(seen, std::vector<std::uint64_t>{cells[1]->Id()});
    cells[1]->SetColour(plat::Colour::FromBytes(2, 2, 2));  // again, after one reader took it
    cells[2]->SetColour(plat::Colour::FromBytes(2, 2, 2));
    seen.clear();
    ASSERT_TRUE(scene.TakeChanges(late, seen));
    EXPECT_NE(std::find(seen.begin(), seen.end(), cells[1]->Id()), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), cells[2]->Id()), seen.end());
    seen.clear();
    ASSERT_TRUE(scene.TakeChanges(early, seen));
    EXPECT_NE(std::find(seen.begin(), seen.end(), cells[1]->Id()), seen.end());
    // Thousands of frames of edits while the other reader sleeps: the list is cut, and the
    // sleeper is told so rather than handed half of it.
    seen.clear();
    ASSERT_TRUE(scene.TakeChanges(late, seen));
    for (int i = 0; i < 6000; ++i) {
        cells[static_cast<std::size_t>(i % 10)]->SetRect({0, 0, 1, static_cast<float>(i)});
        seen.clear();
        ASSERT_TRUE(scene.TakeChanges(early, seen));
        ASSERT_EQ(seen.size(), 1u);
    }
    EXPECT_FALSE(scene.TakeChanges(late, seen));
    cells[3]->SetColour(plat::Colour::FromBytes(3, 3, 3));
    seen.clear();
    EXPECT_TRUE(scene.TakeChanges(late, seen));
    EXPECT_EQ(seen, std::vector<std::uint64_t>{cells[3]->Id()});
    cells[3]->SetActive(false);
    EXPECT_FALSE(scene.TakeChanges(late, seen));  // a new shape: everything is looked at
}

// The software renderer draws a scaled, tinted picture from a copy made once at its size on
// screen: what shows is SDL's own scaled, tinted draw of the file, and a repaint over part of
// it still equals a full one.
TEST_F(PainterChanges, AScaledTintedPictureLooksAsSdlDrawsItAndRepaintsInPart) {
    plat::Scene scene(320, 180);
    scene.SetCameraColour(plat::Colour::FromBytes(30, 30, 60));
    plat::Element& picture = scene.Root().AddChild(plat::ElementKind::Image, "picture");
    const SDL_Rect dst{40, 10, 150, 150};  // the file is 128 pixels a side
    picture.SetRect({40, 10, 150, 150});
    picture.SetImage("icons/trophy.png");
    picture.SetColour(plat::Colour::FromBytes(240, 80, 60, 200));
    plat::Element& label =
        AddLabel(scene.Root(), "label", {60, 60, 200, 40}, "OVER", 24, plat::Colour::FromBytes(0, 255, 0));
    ASSERT_EQ(Mismatch(scene), "");
    EXPECT_EQ(painter.Baked().Count(), 1u);

    SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(direct);
    SDL_SetRenderDrawColor(renderer, 30, 30, 60, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = IMG_LoadTexture(renderer, (std::string(ASSETS_DIR) + "/icons/trophy.png").c_str());
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(texture, 240, 80, 60);
    SDL_SetTextureAlphaMod(texture, 200);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderFlush(renderer);
    // Outside the label, channel by channel, within rounding: SDL's scaler places a pixel to a
    // 128th and tints after scaling, the copy to a 256th and tints before.
    int worst = 0;
    for (int y = dst.y; y < dst.y + dst.h; ++y)
        for (int x = dst.x; x < dst.x + dst.w; ++x) {
            if (y >= 55 && y < 105) continue;
            const auto a = static_cast<const Uint32*>(kept->pixels)[y * kept->pitch / 4 + x];
            const auto b = static_cast<const Uint32*>(direct->pixels)[y * direct->pitch / 4 + x];
            for (int shift : {0, 8, 16})
                worst = std::max(
                    worst, std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)));
        }
    EXPECT_LE(worst, 3);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(direct);

    label.SetText("OVER IT");
    EXPECT_EQ(Mismatch(scene), "");
    picture.SetColour(plat::Colour::FromBytes(60, 240, 80, 255));  // a hover's colour: a copy of its own
    EXPECT_EQ(Mismatch(scene), "");
    EXPECT_EQ(painter.Baked().Count(), 2u);
}

// Pictures at ever new sizes (a window dragged larger) keep the copies within their budget,
// and the one on screen is never the one let go.
TEST_F(PainterChanges, BakedPicturesStayWithinTheirBudget) {
    plat::Scene scene(320, 180);
    plat::Element& picture = scene.Root().AddChild(plat::ElementKind::Image, "picture");
    picture.SetImage("icons/logo_back.png");
    picture.SetColour(plat::Colour::FromBytes(200, 200, 0));
    for (int side = 1200; side <= 2400; side += 200) {
        picture.SetRect({0, 0, static_cast<float>(side), static_cast<float>(side)});
        ASSERT_EQ(Mismatch(scene), "") << side;
        EXPECT_LE(painter.Baked().Bytes(), plat::sdl::BakedImages::BUDGET_BYTES) << side;
        EXPECT_GE(painter.Baked().Count(), 1u) << side;
    }
    EXPECT_LT(painter.Baked().Count(), 7u);
}

// A picture's copy at its size on screen made from the file's pixels is the copy made from a
// texture of them, pixel for pixel: every shipped icon and a slide, scaled up and down, tinted
// and not, with and without alpha.
TEST(BakedImages, ACopyFromTheFilesPixelsIsTheCopyFromItsTexture) {
    ASSERT_EQ(SDL_Init(0), 0);
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 2100, 2100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // A copy's pixels, alpha and all: copied onto the cleared target with blending off.
    const auto pixelsOf = [&](SDL_Texture* t, int w, int h) {
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const SDL_Rect dst{0, 0, w, h};
        SDL_RenderCopy(renderer, t, nullptr, &dst);
        SDL_RenderFlush(renderer);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        std::vector<Uint32> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            std::copy_n(static_cast<const Uint32*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch / 4,
                        w, out.begin() + static_cast<std::ptrdiff_t>(y) * w);
        return out;
    };
    for (const char* name : {"icons/life.png", "icons/logo_back.png", "icons/logo_fore.png", "icons/pause.png",
                             "icons/return.png", "icons/trophy.png", "icons/app_icon.png", "tutorial/back1.png"}) {
        const std::string path = std::string(ASSETS_DIR) + "/" + name;
        SDL_Surface* file = IMG_Load(path.c_str());
        ASSERT_NE(file, nullptr) << name;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, file);
        ASSERT_NE(texture, nullptr) << name;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        for (const std::uint32_t rgba : {0xFFFFFFFFu, 0xF0503CC8u, 0x3CF050FFu, 0xFFFFFF80u})
            for (const double scale : {1.0, 0.45, 1.7}) {
                const int w = std::max(1, static_cast<int>(file->w * scale));
                const int h = std::max(1, static_cast<int>(file->h * scale));
                plat::sdl::BakedImages fromTexture;
                plat::sdl::BakedImages fromFile;
                SDL_Texture* a = fromTexture.Get(renderer, texture, name, w, h, rgba, 1);
                SDL_Texture* b = fromFile.Make(renderer, *file, name, w, h, rgba, 1);
                ASSERT_EQ(a == nullptr, b == nullptr) << name << " " << scale;
                if (!a) continue;
                EXPECT_EQ(pixelsOf(a, w, h), pixelsOf(b, w, h)) << name << " at " << w << "x" << h << " tint " << rgba;
            }
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(file);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// The painter's tint against SDL's blit with blending off and modulation, for every value of
// every channel under every modulation, from both 32-bit layouts the pictures come in.
TEST(Tint, IsSdlsModulatedBlitForEveryValue) {
    for (const Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
        SDL_Surface* blitted = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(blitted, nullptr);
        // Pixel x holds x in one channel and other values in the rest, so no two channels agree.
        auto* p = static_cast<Uint32*>(from->pixels);
        for (Uint32 x = 0; x < 256; ++x)
            p[x] = SDL_MapRGBA(from->format, static_cast<Uint8>(x), static_cast<Uint8>(255 - x),
                               static_cast<Uint8>(x * 7), static_cast<Uint8>(x * 13 + 5));
        std::vector<Uint32> tinted(256);
        int differing = 0;
        for (Uint32 m = 0; m < 256; ++m) {
            // Each channel under its own modulation: red m, green 255 - m, blue m * 3, alpha m * 5.
            const std::uint32_t rgba = m << 24u | (255u - m) << 16u | ((m * 3u) & 0xFFu) << 8u | ((m * 5u) & 0xFFu);
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
            SDL_SetSurfaceColorMod(from, static_cast<Uint8>(m), static_cast<Uint8>(255 - m), static_cast<Uint8>(m * 3));
            SDL_SetSurfaceAlphaMod(from, static_cast<Uint8>(m * 5));
            ASSERT_EQ(SDL_BlitSurface(from, nullptr, blitted, nullptr), 0);
            plat::sdl::Tint(*from, tinted.data(), rgba);
            const auto* expected = static_cast<const Uint32*>(blitted->pixels);
            for (int x = 0; x < 256; ++x) differing += tinted[static_cast<std::size_t>(x)] != expected[x];
        }
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(from);
        SDL_FreeSurface(blitted);
    }
}

// The painter's own stretch against SDL's linear one, on a picture of random pixels with
// straight alpha, up, down, one way each and to a single pixel.
TEST(StretchLinear, ScalesAsSdlDoesWithinRounding) {
    constexpr int SW = 37;
    constexpr int SH = 23;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, SW, SH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->pitch, SW * 4);
    std::uint32_t state = 12345;
    for (int i = 0; i < SW * SH; ++i) {
        state = state * 1664525u + 1013904223u;
        static_cast<Uint32*>(source->pixels)[i] = state;
    }
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{SW, SH}, Case{74, 46}, Case{100, 9}, Case{5, 50}, Case{1, 1}, Case{90, 61}}) {
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretchLinear(source, nullptr, theirs, nullptr), 0) << SDL_GetError();
        std::vector<Uint32> ours(static_cast<std::size_t>(c.w * c.h));
        plat::sdl::StretchLinear(static_cast<const Uint32*>(source->pixels), SW, SH, ours.data(), c.w, c.h, c.w);
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const Uint32 a = ours[static_cast<std::size_t>(y * c.w + x)];
                const Uint32 b = static_cast<const Uint32*>(theirs->pixels)[y * theirs->pitch / 4 + x];
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFFu) -
                                                     static_cast<int>((b >> shift) & 0xFFu)));
            }
        // Neighbours here differ by up to 255, and SDL holds a position to a 128th: two levels
        // a direction.
        EXPECT_LE(worst, 4) << c.w << "x" << c.h;
        SDL_FreeSurface(theirs);
    }
    SDL_FreeSurface(source);
}
