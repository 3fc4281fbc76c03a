// Draws the six tutorial slides, each as three layers (back, fore, text)
// in pure white on a transparent background: the game tints every layer
// with a palette colour, so only the alpha channel carries the drawing.
//
// Build and run from the repository root (no display needed: only
// software surfaces are used, SDL's video subsystem is never started):
//
//   g++ -std=c++20 -O2 -Wall -Wextra tools/slides/make_slides.cpp
//       $(sdl2-config --cflags --libs) -lSDL2_ttf -lSDL2_image -o /tmp/make_slides
//   (one command line, split here only for width)
//   /tmp/make_slides assets [/tmp/slides_preview]
//
// It writes assets/tutorial/{back,fore,text}{0..5}.png (sideways, 1200x600) and
// assets/tutorial/upright-{back,fore,text}{0..5}.png (upright, 900x1000), rendered with
// assets/fonts/DejaVuSansMono.ttf. Then, losslessly, to halve what a phone
// downloads: optipng -o7 -nc -nb -strip all assets/tutorial/*.png (Debian's
// optipng; -nc -nb keep them 8-bit RGBA). With a second folder it also writes
// slideN.png and upright-slideN.png there: the layers composed as the game shows them in the
// dark red palette, to look at.
//
// Layer roles, given the game's draw order back, fore, text on a screen
// filled with the background colour:
//   back  background colour: invisible on the screen itself, so it only
//         holds a thin frame and solid blocks under the highlight blocks;
//   fore  accent colour: titles, frames, arrows, life icons and the
//         highlight blocks, whose letters are cut out of the block so the
//         background shows through (like a highlighted cell in the game);
//   text  text colour: sentences and ordinary board characters.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../src/app/tutorial_slides.h"

namespace {

constexpr int kWidth = SLIDE_WIDTH;
constexpr int kHeight = SLIDE_HEIGHT;
constexpr int kMargin = 60;
// The upright canvas: narrower margins, every line at most this many glyphs of its font.
constexpr int kUpWidth = UPRIGHT_SLIDE_WIDTH;
constexpr int kUpHeight = UPRIGHT_SLIDE_HEIGHT;
constexpr int kUpMargin = 40;

// One layer's coverage; the colour is always white.
class Layer {
public:
    Layer(int width, int height)
        : width_(width),
          height_(height),
          alpha_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f) {}
    int width() const { return width_; }
    int height() const { return height_; }

    // Paints coverage s over what is there.
    void paint(int x, int y, float s) {
        if (float* d = at(x, y)) *d = s + *d * (1.0f - s);
    }
    // Removes coverage s from what is there (cuts letters out of a block).
    void cut(int x, int y, float s) {
        if (float* d = at(x, y)) *d *= 1.0f - s;
    }
    float get(int x, int y) const { return alpha_[index(x, y)]; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    float* at(int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
        return &alpha_[index(x, y)];
    }
    int width_, height_;
    std::vector<float> alpha_;
};

enum class Ink { Paint, Cut };

void apply(Layer& layer, int x, int y, float s, Ink ink) {
    if (ink == Ink::Paint)
        layer.paint(x, y, s);
    else
        layer.cut(x, y, s);
}

struct Slide {
    Slide(int width, int height) : back(width, height), fore(width, height), text(width, height) {}
    Layer back, fore, text;
};

struct Fonts {
    TTF_Font* title = nullptr;  // slide headings
    TTF_Font* body = nullptr;   // explanation sentences
    TTF_Font* board = nullptr;  // mock board cells
    TTF_Font* small = nullptr;  // table headers and labels
};

void fillRect(Layer& layer, int x, int y, int w, int h, Ink ink = Ink::Paint) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) apply(layer, xx, yy, 1.0f, ink);
}

void frameRect(Layer& layer, int x, int y, int w, int h, int t) {
    fillRect(layer, x, y, w, t);
    fillRect(layer, x, y + h - t, w, t);
    fillRect(layer, x, y + t, t, h - 2 * t);
    fillRect(layer, x + w - t, y + t, t, h - 2 * t);
}

struct Point {
    float x, y;
};

