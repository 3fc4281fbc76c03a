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
// It writes assets/tutorial/{back,fore,text}{0..5}.png, rendered with
// assets/fonts/DejaVuSansMono.ttf. Then, losslessly, to halve what a phone
// downloads: optipng -o7 -nc -nb -strip all assets/tutorial/*.png (Debian's
// optipng; -nc -nb keep them 8-bit RGBA). With a second folder it also writes
// slideN.png there: the layers composed as the game shows them in the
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

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 600;
constexpr int kMargin = 60;

// One layer's coverage; the colour is always white.
class Layer {
public:
    Layer() : alpha_(static_cast<std::size_t>(kWidth) * kHeight, 0.0f) {}

    // Paints coverage s over what is there.
    void paint(int x, int y, float s) {
        if (float* d = at(x, y)) *d = s + *d * (1.0f - s);
    }
    // Removes coverage s from what is there (cuts letters out of a block).
    void cut(int x, int y, float s) {
        if (float* d = at(x, y)) *d *= 1.0f - s;
    }
    float get(int x, int y) const { return alpha_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)]; }

private:
    float* at(int x, int y) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return nullptr;
        return &alpha_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }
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
void chrome(Slide& slide, const Fonts& f, const std::string& title) {
    frameRect(slide.back, 8, 8, kWidth - 16, kHeight - 16, 3);
    text(slide.fore, f.title, title, kMargin, 28);
    fillRect(slide.fore, kMargin, 96, kWidth - 2 * kMargin, 4);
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

void save(const Layer& layer, const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kWidth; ++x) {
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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kWidth; ++x) {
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
    f.body = openFont(fontPath, 34);
    f.board = openFont(fontPath, 38);
    f.small = openFont(fontPath, 28);
    TTF_SetFontStyle(f.title, TTF_STYLE_BOLD);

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
    const std::array<Draw, 6> draws{slideGoal, slideBoard, slideLikeness, slideAttempts, slideBonus, slideDifficulty};
    for (std::size_t i = 0; i < draws.size(); ++i) {
        Slide slide;
        draws[i](slide, f);
        const std::string n = std::to_string(i);
        save(slide.back, out / ("back" + n + ".png"));
        save(slide.fore, out / ("fore" + n + ".png"));
        save(slide.text, out / ("text" + n + ".png"));
        if (argc == 3) {
            std::filesystem::create_directories(argv[2]);
            savePreview(slide, std::filesystem::path(argv[2]) / ("slide" + n + ".png"));
        }
    }

    TTF_CloseFont(f.title);
    TTF_CloseFont(f.body);
    TTF_CloseFont(f.board);
    TTF_CloseFont(f.small);
    TTF_Quit();
    return 0;
}
