// Text drawn glyph by glyph from an atlas must look exactly like SDL_ttf's rendering of the
// whole text, which is what labels showed when each had a texture of its own.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "backend/sdl/glyph_atlas.h"
#include "backend/sdl/sdl_handles.h"
#include "backend/sdl/text_layout.h"
#include "sys/resources.h"

namespace {

using plat::TextAlign;
using plat::sdl::SurfacePtr;

// Draws the text both ways onto the same background and counts the pixels that differ.
int Differences(TTF_Font* font, const std::string& text, int wrap, TextAlign align, bool staged, int& width,
                int& height) {
    // Alignment is state kept on the font, not an argument of the render call, so it has to be set
    // before the whole text is rendered; each call sets it again for its own case.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap of 0 breaks lines at newlines only; a positive one is the widest a line may be, in
    // pixels.
    SurfacePtr whole(
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrap)));
    // No count of differing pixels can be -1, so a failed rendering still fails the caller's
    // comparison with 0.
    if (!whole) return -1;
    // Both ways draw at an offset of 20, which leaves 20 pixels of background on every side: a
    // glyph that strays a little outside the text's box is counted instead of clipped.
    const int w = whole->w + 40;
    const int h = whole->h + 40;
    // The renderer is declared after its surface and so is destroyed first. The pixels outlive it
    // in the returned surface.
    const auto draw = [&](auto&& paint) {
        SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        plat::sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
        SDL_SetRenderDrawColor(renderer.get(), 20, 40, 60, 255);
        SDL_RenderClear(renderer.get());
        paint(renderer.get());
        SDL_RenderFlush(renderer.get());
        return target;
    };
    SurfacePtr expected = draw([&](SDL_Renderer* r) {
        plat::sdl::TexturePtr t(SDL_CreateTextureFromSurface(r, whole.get()));
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        const SDL_Rect dst{20, 20, whole->w, whole->h};
        SDL_RenderCopy(r, t.get(), nullptr, &dst);
        // Runs the queued copy while its texture still exists, as the texture goes at the end of
        // this lambda.
        SDL_RenderFlush(r);
    });
    plat::sdl::TextLayout layout;
    SurfacePtr drawn = draw([&](SDL_Renderer* r) {
        plat::sdl::GlyphAtlas atlas({255, 255, 255, 255}, staged);
        layout = plat::sdl::LayOut(plat::sdl::DecodeUtf8(text), wrap, align, TTF_FontLineSkip(font),
                                   [&](char32_t c) { return atlas.Box(font, c); });  // nothing rendered yet
        EXPECT_EQ(atlas.Renders(), 0u);
        // Every glyph is requested before the one Upload. Copying in this same pass would draw
        // staged glyphs from pages they have not reached yet.
        for (const auto& g : layout.glyphs) atlas.Get(r, font, g.code);
        atlas.Upload();  // staged: the glyphs reach their pages here
        for (const auto& g : layout.glyphs) {
            const auto& glyph = atlas.Get(r, font, g.code);
            if (!glyph.page) continue;
            // The measured box is the rendering's size.
            EXPECT_EQ(glyph.source.w, glyph.box.width) << text;
            EXPECT_EQ(glyph.source.h, glyph.box.height) << text;
            const SDL_Rect dst{20 + g.x, 20 + g.y, glyph.source.w, glyph.source.h};
            SDL_RenderCopy(r, glyph.page, &glyph.source, &dst);
        }
        SDL_RenderFlush(r);
    });
    width = layout.width;
    height = layout.height;
    // Sizes are compared apart from pixels, since blanks at the end of a line widen the box
    // without leaving a visible trace.
    EXPECT_EQ(layout.width, whole->w) << text;
    EXPECT_EQ(layout.height, whole->h) << text;
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto at = [&](const SurfacePtr& s) {
                // The pitch is in bytes and a pixel takes 4: with a pitch of 400, x 5 and y 2 give
                // index 2 * 400 / 4 + 5 = 205.
                return static_cast<const Uint32*>(s->pixels)[static_cast<std::size_t>(y * s->pitch / 4 + x)];
            };
            // There is no tolerance: one channel off by one makes the pixel differ.
            if (at(expected) != at(drawn)) ++differ;
        }
    return differ;
}

}  // namespace

