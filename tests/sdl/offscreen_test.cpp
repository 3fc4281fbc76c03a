// One offscreen render of a small scene, checked pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "backend/sdl/scene_painter.h"
#include "engine/element.h"
#include "engine/scene.h"
#include "sys/resources.h"

namespace {

struct Px {
    int r, g, b;
    friend bool operator==(const Px&, const Px&) = default;
};
std::ostream& operator<<(std::ostream& os, const Px& p) { return os << p.r << "," << p.g << "," << p.b; }

class Offscreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        TTF_Quit();
    }
    void SetUp() override { plat::Resources::SetRoot(ASSETS_DIR); }

    // Paints the scene into a w x h surface and keeps the pixels.
    void Render(plat::Scene& scene, int w, int h, const plat::sdl::SafeInsets& keepClear = {}) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            plat::sdl::ScenePainter painter("fonts/DejaVuSansMono.ttf");
            painter.Paint(renderer, scene, w, h, keepClear);
            painter.DropTextures();
        }
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
    }
    Px At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    void TearDown() override { SDL_FreeSurface(surface); }
    SDL_Surface* surface = nullptr;
};

}  // namespace

TEST_F(Offscreen, LabelColourTintedImageAndMarginsAtAnOddAspect) {
    plat::Scene scene(100, 50);
    scene.SetCameraColour(plat::Colour::FromBytes(10, 20, 30));
    plat::Element& block = scene.Root().AddChild(plat::ElementKind::Image, "block");
    block.SetRect({0, 0, 50, 50});
    block.SetColour(plat::Colour::FromBytes(200, 0, 0));  // no picture: a filled block
    plat::Element& icon = scene.Root().AddChild(plat::ElementKind::Image, "icon");
    icon.SetRect({60, 5, 40, 40});
    icon.SetImage("icons/pause.png");  // white bars, tinted green
    icon.SetColour(plat::Colour::FromBytes(0, 255, 0));
    plat::Element& label = block.AddChild(plat::ElementKind::Text, "label");
    label.SetRect({0, 0, 50, 50});
    label.SetText("\xE2\x96\x88");  // a full block glyph, so its colour is easy to find
    label.SetFontSize(40);
    label.SetAlign(plat::TextAlign::Centre);
    label.SetColour(plat::Colour::FromBytes(255, 255, 0));

    // 300 x 100 is wider than 2:1, so the layout is centred at scale 2 with 50-pixel margins.
    Render(scene, 300, 100);
    // Kept in the build tree to be looked at.
    IMG_SavePNG(surface, ZB_TEST_OUTPUT "/offscreen_small_scene.png");
    EXPECT_EQ(At(10, 50), (Px{10, 20, 30}));    // left margin: camera colour
    EXPECT_EQ(At(290, 50), (Px{10, 20, 30}));   // right margin
    EXPECT_EQ(At(52, 2), (Px{200, 0, 0}));      // the block's corner, clear of the glyph
    EXPECT_EQ(At(100, 50), (Px{255, 255, 0}));  // the glyph at the block's centre
    int green = 0;
    for (int y = 10; y < 90; ++y)
        for (int x = 170; x < 250; ++x) green += At(x, y) == Px{0, 255, 0};
    EXPECT_GT(green, 500);                     // the bars, tinted
    EXPECT_EQ(At(210, 50), (Px{10, 20, 30}));  // between the bars: transparent
}

TEST_F(Offscreen, LayoutStaysOutOfADisplayCutOut) {
    plat::Scene scene(100, 50);
    scene.SetCameraColour(plat::Colour::FromBytes(10, 20, 30));
    plat::Element& block = scene.Root().AddChild(plat::ElementKind::Image, "block");
    block.SetRect({0, 0, 50, 50});
    block.SetColour(plat::Colour::FromBytes(200, 0, 0));
    // Centred, the layout would start at x = 50; an 80-pixel cut-out on the left moves it to 80.
    Render(scene, 300, 100, {80, 0, 0, 0});
    EXPECT_EQ(At(60, 50), (Px{10, 20, 30}));
    EXPECT_EQ(At(79, 50), (Px{10, 20, 30}));
    EXPECT_EQ(At(81, 50), (Px{200, 0, 0}));
    EXPECT_EQ(At(179, 50), (Px{200, 0, 0}));
    EXPECT_EQ(At(181, 50), (Px{10, 20, 30}));
}

TEST_F(Offscreen, TinyAndEmptyOutputsDrawWithoutFault) {
    plat::Scene scene(1600, 900);
    plat::Element& label = scene.Root().AddChild(plat::ElementKind::Text, "label");
    label.SetRect({0, 0, 1600, 900});
    label.SetText("ZORBATIN");
    label.SetFontSize(80);
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 900}, std::pair{3000, 1}}) {
        Render(scene, w, h);
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

// What lies wholly under a later opaque block cannot show: its glyphs are never rendered. A
// see-through block, or one that leaves part of the text out, still lets the text be drawn.
TEST_F(Offscreen, TextUnderAnOpaqueBlockIsNotRendered) {
    const struct {
        const char* name;
        plat::Rect cover;
        std::uint8_t alpha;
        bool rendered;
    } cases[] = {
        {"opaque over all", {0, 0, 100, 50}, 255, false},
        {"see-through over all", {0, 0, 100, 50}, 128, true},
        {"opaque over part", {0, 0, 100, 20}, 255, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Scene scene(100, 50);
        scene.SetCameraColour(plat::Colour::FromBytes(10, 20, 30));
        plat::Element& label = scene.Root().AddChild(plat::ElementKind::Text, "label");
        label.SetRect({25, 0, 50, 50});
        label.SetText("\xE2\x96\x88");
        label.SetFontSize(40);
        label.SetAlign(plat::TextAlign::Centre);
        label.SetColour(plat::Colour::FromBytes(255, 255, 0));
        plat::Element& cover = scene.Root().AddChild(plat::ElementKind::Image, "cover");
        cover.SetRect(c.cover);
        cover.SetColour(plat::Colour::FromBytes(0, 0, 200, c.alpha));
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        plat::sdl::ScenePainter painter("fonts/DejaVuSansMono.ttf");
        painter.Paint(renderer, scene, 200, 100, {});
        SDL_RenderFlush(renderer);
        EXPECT_EQ(painter.TextRenders() > 0, c.rendered);
        const Px centre = At(100, 50);
        if (c.alpha == 255 && !c.rendered) {
            EXPECT_EQ(centre, (Px{0, 0, 200}));
        }
        if (c.alpha < 255) {
            EXPECT_NE(centre, (Px{0, 0, 200}));  // the glyph shows through
        }
        painter.DropTextures();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}
