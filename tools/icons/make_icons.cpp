// Draws the game's icons in pure white on a transparent background: the
// game tints every image by multiplying it with a palette colour, so only
// the alpha channel carries the drawing. Shapes are signed distance
// functions, so every edge is anti-aliased through alpha.
//
// Build and run from the repository root (no display needed: only
// software surfaces are used, SDL's video subsystem is never started):
//
//   g++ -std=c++20 -O2 -Wall -Wextra tools/icons/make_icons.cpp
//       $(sdl2-config --cflags --libs) -lSDL2_image -o /tmp/make_icons
//   /tmp/make_icons --hicolor desktop/icons assets [/tmp/icons_preview]
//   (each command on one line, split here only for width)
//
// It writes into assets/icons/:
//   life.png, pause.png, return.png, trophy.png   128x128
//   logo_back.png, logo_fore.png                  256x256
//   app_icon.png                                  512x512, opaque
// with --maskable FILE the web app's maskable icon (512x512, the logo smaller) as FILE,
// and with --hicolor the app icon drawn at each size of the desktop's icon
// theme, as THEME_DIR/NxN/apps/zorbatin.png.
// With a second folder it also writes NAME.png there for each icon: the
// icon tinted as the game paints it on the dark background, at full size
// and at the size the scene shows it (scaled bilinearly, as the game's
// textures are), and logo.png with the two logo layers in every palette.
//
// The logo's layers: back is the monitor (the game paints it in the text
// colour) with the prompt cut out a little wider than the prompt itself;
// fore is the prompt ">_" and two lines of output (painted in the accent
// colour). Fore lands in back's cut-outs with a thin gap of background
// around every stroke, so the terminal reads even in the mono palettes,
// where both layers get the same colour.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Signed distance shapes, in the icon's design units (negative inside).

using Shape = std::function<float(float x, float y)>;

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Axis-aligned box from (x0,y0) to (x1,y1) with corner radius r.
Shape box(float x0, float y0, float x1, float y1, float r = 0.0f) {
    return [=](float x, float y) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float qx = std::abs(x - cx) - ((x1 - x0) / 2 - r);
        float qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
        return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

// Stroke of width w from a to b with round caps.
Shape capsule(float ax, float ay, float bx, float by, float w) {
    return [=](float x, float y) {
        float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return length(px - dx * h, py - dy * h) - w / 2;
    };
}

struct Point {
    float x, y;
};

// Any simple polygon (exact distance; sign by the even-odd rule).
Shape polygon(std::vector<Point> v) {
    return [v = std::move(v)](float x, float y) {
        float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            float bx = wx - ex * h, by = wy - ey * h;
            d = std::min(d, bx * bx + by * by);
            bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape unite(std::vector<Shape> parts) {
    return [parts = std::move(parts)](float x, float y) {
        float d = 1e9f;
        for (const Shape& p : parts) d = std::min(d, p(x, y));
        return d;
    };
}

Shape intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape subtract(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Grows (positive r) or shrinks the shape.
Shape offset(Shape a, float r) {
    return [=](float x, float y) { return a(x, y) - r; };
}

// Ring of radius R and width w around (cx,cy).
Shape ring(float cx, float cy, float R, float w) {
    return [=](float x, float y) { return std::abs(length(x - cx, y - cy) - R) - w / 2; };
}

// ---------------------------------------------------------------------------
// Rendering.

// Coverage of one image; the colour is always white.
struct Image {
    int size = 0;
    std::vector<float> alpha;
    float get(int x, int y) const {
        return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    }
};

// Samples a shape drawn in a design square of `design` units onto `size`
// pixels. The pixel's coverage is its centre's distance to the edge, in
// pixels, clamped: a one-pixel anti-aliasing ramp along every edge.
Image render(const Shape& shape, float design, int size) {
    Image img{size, std::vector<float>(static_cast<std::size_t>(size) * static_cast<std::size_t>(size))};
    const float scale = static_cast<float>(size) / design;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = shape((static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale);
            img.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)] =
                std::clamp(0.5f - d * scale, 0.0f, 1.0f);
        }
    return img;
}

void check(SDL_Surface* s, const char* what) {
    if (!s) {
        std::fprintf(stderr, "make_icons: %s: %s\n", what, SDL_GetError());
        std::exit(1);
    }
}

void writePng(SDL_Surface* s, const std::filesystem::path& path) {
    if (IMG_SavePNG(s, path.string().c_str()) != 0) {
        std::fprintf(stderr, "make_icons: cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
        std::exit(1);
    }
    SDL_FreeSurface(s);
}

// White with the coverage as alpha (RGBA PNG, colour type 6).
void save(const Image& img, const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.size, img.size, 32, SDL_PIXELFORMAT_ARGB8888);
    check(s, "create surface");
    SDL_LockSurface(s);
    for (int y = 0; y < img.size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < img.size; ++x) {
            auto a = static_cast<Uint32>(std::lround(img.get(x, y) * 255.0f));
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    writePng(s, path);
}

struct Rgb {
    float r, g, b;
};

// An opaque RGB picture, for the app icon and the previews.
struct Canvas {
    int w, h;
    std::vector<Rgb> px;
    Canvas(int width, int height, Rgb fill)
        : w(width), h(height), px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
    void blend(int x, int y, Rgb c, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        Rgb& d = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a)};
    }
    // Draws img tinted c at (x0,y0), scaled to `size` pixels by bilinear
    // sampling without mipmaps, like SDL's linear texture scaling.
    void draw(const Image& img, int x0, int y0, int size, Rgb c) {
        const float k = static_cast<float>(img.size) / static_cast<float>(size);
        auto at = [&](int x, int y) { return img.get(std::clamp(x, 0, img.size - 1), std::clamp(y, 0, img.size - 1)); };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float u = (static_cast<float>(x) + 0.5f) * k - 0.5f;
                float v = (static_cast<float>(y) + 0.5f) * k - 0.5f;
                int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
                float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
                float a = (at(iu, iv) * (1 - fu) + at(iu + 1, iv) * fu) * (1 - fv) +
                          (at(iu, iv + 1) * (1 - fu) + at(iu + 1, iv + 1) * fu) * fv;
                blend(x0 + x, y0 + y, c, a);
            }
    }
    void save(const std::filesystem::path& path) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        check(s, "create surface");
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                const Rgb& c =
                    px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
                row[3 * x + 0] = static_cast<Uint8>(std::lround(std::clamp(c.r, 0.0f, 255.0f)));
                row[3 * x + 1] = static_cast<Uint8>(std::lround(std::clamp(c.g, 0.0f, 255.0f)));
                row[3 * x + 2] = static_cast<Uint8>(std::lround(std::clamp(c.b, 0.0f, 255.0f)));
            }
        }
        SDL_UnlockSurface(s);
        writePng(s, path);
    }
};