// Convex polygon, anti-aliased by 4x4 supersampling (only arrows use it).
void fillConvex(Layer& layer, const std::vector<Point>& pts) {
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Orientation-independent inside test: all edge cross products share a sign.
    auto inside = [&](float px, float py) {
        bool pos = false, neg = false;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % pts.size()];
            float c = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
            if (c > 0) pos = true;
            if (c < 0) neg = true;
        }
        return !(pos && neg);
    };
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX)); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                               static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f))
                        ++hits;
            if (hits > 0) layer.paint(x, y, static_cast<float>(hits) / 16.0f);
        }
    }
}

// Arrow from (x0,y0) to its tip at (x1,y1).
void arrow(Layer& layer, float x0, float y0, float x1, float y1, float thickness = 6.0f, float head = 22.0f) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    float ux = dx / len, uy = dy / len;              // along
    float nx = -uy, ny = ux;                         // across
    float bx = x1 - ux * head, by = y1 - uy * head;  // base of the head
    float t = thickness / 2.0f;
    fillConvex(layer, {{x0 + nx * t, y0 + ny * t},
                       {bx + nx * t, by + ny * t},
                       {bx - nx * t, by - ny * t},
                       {x0 - nx * t, y0 - ny * t}});
    float w = head * 0.6f;
    fillConvex(layer, {{x1, y1}, {bx + nx * w, by + ny * w}, {bx - nx * w, by - ny * w}});
}

// Copies a blended white rendering into the layer; returns its width.
int blit(Layer& layer, SDL_Surface* rendered, int x, int y, Ink ink) {
    if (!rendered) {
        std::fprintf(stderr, "make_slides: render failed: %s\n", TTF_GetError());
        std::exit(1);
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) {
        std::fprintf(stderr, "make_slides: convert failed: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_LockSurface(s);
    for (int yy = 0; yy < s->h; ++yy) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + yy * s->pitch);
        for (int xx = 0; xx < s->w; ++xx) {
            Uint32 a = row[xx] >> 24;
            if (a) apply(layer, x + xx, y + yy, static_cast<float>(a) / 255.0f, ink);
        }
    }
    SDL_UnlockSurface(s);
    int w = s->w;
    SDL_FreeSurface(s);
    return w;
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
}

int text(Layer& layer, TTF_Font* font, const std::string& s, int x, int y, Ink ink = Ink::Paint) {
    return blit(layer, TTF_RenderUTF8_Blended(font, s.c_str(), kWhite), x, y, ink);
}

int advance(TTF_Font* font) {
    int minx, maxx, miny, maxy, adv = 0;
    TTF_GlyphMetrics32(font, '0', &minx, &maxx, &miny, &maxy, &adv);
    return adv;
}

// Inverse cell run like the game's highlight: a fore block with the letters
// cut out, over a back block so the letters keep the background colour.
void highlight(Slide& slide, TTF_Font* font, const std::u32string& cells, int x, int y) {
    int adv = advance(font);
    int h = TTF_FontHeight(font);
    int w = adv * static_cast<int>(cells.size());
    fillRect(slide.back, x, y, w, h);
    fillRect(slide.fore, x, y, w, h);
    for (std::size_t i = 0; i < cells.size(); ++i)
        blit(slide.fore, TTF_RenderGlyph32_Blended(font, cells[i], kWhite), x + adv * static_cast<int>(i), y, Ink::Cut);
}

// Board cells one per grid column, so highlighted runs line up exactly.
// Cells from `hiStart` for `hiLen` are drawn highlighted.
void boardRow(Slide& slide, TTF_Font* font, const std::u32string& cells, int x, int y, std::size_t hiStart = 0,
              std::size_t hiLen = 0) {
    int adv = advance(font);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i >= hiStart && i < hiStart + hiLen) continue;
        if (cells[i] == U' ') continue;
        blit(slide.text, TTF_RenderGlyph32_Blended(font, cells[i], kWhite), x + adv * static_cast<int>(i), y,
             Ink::Paint);
    }
    if (hiLen) highlight(slide, font, cells.substr(hiStart, hiLen), x + adv * static_cast<int>(hiStart), y);
}

// Heading, rule under it and the faint frame every slide shares.
void chrome(Slide& slide, const Fonts& f, const std::string& title, int margin = kMargin, int ruleY = 96) {
    const int w = slide.back.width(), h = slide.back.height();
    frameRect(slide.back, 8, 8, w - 16, h - 16, 3);
    text(slide.fore, f.title, title, margin, 28);
    fillRect(slide.fore, margin, ruleY, w - 2 * margin, 4);
}

