#include "backend/sdl/glyph_atlas.h"

#include <algorithm>

namespace plat::sdl {
namespace {

// A blank's rendering is all transparent: it keeps its box but takes no room in a page.
bool HasInk(SDL_Surface& s) {
    if (s.w <= 0 || s.h <= 0) return false;
    if (s.format->BytesPerPixel != 4 || !s.format->Amask) return true;
    SDL_LockSurface(&s);
    bool ink = false;
    for (int y = 0; y < s.h && !ink; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w && !ink; ++x) ink = (row[x] & s.format->Amask) != 0;
    }
    SDL_UnlockSurface(&s);
    return ink;
}

// SDL_ttf renders a glyph as the one-character UTF-8 text.
bool Utf8(char32_t code, char (&out)[5]) {
    if (code > 0x10FFFF) return false;
    int n = 0;
    if (code < 0x80) {
        out[n++] = static_cast<char>(code);
    } else if (code < 0x800) {
        out[n++] = static_cast<char>(0xC0 | (code >> 6));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out[n++] = static_cast<char>(0xE0 | (code >> 12));
        out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out[n++] = static_cast<char>(0xF0 | (code >> 18));
        out[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[n++] = static_cast<char>(0x80 | (code & 0x3F));
    }
    out[n] = '\0';
    return true;
}

}  // namespace

GlyphAtlas::Glyph& GlyphAtlas::Measured(TTF_Font* font, char32_t code) {
    if (auto it = glyphs_.find(code); it != glyphs_.end()) return it->second;
    Glyph glyph;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(code), &minX, &maxX, &minY, &maxY, &advance) == 0) {
        glyph.box.advance = advance;
        glyph.box.left = minX;
        glyph.box.top = std::max(0, maxY - TTF_FontAscent(font));
    }
    glyph.box.height = TTF_FontHeight(font);
    char text[5];
    int w = 0;
    int h = 0;
    // A rendering is the size SDL_ttf measures the text; with no width it renders nothing.
    if (code != U'\n' && code != U'\r' && Utf8(code, text) && TTF_SizeUTF8(font, text, &w, &h) == 0 && w > 0) {
        glyph.box.width = w;
        glyph.box.height = h;
    } else {
        glyph.rendered = true;  // nothing to render
    }
    return glyphs_.emplace(code, glyph).first->second;
}

const GlyphBox& GlyphAtlas::Box(TTF_Font* font, char32_t code) { return Measured(font, code).box; }

const GlyphAtlas::Glyph& GlyphAtlas::Get(SDL_Renderer* renderer, TTF_Font* font, char32_t code) {
    Glyph& glyph = Measured(font, code);
    if (glyph.rendered) return glyph;
    glyph.rendered = true;
    SurfacePtr surface(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(code), colour_));
    ++renders_;
    if (surface && HasInk(*surface)) Place(renderer, *surface, glyph);
    return glyph;
}

bool GlyphAtlas::Place(SDL_Renderer* renderer, const SDL_Surface& pixels, Glyph& glyph) {
    const int w = pixels.w;
    const int h = pixels.h;
    const auto fits = [&](const Page& p) { return p.x + w <= p.width && p.y + std::max(p.shelf, h) <= p.height; };
    const auto nextShelf = [&](const Page& p) { return p.y + p.shelf + h <= p.height && w <= p.width; };
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    if (page && !fits(*page) && nextShelf(*page)) {
        page->y += page->shelf;
        page->x = 0;
        page->shelf = 0;
    }
    if (!page || !fits(*page)) {
        // Pages are 16 glyphs wide and grow in rows (1, 2, 4, then 8), so a size that draws
        // a few characters costs a strip and the whole character set about a page; a large size
        // grows by strips of at most PAGE_BYTES instead, so its last page is never mostly empty.
        Page fresh;
        fresh.width = std::max(w, 16 * std::max(glyph.box.advance, 1));
        const int rowBytes = fresh.width * std::max(h, 1) * 4;
        const int rows = std::clamp(PAGE_BYTES / rowBytes, 1, 1 << std::min<std::size_t>(pages_.size(), 3));
        fresh.height = std::max(h, rows * h);
        fresh.texture.reset(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, fresh.width, fresh.height));
        if (!fresh.texture) return false;
        // Blank pixels: the copies never read outside a glyph, but a clean page is easy to inspect.
        // Unstaged pages are the software renderer's, whose textures SDL makes zeroed already.
        if (staged_) {
            fresh.staging.assign(static_cast<std::size_t>(fresh.width) * static_cast<std::size_t>(fresh.height), 0);
            fresh.pending = {0, 0, fresh.width, fresh.height};
        }
        SDL_SetTextureBlendMode(fresh.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(fresh.texture.get(), SDL_ScaleModeNearest);
        pages_.push_back(std::move(fresh));
        page = &pages_.back();
    }
    SurfacePtr converted;
    const SDL_Surface* source = &pixels;
    if (pixels.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&pixels), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return false;
        source = converted.get();
    }
    glyph.source = SDL_Rect{page->x, page->y, w, h};
    if (staged_) {
        for (int row = 0; row < h; ++row) {
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(source->pixels) + row * source->pitch);
            std::copy(from, from + w,
                      page->staging.begin() + static_cast<std::ptrdiff_t>((page->y + row) * page->width + page->x));
        }
        if (page->pending.w > 0)
            SDL_UnionRect(&page->pending, &glyph.source, &page->pending);
        else
            page->pending = glyph.source;
    } else {
        SDL_UpdateTexture(page->texture.get(), &glyph.source, source->pixels, source->pitch);
    }
    glyph.page = page->texture.get();
    page->x += w;
    page->shelf = std::max(page->shelf, h);
    return true;
}

void GlyphAtlas::Upload() {
    for (auto& p : pages_) {
        if (p.pending.w <= 0 || p.pending.h <= 0) continue;
        const std::size_t first = static_cast<std::size_t>(p.pending.y) * static_cast<std::size_t>(p.width) +
                                  static_cast<std::size_t>(p.pending.x);
        SDL_UpdateTexture(p.texture.get(), &p.pending, p.staging.data() + first, p.width * 4);
        p.pending = {};
    }
}

std::size_t GlyphAtlas::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& p : pages_)
        bytes += static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4 + p.staging.size() * 4;
    return bytes;
}

}  // namespace plat::sdl