// ---------------------------------------------------------------------------
// The icons. The small ones are designed on a 128-unit square, the logo on
// 256 units. They are shown at 46 (life) to 110 px, so strokes stay at
// least 14 units wide and gaps at least 12: thinner ones blur away when
// the game scales the texture down.

// A pixel-art heart, the classic block life marker: 7 x 6 blocks of 16
// units with slightly rounded outer corners.
Shape lifeShape() {
    constexpr std::array<const char*, 6> rows{".XX.XX.", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};
    constexpr float cell = 16.0f, x0 = 8.0f, y0 = 18.0f;
    std::vector<Shape> blocks;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; rows[r][c]; ++c)
            if (rows[r][c] == 'X') {
                float x = x0 + cell * static_cast<float>(c), y = y0 + cell * static_cast<float>(r);
                // Blocks overlap by a hair so no seam shows between them.
                blocks.push_back(box(x - 0.01f, y - 0.01f, x + cell + 0.01f, y + cell + 0.01f));
            }
    // Rounding: shrink then grow back, which only rounds convex corners.
    return offset(offset(unite(std::move(blocks)), -3.0f), 3.0f);
}

Shape pauseShape() { return unite({box(26, 18, 54, 110, 6), box(74, 18, 102, 110, 6)}); }

// A U-turn arrow: the head points left at the top, the shaft runs right,
// bends down round a half circle and comes back left underneath.
Shape returnShape() {
    constexpr float w = 16.0f;    // stroke width
    constexpr float top = 40.0f;  // upper shaft's centre line
    constexpr float bottom = 102.0f;
    constexpr float cx = 78.0f;  // centre of the bend
    const float R = (bottom - top) / 2, cy = (top + bottom) / 2;
    Shape bend = intersect(ring(cx, cy, R, w), box(cx, 0, 200, 200));
    Shape upper = box(44, top - w / 2, cx, top + w / 2);
    Shape lower = capsule(38, bottom, cx, bottom, w);
    Shape head = polygon({{10, top}, {50, top - 30}, {50, top + 30}});
    return offset(offset(unite({bend, upper, lower, head}), -2.0f), 2.0f);
}