void lines(Layer& layer, TTF_Font* font, const std::vector<std::string>& ls, int x, int y, int step = 46) {
    for (const std::string& l : ls) {
        text(layer, font, l, x, y);
        y += step;
    }
}

// The game's own life icon, so the slides show what the board shows.
SDL_Surface* gLifeIcon = nullptr;

void lifeIcon(Layer& layer, int x, int y, int size, float opacity) {
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(gLifeIcon, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(gLifeIcon, nullptr, scaled, nullptr);
    SDL_LockSurface(scaled);
    for (int yy = 0; yy < size; ++yy) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(scaled->pixels) + yy * scaled->pitch);
        for (int xx = 0; xx < size; ++xx) {
            const Uint32 a = row[xx] >> 24;
            if (a) apply(layer, x + xx, y + yy, opacity * static_cast<float>(a) / 255.0f, Ink::Paint);
        }
    }
    SDL_UnlockSurface(scaled);
    SDL_FreeSurface(scaled);
}

// Held attempts in full, lost ones faint.
void lifeIcons(Slide& slide, int x, int y, int filled, int empty) {
    constexpr int size = 34, gap = 16;
    for (int i = 0; i < filled + empty; ++i)
        lifeIcon(slide.fore, x + i * (size + gap), y, size, i < filled ? 1.0f : 0.3f);
}

// 0: what the game is about and how it ends.
void slideGoal(Slide& s, const Fonts& f) {
    chrome(s, f, "HACK THE TERMINAL");
    lines(s.text, f.body,
          {"The password is one of the words hidden on", "the board. Find it before you run out of", "attempts."},
          kMargin, 130);

    int y1 = 330, y2 = 440;
    text(s.text, f.body, "Right word", kMargin, y1 + 8);
    text(s.text, f.body, "No attempts left", kMargin, y2 + 8);
    arrow(s.fore, 420, static_cast<float>(y1 + 29), 500, static_cast<float>(y1 + 29));
    arrow(s.fore, 420, static_cast<float>(y2 + 29), 500, static_cast<float>(y2 + 29));

    // Win banner as an inverse block, loss banner as a frame.
    int bw = textWidth(f.board, "TERMINAL ACCESSED") + 40;
    int bh = TTF_FontHeight(f.board) + 16;
    fillRect(s.back, 530, y1, bw, bh);
    fillRect(s.fore, 530, y1, bw, bh);
    text(s.fore, f.board, "TERMINAL ACCESSED", 550, y1 + 8, Ink::Cut);
    frameRect(s.fore, 530, y2, bw, bh, 4);
    text(s.fore, f.board, "TERMINAL LOCKED", 530 + (bw - textWidth(f.board, "TERMINAL LOCKED")) / 2, y2 + 8);
}

// 1: what is on the board and how to guess.
void slideBoard(Slide& s, const Fonts& f) {
    chrome(s, f, "THE BOARD");
    int bx = 84, by = 138, step = 50;
    int adv = advance(f.board);
    const std::array<std::u32string, 4> rows{U"0xC3A0 ¬$[FLAME#<;%", U"0xC3AC )^*!=£{/?}>~", U"0xC3B8 ;£<[=%CRANE!",
                                             U"0xC3C4 #/STONE+(]@&"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        bool hot = r == 3;
        boardRow(s, f.board, rows[r], bx, by + step * static_cast<int>(r), hot ? 9 : 0, hot ? 5 : 0);
    }
    int boardW = adv * 19;
    frameRect(s.fore, bx - 22, by - 18, boardW + 44, step * 4 + 26, 3);

    // Legend to the right: sample, then what it is.
    int lx = 620, dx = 790, ly = 140;
    boardRow(s, f.board, U"0xC3A0", lx, ly);
    text(s.text, f.body, "row address", dx, ly + 2);
    boardRow(s, f.board, U"#%<[", lx, ly + 80);
    text(s.text, f.body, "symbols", dx, ly + 82);
    boardRow(s, f.board, U"STONE", lx, ly + 160, 0, 5);
    text(s.text, f.body, "a word", dx, ly + 162);

    // Pointer at the highlighted word on the board.
    float tipX = static_cast<float>(bx + adv * 9) + static_cast<float>(adv * 5) / 2.0f;
    arrow(s.fore, tipX, 430, tipX, static_cast<float>(by + step * 3 + TTF_FontHeight(f.board) + 6));

    lines(s.text, f.body, {"Words hide among the symbols. Tap a word", "to guess that it is the password."}, kMargin,
          446);
}