TEST(GlyphText, LooksLikeTheWholeTextRenderedAtOnce) {
    ASSERT_EQ(TTF_Init(), 0);
    plat::Resources::SetRoot(ASSETS_DIR);
    struct Case {
        const char* text;
        int size;
        int wrap;
        TextAlign align;
    };
    const Case cases[] = {
        {"0xF4A0 <{[(PASSWORD)]}> $%^&*!?", 17, 0, TextAlign::Left},
        {"Zorbatin\n4BCD3F 6H1JK", 64, 0, TextAlign::Centre},  // lines of different lengths
        {"ab  \ncd", 24, 0, TextAlign::Right},                 // trailing blanks count in a line
        {"This sets your overall score back to 0. It cannot be undone.", 40, 1100, TextAlign::Centre},
        {"This sets your overall score back to 0. It cannot be undone.", 24, 333, TextAlign::Left},
        {"This sets your overall score back to 0. It cannot be undone.", 24, 333, TextAlign::Right},
        {"Break into the terminal: find its password among the words", 31, 5000, TextAlign::Centre},
        {"Unbreakablewordlongerthanitsbox and more", 20, 120, TextAlign::Left},  // broken inside a word
        {"Score: 1234 \xE2\x96\x88 x", 31, 0, TextAlign::Left},
        {"caf\xC3\xA9", 31, 0, TextAlign::Left},
        {"Wrapped\nwith a break and a line that runs long", 24, 300, TextAlign::Centre},
    };
    for (const Case& c : cases) {
        const std::string path = plat::Resources::PathOf("fonts/DejaVuSansMono.ttf");
        // A font is opened at one size, so each case opens its own. It closes at the end of the
        // iteration, before TTF_Quit.
        plat::sdl::FontPtr font(TTF_OpenFont(path.c_str(), c.size));
        ASSERT_TRUE(font);
        for (bool staged : {false, true}) {
            int w = 0;
            int h = 0;
            // The message is built after the call and only on failure, so w and h hold the
            // layout's size by then, or 0x0 if the rendering failed.
            EXPECT_EQ(Differences(font.get(), c.text, c.wrap, c.align, staged, w, h), 0)
                << c.text << " at " << c.size << " wrapped at " << c.wrap << " (" << w << "x" << h << ")"
                << (staged ? ", staged" : "");
        }
    }
    TTF_Quit();
}

TEST(GlyphText, DecodesUtf8AndReplacesMalformedBytes) {
    // One to four bytes per character. C3 A9 gives 3 << 6 | 0x29 = 0xE9, and E2 96 88 gives 0x2000
    // | 0x580 | 0x08 = 0x2588.
    EXPECT_EQ(plat::sdl::DecodeUtf8("A\xC3\xA9\xE2\x96\x88\xF0\x9F\x98\x80"),
              (std::u32string{U'A', U'\u00E9', U'\u2588', U'\U0001F600'}));
    EXPECT_EQ(plat::sdl::DecodeUtf8("a\xC3"), (std::u32string{U'a', U'\uFFFD'}));  // cut short
    EXPECT_EQ(plat::sdl::DecodeUtf8("\x80z"), (std::u32string{U'\uFFFD', U'z'}));  // a stray continuation
    // E2 announces three bytes, but '(' is no continuation: only the lead byte is replaced, and
    // decoding resumes at '(' without swallowing it.
    EXPECT_EQ(plat::sdl::DecodeUtf8("\xE2(x"), (std::u32string{U'\uFFFD', U'(', U'x'}));
}