// A cup with two handles on a stem and a stepped base.
Shape trophyShape() {
    // Bowl: straight sides from the rim, closing in a half ellipse.
    Shape bowl =
        unite({box(32, 14, 96, 50, 4), intersect(
                                           [](float x, float y) {
                                               // Ellipse centred (64,50), radii 32 x 34, as a scaled circle.
                                               float dx = (x - 64) / 32, dy = (y - 50) / 34;
                                               return (length(dx, dy) - 1) * 32;  // near enough: the radii are close
                                           },
                                           box(0, 40, 128, 128))});
    Shape handles = unite(
        {intersect(ring(32, 40, 16, 10), box(0, 0, 32, 128)), intersect(ring(96, 40, 16, 10), box(96, 0, 128, 128))});
    Shape stem = polygon({{57, 80}, {71, 80}, {74, 100}, {54, 100}});
    Shape base = unite({box(40, 98, 88, 108, 3), box(32, 106, 96, 118, 4)});
    return unite({bowl, handles, stem, base});
}

// The logo in 256 units. The monitor: a rounded screen on a short stand.
Shape monitorShape() {
    return unite({box(14, 18, 242, 196, 30), polygon({{110, 190}, {146, 190}, {152, 222}, {104, 222}}),
                  box(68, 218, 188, 238, 10)});
}

// What the terminal shows: the prompt ">_" and two lines of output.
Shape promptShape() {
    constexpr float w = 18.0f;
    return unite({capsule(50, 52, 80, 76, w), capsule(80, 76, 50, 100, w),  // ">"
                  box(96, 92, 142, 108, 3),                                 // "_"
                  capsule(50, 134, 200, 134, 14), capsule(50, 160, 150, 160, 14)});
}

// Width of background left between a prompt stroke and the screen round it.
constexpr float kLogoGap = 6.0f;

Shape logoBackShape() { return subtract(monitorShape(), offset(promptShape(), kLogoGap)); }

// The app icon in one colour: the monitor with the prompt cut out.
Shape appLogoShape() { return subtract(monitorShape(), promptShape()); }

// ---------------------------------------------------------------------------
// Previews.

constexpr Rgb kBack{55, 55, 55};
constexpr Rgb kRed{255, 78, 78};
constexpr Rgb kLight{231, 231, 231};

// The icon at full size, then at each size the scene shows it.
void previewIcon(const Image& img, Rgb tint, const std::vector<int>& sizes, const std::filesystem::path& path) {
    constexpr int pad = 20;
    int w = pad + img.size + pad, h = img.size + 2 * pad;
    for (int s : sizes) w += s + pad;
    Canvas c(w, h, kBack);
    c.draw(img, pad, pad, img.size, tint);
    int x = 2 * pad + img.size;
    for (int s : sizes) {
        c.draw(img, x, pad + (img.size - s) / 2, s, tint);
        x += s + pad;
    }
    c.save(path);
}

// The two logo layers at the scene's 230 px in all six palettes (back
// layer in the text colour, fore in the accent colour, on the background).
void previewLogo(const Image& back, const Image& fore, const std::filesystem::path& path) {
    struct Palette {
        Rgb fore, back, text;
    };
    const std::array<Palette, 6> palettes{{{kRed, kBack, kLight},
                                           {{78, 160, 255}, kBack, kLight},
                                           {{78, 255, 86}, kBack, kLight},
                                           {{255, 182, 78}, kBack, kLight},
                                           {kLight, kBack, kLight},
                                           {kBack, kLight, kBack}}};
    constexpr int size = 230, pad = 20;
    Canvas c(static_cast<int>(palettes.size()) * (size + pad) + pad, size + 2 * pad + 90, kBack);
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        const Palette& p = palettes[i];
        int x = pad + static_cast<int>(i) * (size + pad);
        for (int y = 0; y < c.h; ++y)
            for (int xx = x - pad / 2; xx < x + size + pad / 2; ++xx) c.blend(xx, y, p.back, 1);
        c.draw(back, x, pad, size, p.text);
        c.draw(fore, x, pad, size, p.fore);
        // And small, to judge how it holds up.
        c.draw(back, x, pad + size + 10, 64, p.text);
        c.draw(fore, x, pad + size + 10, 64, p.fore);
    }
    c.save(path);
}