// 2: likeness, worked through on one password.
void slideLikeness(Slide& s, const Fonts& f) {
    chrome(s, f, "LIKENESS");
    lines(s.text, f.body,
          {"A wrong guess shows its LIKENESS: how many", "letters match the password in the same place."}, kMargin,
          122);

    const std::u32string password = U"STONE";
    const std::array<std::u32string, 2> guesses{U"STORE", U"CRANE"};
    int cell = 54, gx = 330, y0 = 238, step = 68;
    int adv = advance(f.board);
    int h = TTF_FontHeight(f.board);
    int pad = (cell - adv) / 2;

    text(s.text, f.body, "PASSWORD", kMargin, y0 + 2);
    for (std::size_t i = 0; i < password.size(); ++i) {
        int x = gx + cell * static_cast<int>(i);
        frameRect(s.fore, x, y0 - 3, cell - 6, h + 6, 2);
        blit(s.text, TTF_RenderGlyph32_Blended(f.board, password[i], kWhite), x + pad - 3, y0, Ink::Paint);
    }
    for (std::size_t g = 0; g < guesses.size(); ++g) {
        int y = y0 + step * static_cast<int>(g + 1);
        text(s.text, f.body, "GUESS", kMargin, y + 2);
        int likeness = 0;
        for (std::size_t i = 0; i < password.size(); ++i) {
            int x = gx + cell * static_cast<int>(i);
            char32_t c = guesses[g][i];
            if (c == password[i]) {
                ++likeness;
                fillRect(s.back, x, y - 3, cell - 6, h + 6);
                fillRect(s.fore, x, y - 3, cell - 6, h + 6);
                blit(s.fore, TTF_RenderGlyph32_Blended(f.board, c, kWhite), x + pad - 3, y, Ink::Cut);
            } else {
                blit(s.text, TTF_RenderGlyph32_Blended(f.board, c, kWhite), x + pad - 3, y, Ink::Paint);
            }
        }
        text(s.fore, f.board, "LIKENESS: " + std::to_string(likeness), gx + cell * 5 + 50, y);
    }

    lines(s.text, f.body,
          {"The password shares exactly that many places", "with each guess: rule out words that don't."}, kMargin,
          470);
}

// 3: attempts as life icons.
void slideAttempts(Slide& s, const Fonts& f) {
    chrome(s, f, "ATTEMPTS");
    int ix = 700, y = 140, step = 80;
    lines(s.text, f.body, {"You start with 3 attempts", "Each wrong guess costs one", "You can hold at most 4"},
          kMargin, y, step);
    lifeIcons(s, ix, y + 4, 3, 0);
    lifeIcons(s, ix, y + step + 4, 2, 1);
    lifeIcons(s, ix, y + 2 * step + 4, 4, 0);

    lines(s.text, f.body, {"Bonus pairs can give attempts back.", "When none are left:"}, kMargin, 400);
    int x = kMargin + textWidth(f.body, "When none are left:") + 24;
    int y2 = 446;
    int bw = textWidth(f.board, "TERMINAL LOCKED") + 32;
    frameRect(s.fore, x, y2 - 8, bw, TTF_FontHeight(f.board) + 14, 4);
    text(s.fore, f.board, "TERMINAL LOCKED", x + 16, y2 - 2);
}

// 4: bonus pairs and their two effects.
void slideBonus(Slide& s, const Fonts& f) {
    chrome(s, f, "BONUS PAIRS");
    lines(s.text, f.body, {"Any two symbols side by side may hide a", "bonus: move over them, a pair lights up."},
          kMargin, 122);

    int adv = advance(f.board);
    // Ordinary symbols, as a real board deals them: no bracket marks a pair, only the
    // highlight shows the two cells light together as the pointer moves over them.
    const std::u32string row = U"0xC3B8 ;\u00A3%#~$=3\u00AC!/<+";
    const std::size_t pairAt = 14;
    int rx = kMargin + 20, ry = 232;
    boardRow(s, f.board, row, rx, ry, pairAt, 2);
    float tipX = static_cast<float>(rx + adv * static_cast<int>(pairAt + 1));
    float under = static_cast<float>(ry + TTF_FontHeight(f.board) + 6);
    arrow(s.fore, tipX, under + 36, tipX, under);
    text(s.fore, f.body, "tap the pair", static_cast<int>(tipX) + 24, static_cast<int>(under) + 2);

    text(s.text, f.body, "It does one of two things:", kMargin, 334);
    int y1 = 392, y2 = 460, dx = 360;
    // Restored attempt: an extra life icon.
    lifeIcons(s, kMargin + 20, y1 + 4, 1, 0);
    text(s.fore, f.board, "+1", kMargin + 74, y1 - 2);
    text(s.text, f.body, "restores an attempt", dx, y1);
    // Removed dud: a struck-out word.
    int wx = kMargin + 20;
    boardRow(s, f.board, U"CRANE", wx, y2 - 2);
    fillRect(s.fore, wx - 6, y2 + TTF_FontHeight(f.board) / 2 - 2, adv * 5 + 12, 5);
    text(s.text, f.body, "removes a dud word", dx, y2);
}

