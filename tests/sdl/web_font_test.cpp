// The web page ships a subset of the font (tools/font-subset.sh): it must hold every character
// the game can draw, and draw each exactly as the whole font does.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "backend/sdl/sdl_handles.h"
#include "backend/sdl/text_layout.h"
#include "engine/scene.h"
#include "flow/prompt_line.h"
#include "flow/title_effect.h"
#include "rules/symbols.h"
#include "support/session.h"
#include "sys/resources.h"

namespace {

void AddText(std::set<char32_t>& chars, const std::string& text) {
    for (char32_t c : plat::sdl::DecodeUtf8(text))
        if (c != U'\n') chars.insert(c);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return a == b;
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(WebFont, HoldsAndDrawsEveryCharacterTheGameDraws) {
    plat::Resources::SetRoot(ASSETS_DIR);
    std::set<char32_t> chars;
    // Every printable ASCII character: texts, scores, addresses and banners are built from them.
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    std::ifstream words(std::string(ASSETS_DIR) + "/newdict");
    for (std::string line; std::getline(words, line);) AddText(chars, line);
    for (const std::string& s : SYMBOL_TABLE) AddText(chars, s);
    // Drawn only once a group is lit, so not in the scene at launch.
    AddText(chars, PromptLine::CURSOR);
    // The title's look-alike letters.
    TitleEffect title;
    for (const auto& [letter, alike] : title.leetDict) AddText(chars, std::string{letter, alike});
    // Every text of the scene as built.
    Session::Options options;
    options.seed = 3;
    options.firstLaunchTaps = false;
    Session app(options);
    plat::Scene::Visit(app.Scene().Root(), [&](plat::Element& e) {
        AddText(chars, e.Text());
        return true;
    });
    ASSERT_GT(chars.size(), 95u);

    ASSERT_EQ(TTF_Init(), 0);
    for (int size : {14, 31, 60}) {
        plat::sdl::FontPtr whole(TTF_OpenFont((std::string(ASSETS_DIR) + "/fonts/DejaVuSansMono.ttf").c_str(), size));
        plat::sdl::FontPtr subset(TTF_OpenFont(WEB_FONT, size));
        ASSERT_TRUE(whole && subset) << WEB_FONT;
        for (char32_t c : chars) {
            ASSERT_TRUE(TTF_GlyphIsProvided32(subset.get(), static_cast<Uint32>(c))) << "U+" << std::hex << +c;
            plat::sdl::SurfacePtr a(
                TTF_RenderGlyph32_Blended(whole.get(), static_cast<Uint32>(c), {255, 255, 255, 255}));
            plat::sdl::SurfacePtr b(
                TTF_RenderGlyph32_Blended(subset.get(), static_cast<Uint32>(c), {255, 255, 255, 255}));
            EXPECT_TRUE(SamePixels(a.get(), b.get())) << "U+" << std::hex << +c << " at " << std::dec << size;
        }
    }
    TTF_Quit();
}
