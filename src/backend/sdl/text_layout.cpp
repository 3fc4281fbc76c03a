/*
 * Turns UTF-8 text into code points and places them as glyphs in a box, aligned and optionally
 * wrapped. The caller supplies glyph measurements through a callback, so nothing here renders. The
 * layout first cuts the text into lines, then measures them all, and only then places glyphs,
 * because alignment needs the final width.
 */
#include "backend/sdl/text_layout.h"

#include <algorithm>

namespace plat::sdl {
namespace {

bool Delimiter(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

struct LineSize {
    int width = 0;
    int height = 0;
};

// The box of one line and where each glyph's rendering sits in it: glyphs start at the pen
// (less a negative bearing), and the box reaches from the leftmost ink to the furthest of
// the pen's end and the last rendering's right edge.
LineSize PlaceLine(std::u32string_view line, const std::function<GlyphBox(char32_t)>& box, int y,
                   std::vector<PlacedGlyph>* out) {
    int pen = 0;
    int minX = 0;
    for (char32_t c : line) {
        const GlyphBox g = box(c);
        // minX never rises above 0. With a first glyph of left -2, advance 10 and width 11, minX
        // is -2, that glyph lands at x 0 and the next pen position at 12.
        minX = std::min(minX, pen + g.left);
        pen += g.advance;
    }
    int top = 0;
    for (char32_t c : line) top = std::max(top, box(c).top);
    LineSize size{pen - minX, 0};
    pen = 0;
    for (char32_t c : line) {
        const GlyphBox g = box(c);
        const int x = pen + std::min(g.left, 0) - minX;
        // Glyphs with a smaller top are pushed down by the difference, which keeps the line on one
        // baseline.
        const int down = top - g.top;
        size.width = std::max(size.width, x + g.width);
        size.height = std::max(size.height, down + g.height);
        if (out) out->push_back({c, x, y + down});
        pen += g.advance;
    }
    return size;
}

// How many characters of text fit in width pixels (at least one).
std::size_t Fitting(std::u32string_view text, int width, const std::function<GlyphBox(char32_t)>& box) {
    int pen = 0;
    int minX = 0;
    int maxX = 0;
    std::size_t n = 0;
    for (char32_t c : text) {
        const GlyphBox g = box(c);
        const int x = pen + std::min(g.left, 0);
        const int nextMin = std::min(minX, pen + g.left);
        const int nextMax = std::max({maxX, x + g.width, pen + g.advance});
        // Tested before the extremes are stored, so the glyph that overflows is not counted.
        if (nextMax - nextMin > width) break;
        minX = nextMin;
        maxX = nextMax;
        pen += g.advance;
        ++n;
    }
    // A zero would never match the caller's i + 1 == fit test, and the text would then not be
    // broken at that width.
    return std::max<std::size_t>(n, 1);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, or -1 when it cannot
        // start a sequence. E2 82 AC has two: 0x2, then 0x82, then 0x20AC.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cont >> 6) != 2)
                ok = false;
            else
                c = (c << 6) | (cont & 0x3Fu);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped after a bad sequence, so a valid character right behind it
            // is still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout LayOut(std::u32string_view text, int wrapWidth, TextAlign align, int lineSkip,
                  const std::function<GlyphBox(char32_t)>& box) {
    TextLayout layout;
    if (text.empty()) return layout;
    // Lines end at '\n'; with a wrap width a line that does not fit breaks after its last
    // delimiter that fits, or inside the word when none does.
    std::vector<std::u32string_view> lines;
    std::u32string_view rest = text;
    while (!rest.empty()) {
        // Without a wrap width, fit is the whole rest and only '\n' ends a line.
        const std::size_t fit = wrapWidth > 0 ? Fitting(rest, wrapWidth, box) : rest.size();
        std::size_t cut = std::u32string_view::npos;
        std::size_t len = 0;
        std::size_t lastBreak = std::u32string_view::npos;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == U'\n') {
                // cut is what the line consumes and len what it keeps, so the newline itself is
                // dropped.
                cut = i + 1;
                len = i;
                break;
            }
            if (wrapWidth > 0 && Delimiter(rest[i])) lastBreak = i;
            if (i + 1 == fit && i + 1 < rest.size()) {
                // A newline right after the last fitting character ends the line by itself;
                // breaking here would add an empty line.
                if (wrapWidth > 0 && rest[i + 1] == U'\n') continue;
                if (lastBreak != std::u32string_view::npos) {
                    // The delimiter stays on its line and counts in the line's width.
                    cut = lastBreak + 1;
                    len = lastBreak + 1;
                } else {
                    cut = i + 1;
                    len = i + 1;
                }
                break;
            }
        }
        if (cut == std::u32string_view::npos) {
            cut = rest.size();
            len = rest.size();
        }
        lines.push_back(rest.substr(0, len));
        rest.remove_prefix(cut);
    }
    int height = 0;
    int widest = 0;
    std::vector<LineSize> sizes;
    for (const auto& line : lines) {
        // A null out only measures.
        sizes.push_back(PlaceLine(line, box, 0, nullptr));
        widest = std::max(widest, sizes.back().width);
        height = std::max(height, sizes.back().height);
    }
    int width = widest;
    // A single left-aligned line shrinks to its own width; otherwise the box keeps the full wrap
    // width, which centring and right alignment work against.
    if (wrapWidth > 0) width = lines.size() <= 1 && align == TextAlign::Left ? std::min(wrapWidth, widest) : wrapWidth;
    layout.width = std::max(width, 1);
    // Three lines with a skip of 20 and a tallest of 24 give 24 + 40 = 64. Non-empty text yields
    // at least one line, so the subtraction cannot wrap.
    layout.height = std::max(height, lineSkip) + lineSkip * static_cast<int>(lines.size() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t first = layout.glyphs.size();
        PlaceLine(lines[i], box, static_cast<int>(i) * lineSkip, &layout.glyphs);
        int shift = 0;
        if (align == TextAlign::Centre)
            shift = (layout.width - sizes[i].width + 1) / 2;
        else if (align == TextAlign::Right)
            shift = layout.width - sizes[i].width;
        // Only the glyphs this line appended move; earlier lines already have their shift.
        for (std::size_t g = first; g < layout.glyphs.size(); ++g) layout.glyphs[g].x += shift;
    }
    return layout;
}

}  // namespace plat::sdl