// 5: difficulties and scoring.
void slideDifficulty(Slide& s, const Fonts& f) {
    chrome(s, f, "DIFFICULTY");
    struct Row {
        const char* name;
        const char* letters;
        const char* words;
        const char* bonus;
    };
    const std::array<Row, 3> rows{
        {{"EASY", "4-5", "5-6", "+80"}, {"MEDIUM", "5-6", "7-9", "+160"}, {"HARD", "6-7", "10-13", "+240"}}};
    int c0 = kMargin, c1 = 330, c2 = 580, c3 = 830, y = 196, step = 62;
    text(s.text, f.small, "LETTERS", c1, 130);
    text(s.text, f.small, "WORDS", c2, 130);
    text(s.text, f.small, "PASSWORD", c3, 130);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int yy = y + step * static_cast<int>(i);
        text(s.fore, f.board, rows[i].name, c0, yy);
        text(s.text, f.board, rows[i].letters, c1, yy);
        text(s.text, f.board, rows[i].words, c2, yy);
        text(s.fore, f.board, rows[i].bonus, c3, yy);
    }
    lines(s.text, f.body,
          {"Every guess scores 2 x likeness + 2, and", "harder games score more. Every game adds",
           "to your overall score."},
          kMargin, 400);
}

// The upright slides: the same words and diagrams stacked for a phone held upright, the
// diagrams first and lines broken to fit the narrower canvas, in larger fonts.
constexpr int kUpStep = 52;  // between lines of a sentence
constexpr int kUpRule = 104;

// 0: what the game is about and how it ends.
void uprightGoal(Slide& s, const Fonts& f) {
    chrome(s, f, "HACK THE TERMINAL", kUpMargin, kUpRule);
    const int bw = textWidth(f.board, "TERMINAL ACCESSED") + 40;
    const int bh = TTF_FontHeight(f.board) + 16;
    const int bx = kUpMargin + 150;
    const int y1 = 150, y2 = 340;
    text(s.text, f.body, "Right word", kUpMargin, y1);
    text(s.text, f.body, "No attempts left", kUpMargin, y2);
    for (int y : {y1, y2})
        arrow(s.fore, kUpMargin + 40, static_cast<float>(y + 60 + bh / 2), static_cast<float>(bx - 20),
              static_cast<float>(y + 60 + bh / 2));
    fillRect(s.back, bx, y1 + 60, bw, bh);
    fillRect(s.fore, bx, y1 + 60, bw, bh);
    text(s.fore, f.board, "TERMINAL ACCESSED", bx + 20, y1 + 68, Ink::Cut);
    frameRect(s.fore, bx, y2 + 60, bw, bh, 4);
    text(s.fore, f.board, "TERMINAL LOCKED", bx + (bw - textWidth(f.board, "TERMINAL LOCKED")) / 2, y2 + 68);

    lines(s.text, f.body,
          {"The password is one of the words", "hidden on the board. Find it", "before you run out of attempts."},
          kUpMargin, 560, kUpStep);
}