// App icon: the logo in red on the dark grey, filling about 70% of the
// square and centred on the monitor's bounding box (it spans 14..242 x
// 18..238 of the 256 units), so launchers that round or crop the
// corners keep all of it. A maskable icon (a web app's, which the phone crops to any shape)
// keeps the whole logo inside the centre circle of 80 % of the square that every mask leaves.
Canvas appIcon(int appSize, float logoShare = 360.0f / 512.0f) {
    const float logoPx = logoShare * static_cast<float>(appSize);
    const float k = 256.0f / logoPx;  // design units per pixel
    const float half = static_cast<float>(appSize) / 2.0f;
    const float ox = half - 128.0f / k, oy = half - 128.0f / k;
    const Shape logo = appLogoShape();
    Canvas app(appSize, appSize, {0x36, 0x36, 0x36});
    for (int y = 0; y < appSize; ++y)
        for (int x = 0; x < appSize; ++x) {
            float d = logo((static_cast<float>(x) + 0.5f - ox) * k, (static_cast<float>(y) + 0.5f - oy) * k);
            app.blend(x, y, {0xFF, 0x4D, 0x4D}, std::clamp(0.5f - d / k, 0.0f, 1.0f));
        }
    return app;
}

// The sizes of the hicolor icon theme that launchers and web app manifests ask for.
constexpr std::array kHicolorSizes{16, 22, 24, 32, 48, 64, 128, 192, 256, 512};

}  // namespace

int main(int argc, char** argv) {
    const bool help = argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    std::filesystem::path hicolor;
    std::filesystem::path maskable;
    while (argc >= 3 && (std::string(argv[1]) == "--hicolor" || std::string(argv[1]) == "--maskable")) {
        (std::string(argv[1]) == "--hicolor" ? hicolor : maskable) = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2 || argc > 3 || help) {
        std::fprintf(help ? stdout : stderr,
                     "usage: %s [--hicolor THEME_DIR] [--maskable FILE] ASSETS_DIR [PREVIEW_DIR]\n", argv[0]);
        return help ? 0 : 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "icons";
    std::filesystem::create_directories(out);
    const bool preview = argc == 3;
    const std::filesystem::path previewDir = preview ? argv[2] : "";
    if (preview) std::filesystem::create_directories(previewDir);

    struct Icon {
        const char* name;
        Shape shape;
        Rgb tint;                // the colour the game paints it in (dark red palette)
        std::vector<int> shown;  // sizes in the scene, in reference pixels
    };
    const std::array<Icon, 4> icons{{{"life", lifeShape(), kRed, {46, 64}},
                                     {"pause", pauseShape(), kLight, {96, 64}},
                                     {"return", returnShape(), kLight, {100, 64}},
                                     {"trophy", trophyShape(), kRed, {110, 100, 64}}}};
    for (const Icon& icon : icons) {
        const Image img = render(icon.shape, 128, 128);
        save(img, out / (std::string(icon.name) + ".png"));
        if (preview) previewIcon(img, icon.tint, icon.shown, previewDir / (std::string(icon.name) + ".png"));
    }

    const Image back = render(logoBackShape(), 256, 256);
    const Image fore = render(promptShape(), 256, 256);
    save(back, out / "logo_back.png");
    save(fore, out / "logo_fore.png");
    if (preview) previewLogo(back, fore, previewDir / "logo.png");

    appIcon(512).save(out / "app_icon.png");
    // The logo's box (228 x 220 of its 256 units) has a diagonal of 1.24 times its drawn size:
    // at 300 px of 512 its corners stay 18 px inside the mask's circle of 410 px.
    if (!maskable.empty()) appIcon(512, 300.0f / 512.0f).save(maskable);
    if (!hicolor.empty()) {
        // The desktop's icon theme wants each size drawn, not scaled from the big one.
        for (int size : kHicolorSizes) {
            const std::string dir = std::to_string(size) + "x" + std::to_string(size);
            std::filesystem::create_directories(hicolor / dir / "apps");
            appIcon(size).save(hicolor / dir / "apps" / "zorbatin.png");
        }
    }
    return 0;
}