// 1: what is on the board and how to guess.
void uprightBoard(Slide& s, const Fonts& f) {
    chrome(s, f, "THE BOARD", kUpMargin, kUpRule);
    const int bx = 90, by = 156, step = 54;
    const int adv = advance(f.board);
    const std::array<std::u32string, 4> rows{U"0xC3A0 ¬$[FLAME#<;%", U"0xC3AC )^*!=£{/?}>~", U"0xC3B8 ;£<[=%CRANE!",
                                             U"0xC3C4 #/STONE+(]@&"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool hot = r == 3;
        boardRow(s, f.board, rows[r], bx, by + step * static_cast<int>(r), hot ? 9 : 0, hot ? 5 : 0);
    }
    frameRect(s.fore, bx - 22, by - 18, adv * 19 + 44, step * 4 + 26, 3);
    // Pointer up at the highlighted word on the board.
    const float tipX = static_cast<float>(bx + adv * 9) + static_cast<float>(adv * 5) / 2.0f;
    const float tipY = static_cast<float>(by + step * 3 + TTF_FontHeight(f.board) + 6);
    arrow(s.fore, tipX, tipY + 70, tipX, tipY);

    // Legend below: sample, then what it is.
    const int lx = bx, dx = bx + adv * 7 + 20, ly = 480;
    boardRow(s, f.board, U"0xC3A0", lx, ly);
    text(s.text, f.body, "row address", dx, ly + 2);
    boardRow(s, f.board, U"#%<[", lx, ly + 70);
    text(s.text, f.body, "symbols", dx, ly + 72);
    boardRow(s, f.board, U"STONE", lx, ly + 140, 0, 5);
    text(s.text, f.body, "a word", dx, ly + 142);

    lines(s.text, f.body, {"Words hide among the symbols.", "Tap a word to guess that it is", "the password."},
          kUpMargin, 760, kUpStep);
}

// 2: likeness, worked through on one password.
void uprightLikeness(Slide& s, const Fonts& f) {
    chrome(s, f, "LIKENESS", kUpMargin, kUpRule);
    lines(s.text, f.body,
          {"A wrong guess shows its LIKENESS:", "how many letters match the", "password in the same place."}, kUpMargin,
          140, kUpStep);

    const std::u32string password = U"STONE";
    const std::array<std::u32string, 2> guesses{U"STORE", U"CRANE"};
    const int cell = 58, gx = 256, y0 = 340, step = 76;
    const int adv = advance(f.board);
    const int h = TTF_FontHeight(f.board);
    const int pad = (cell - adv) / 2;
    text(s.text, f.body, "PASSWORD", kUpMargin, y0 + 2);
    for (std::size_t i = 0; i < password.size(); ++i) {
        const int x = gx + cell * static_cast<int>(i);
        frameRect(s.fore, x, y0 - 3, cell - 6, h + 6, 2);
        blit(s.text, TTF_RenderGlyph32_Blended(f.board, password[i], kWhite), x + pad - 3, y0, Ink::Paint);
    }
    for (std::size_t g = 0; g < guesses.size(); ++g) {
        const int y = y0 + step * static_cast<int>(g + 1);
        text(s.text, f.body, "GUESS", kUpMargin, y + 2);
        int likeness = 0;
        for (std::size_t i = 0; i < password.size(); ++i) {
            const int x = gx + cell * static_cast<int>(i);
            const char32_t c = guesses[g][i];
            if (c == password[i]) {
                ++likeness;
                fillRect(s.back, x, y - 3, cell - 6, h + 6);
                fillRect(s.fore, x, y - 3, cell - 6, h + 6);
                blit(s.fore, TTF_RenderGlyph32_Blended(f.board, c, kWhite), x + pad - 3, y, Ink::Cut);
            } else {
                blit(s.text, TTF_RenderGlyph32_Blended(f.board, c, kWhite), x + pad - 3, y, Ink::Paint);
            }
        }
        text(s.fore, f.board, "LIKENESS: " + std::to_string(likeness), gx + cell * 5 + 24, y);
    }

    lines(s.text, f.body,
          {"The password shares exactly that", "many places with each guess: rule", "out words that don't."}, kUpMargin,
          640, kUpStep);
}

// 3: attempts as life icons, each line over its icons.
void uprightAttempts(Slide& s, const Fonts& f) {
    chrome(s, f, "ATTEMPTS", kUpMargin, kUpRule);
    const int y = 140, step = 130;
    const std::array<const char*, 3> says{"You start with 3 attempts", "Each wrong guess costs one",
                                          "You can hold at most 4"};
    const std::array<std::pair<int, int>, 3> icons{{{3, 0}, {2, 1}, {4, 0}}};
    for (std::size_t i = 0; i < says.size(); ++i) {
        const int yy = y + step * static_cast<int>(i);
        text(s.text, f.body, says[i], kUpMargin, yy);
        lifeIcons(s, kUpMargin + 20, yy + 58, icons[i].first, icons[i].second);
    }

    lines(s.text, f.body, {"Bonus pairs can give attempts back.", "When none are left:"}, kUpMargin, 560, kUpStep);
    const int y2 = 560 + 2 * kUpStep + 14;
    const int bw = textWidth(f.board, "TERMINAL LOCKED") + 32;
    frameRect(s.fore, kUpMargin + 20, y2 - 8, bw, TTF_FontHeight(f.board) + 14, 4);
    text(s.fore, f.board, "TERMINAL LOCKED", kUpMargin + 36, y2 - 2);
}

// 4: bonus pairs and their two effects.
void uprightBonus(Slide& s, const Fonts& f) {
    chrome(s, f, "BONUS PAIRS", kUpMargin, kUpRule);
    lines(s.text, f.body, {"Any two symbols side by side may", "hide a bonus: move over them, a", "pair lights up."},
          kUpMargin, 140, kUpStep);

    const int adv = advance(f.board);
    const std::u32string row = U"0xC3B8 ;\u00A3%#~$=3\u00AC!/<+";
    const std::size_t pairAt = 14;
    const int rx = kUpMargin + 20, ry = 340;
    boardRow(s, f.board, row, rx, ry, pairAt, 2);
    const float tipX = static_cast<float>(rx + adv * static_cast<int>(pairAt + 1));
    const float under = static_cast<float>(ry + TTF_FontHeight(f.board) + 6);
    arrow(s.fore, tipX, under + 40, tipX, under);
    text(s.fore, f.body, "tap the pair", static_cast<int>(tipX) + 24, static_cast<int>(under) + 4);

    text(s.text, f.body, "It does one of two things:", kUpMargin, 540);
    const int y1 = 620, y2 = 700, dx = 260;
    lifeIcons(s, kUpMargin + 20, y1 + 4, 1, 0);
    text(s.fore, f.board, "+1", kUpMargin + 74, y1 - 2);
    text(s.text, f.body, "restores an attempt", dx, y1);
    const int wx = kUpMargin + 20;
    boardRow(s, f.board, U"CRANE", wx, y2 - 2);
    fillRect(s.fore, wx - 6, y2 + TTF_FontHeight(f.board) / 2 - 2, adv * 5 + 12, 5);
    text(s.text, f.body, "removes a dud word", dx, y2);
}

// 5: difficulties and scoring.
void uprightDifficulty(Slide& s, const Fonts& f) {
    chrome(s, f, "DIFFICULTY", kUpMargin, kUpRule);
    struct Row {
        const char* name;
        const char* letters;
        const char* words;
        const char* bonus;
    };
    const std::array<Row, 3> rows{
        {{"EASY", "4-5", "5-6", "+80"}, {"MEDIUM", "5-6", "7-9", "+160"}, {"HARD", "6-7", "10-13", "+240"}}};
    const int c0 = kUpMargin, c1 = 236, c2 = 430, c3 = 630, y = 216, step = 66;
    text(s.text, f.small, "LETTERS", c1, 146);
    text(s.text, f.small, "WORDS", c2, 146);
    text(s.text, f.small, "PASSWORD", c3, 146);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int yy = y + step * static_cast<int>(i);
        text(s.fore, f.board, rows[i].name, c0, yy);
        text(s.text, f.board, rows[i].letters, c1, yy);
        text(s.text, f.board, rows[i].words, c2, yy);
        text(s.fore, f.board, rows[i].bonus, c3, yy);
    }
    lines(s.text, f.body,
          {"Every guess scores 2 x", "likeness + 2, and harder games", "score more. Every game adds to",
           "your overall score."},
          kUpMargin, 500, kUpStep);
}

void save(const Layer& layer, const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, layer.width(), layer.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < layer.width(); ++x) {
            auto a = static_cast<Uint32>(std::lround(std::clamp(layer.get(x, y), 0.0f, 1.0f) * 255.0f));
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    if (IMG_SavePNG(s, path.string().c_str()) != 0) {
        std::fprintf(stderr, "make_slides: cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
        std::exit(1);
    }
    SDL_FreeSurface(s);
}

// The slide as the game shows it in the dark red palette.
void savePreview(const Slide& slide, const std::filesystem::path& path) {
    struct Tint {
        const Layer* layer;
        float r, g, b;
    };
    const std::array<Tint, 3> order{
        {{&slide.back, 55, 55, 55}, {&slide.fore, 255, 78, 78}, {&slide.text, 231, 231, 231}}};
    const int w = slide.back.width(), h = slide.back.height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            float r = 55, g = 55, b = 55;
            for (const Tint& t : order) {
                float a = t.layer->get(x, y);
                r = t.r * a + r * (1 - a);
                g = t.g * a + g * (1 - a);
                b = t.b * a + b * (1 - a);
            }
            row[x] = 0xFF000000u | (static_cast<Uint32>(std::lround(r)) << 16) |
                     (static_cast<Uint32>(std::lround(g)) << 8) | static_cast<Uint32>(std::lround(b));
        }
    }
    SDL_UnlockSurface(s);
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
}

TTF_Font* openFont(const std::filesystem::path& path, int size) {
    TTF_Font* font = TTF_OpenFont(path.string().c_str(), size);
    if (!font) {
        std::fprintf(stderr, "make_slides: cannot open %s: %s\n", path.string().c_str(), TTF_GetError());
        std::exit(1);
    }
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    if (argc < 2 || argc > 3 || help) {
        std::fprintf(help ? stdout : stderr, "usage: %s ASSETS_DIR [PREVIEW_DIR]\n", argv[0]);
        return help ? 0 : 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path out = assets / "tutorial";
    std::filesystem::create_directories(out);

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_slides: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    const std::filesystem::path fontPath = assets / "fonts" / "DejaVuSansMono.ttf";
    Fonts f;
    f.title = openFont(fontPath, 46);
    f.body = openFont(fontPath, SLIDE_BODY_FONT);
    f.board = openFont(fontPath, 38);
    f.small = openFont(fontPath, 28);
    TTF_SetFontStyle(f.title, TTF_STYLE_BOLD);
    // Upright no text is smaller than the body font the game is told of.
    Fonts up;
    up.title = openFont(fontPath, 52);
    up.body = openFont(fontPath, UPRIGHT_SLIDE_BODY_FONT);
    up.board = openFont(fontPath, 40);
    up.small = openFont(fontPath, UPRIGHT_SLIDE_BODY_FONT);
    TTF_SetFontStyle(up.title, TTF_STYLE_BOLD);

    // The board mock-ups use these symbols; a font without them would
    // silently draw boxes.
    for (char32_t c : {U'¬', U'£'}) {
        if (!TTF_GlyphIsProvided32(f.board, c)) {
            std::fprintf(stderr, "make_slides: font lacks U+%04X\n", static_cast<unsigned>(c));
            return 1;
        }
    }

    const std::filesystem::path lifePath = assets / "icons" / "life.png";
    gLifeIcon = IMG_Load(lifePath.string().c_str());
    if (!gLifeIcon) {
        std::fprintf(stderr, "make_slides: cannot read %s: %s\n", lifePath.string().c_str(), IMG_GetError());
        return 1;
    }

    using Draw = void (*)(Slide&, const Fonts&);
    struct Set {
        std::array<Draw, 6> draws;
        const Fonts* fonts;
        int width, height;
        std::string prefix;
    };
    const std::array<Set, 2> sets{
        {{{slideGoal, slideBoard, slideLikeness, slideAttempts, slideBonus, slideDifficulty}, &f, kWidth, kHeight, ""},
         {{uprightGoal, uprightBoard, uprightLikeness, uprightAttempts, uprightBonus, uprightDifficulty},
          &up,
          kUpWidth,
          kUpHeight,
          "upright-"}}};
    for (const Set& set : sets) {
        for (std::size_t i = 0; i < set.draws.size(); ++i) {
            Slide slide(set.width, set.height);
            set.draws[i](slide, *set.fonts);
            const std::string n = std::to_string(i);
            save(slide.back, out / (set.prefix + "back" + n + ".png"));
            save(slide.fore, out / (set.prefix + "fore" + n + ".png"));
            save(slide.text, out / (set.prefix + "text" + n + ".png"));
            if (argc == 3) {
                std::filesystem::create_directories(argv[2]);
                savePreview(slide, std::filesystem::path(argv[2]) / (set.prefix + "slide" + n + ".png"));
            }
        }
    }

    for (const Fonts* fonts : {&f, &up}) {
        TTF_CloseFont(fonts->title);
        TTF_CloseFont(fonts->body);
        TTF_CloseFont(fonts->board);
        TTF_CloseFont(fonts->small);
    }
    TTF_Quit();
    return 0;
}
