#include "backend/sdl/scene_painter.h"

#include <algorithm>
#include <unordered_set>

namespace plat::sdl {
namespace {

constexpr std::uint64_t GUI_KEY = std::uint64_t{1} << 63;
// Sizes piled up by a window drag are dropped once there are more than this.
constexpr std::size_t KEEP_ATLASES = 24;
// Past this share of the output a partial repaint costs more than a full one.
constexpr double FULL_SHARE = 0.5;

std::uint32_t Pack(const Colour& c) {
    return (std::uint32_t{ToByte(c.r)} << 24) | (std::uint32_t{ToByte(c.g)} << 16) | (std::uint32_t{ToByte(c.b)} << 8) |
           ToByte(c.a);
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Unions rectangles until no two overlap, so every pixel is repainted by exactly one pass.
void MergeOverlapping(std::vector<SDL_Rect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                if (Overlap(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                } else {
                    ++j;
                }
            }
    }
}

}  // namespace

bool ScenePainter::Item::Same(const Item& o) const {
    return kind == o.kind && key == o.key && bounds.x == o.bounds.x && bounds.y == o.bounds.y &&
           bounds.w == o.bounds.w && bounds.h == o.bounds.h && dst.x == o.dst.x && dst.y == o.dst.y &&
           dst.w == o.dst.w && dst.h == o.dst.h && colour == o.colour && revision == o.revision &&
           pixelSize == o.pixelSize && align == o.align && name == o.name;
}

const std::vector<SDL_Rect>& ScenePainter::Paint(SDL_Renderer* renderer, Scene& scene, int pixelWidth, int pixelHeight,
                                                 const SafeInsets& keepClear) {
    ++frame_;
    SDL_RendererInfo info{};
    // SDL's software blitter is about three times slower with colour modulation.
    const bool bake = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const Viewport view =
        Viewport::Fit(pixelWidth, pixelHeight, scene.ReferenceWidth(), scene.ReferenceHeight(), keepClear);
    const SDL_Rect whole{0, 0, pixelWidth, pixelHeight};
    const bool newSize = pixelWidth != lastWidth_ || pixelHeight != lastHeight_;
    bool full = !valid_ || &scene != lastScene_ || renderer != lastRenderer_ || newSize ||
                Pack(scene.CameraColour()) != Pack(cleared_);
    const bool sameView = view.scale == lastView_.scale && view.offsetX == lastView_.offsetX &&
                          view.offsetY == lastView_.offsetY && bake == bakeColours_;
    bakeColours_ = bake;
    lastView_ = view;
    changed_.clear();
    const bool listed = scene.TakeChanges(changes_, changed_);
    dirty_.clear();
    if (!full && listed && sameView) {
        Refresh(scene, pixelWidth, pixelHeight, view, dirty_);
    } else {
        previous_.swap(items_);
        items_.clear();
        itemElements_.clear();
        itemOf_.clear();
        guiLayouts_.clear();
        if (view.Visible()) Collect(scene.Root(), {0.0f, 0.0f}, view);
        elementItems_ = items_.size();
        if (view.Visible()) CollectGui(scene, pixelWidth, pixelHeight);
        if (!full) full = !Diff(dirty_);
    }
    if (!full) {
        if (partial_) dirty_.insert(dirty_.end(), outlines_.begin(), outlines_.end());
        for (auto& r : dirty_) SDL_IntersectRect(&r, &whole, &r);
        std::erase_if(dirty_, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
        // Nothing drawn differs: no pixel to change, nothing to present.
        if (dirty_.empty()) return dirty_;
        if (!partial_) full = true;
    }
    if (!full) {
        Grow(dirty_);
        double area = 0.0;
        for (const auto& r : dirty_) area += static_cast<double>(r.w) * static_cast<double>(r.h);
        full = area > FULL_SHARE * static_cast<double>(pixelWidth) * static_cast<double>(pixelHeight);
    }
    if (full) dirty_.assign(1, whole);

    cleared_ = scene.CameraColour();
    FindCovers(whole);
    for (const auto& area : dirty_) Draw(renderer, full ? SDL_Rect{} : area);
    SDL_RenderSetClipRect(renderer, nullptr);
    outlines_.clear();
    if (showDirty_ && !full) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        for (const auto& r : dirty_) SDL_RenderDrawRect(renderer, &r);
        outlines_ = dirty_;
    }
    ++(full ? fullPaints_ : partialPaints_);

    if (newSize) ForgetOlderSizes();
    valid_ = true;
    lastScene_ = &scene;
    lastRenderer_ = renderer;
    lastWidth_ = pixelWidth;
    lastHeight_ = pixelHeight;
    SweepLayouts(scene);
    if (atlases_.size() > KEEP_ATLASES)
        std::erase_if(atlases_, [&](auto& entry) {
            if (entry.second.lastUse == frame_) return false;
            droppedRenders_ += entry.second.atlas->Renders();
            return true;
        });
    baked_.Trim(frame_);
    fonts_.EndFrame();
    return dirty_;
}

void ScenePainter::ForgetOlderSizes() {
    // Glyph pages and pictures are made at their size on screen. After the first paint at a new
    // size, what it drew and what the size before drew stay (for a way back: a maximise undone);
    // what only sizes before those drew goes (a drag leaves many).
    std::erase_if(atlases_, [&](auto& entry) {
        if (entry.second.lastUse >= sizeFrom_) return false;
        droppedRenders_ += entry.second.atlas->Renders();
        return true;
    });
    baked_.ForgetUnusedSince(sizeFrom_);
    sizeFrom_ = frame_;
}

void ScenePainter::Refresh(Scene& scene, int pixelWidth, int pixelHeight, const Viewport& view,
                           std::vector<SDL_Rect>& dirty) {
    for (const std::uint64_t id : changed_) {
        const auto it = itemOf_.find(id);
        if (it == itemOf_.end()) continue;  // hidden, or a panel: draws nothing either way
        Item& item = items_[it->second];
        const Element& e = *itemElements_[it->second];
        Item made = MakeItem(e, e.WorldRect(), view);
        if (made.Same(item)) continue;
        dirty.push_back(item.bounds);
        dirty.push_back(made.bounds);
        item = std::move(made);
    }
    // The OnGUI texts are few and asked for afresh every frame.
    previous_.assign(items_.begin() + static_cast<std::ptrdiff_t>(elementItems_), items_.end());
    items_.resize(elementItems_);
    guiLayouts_.clear();
    if (view.Visible()) CollectGui(scene, pixelWidth, pixelHeight);
    const std::size_t now = items_.size() - elementItems_;
    for (std::size_t i = 0; i < std::max(now, previous_.size()); ++i) {
        const Item* was = i < previous_.size() ? &previous_[i] : nullptr;
        const Item* is = i < now ? &items_[elementItems_ + i] : nullptr;
        if (was && is && was->Same(*is)) continue;
        if (was) dirty.push_back(was->bounds);
        if (is) dirty.push_back(is->bounds);
    }
}

bool ScenePainter::Diff(std::vector<SDL_Rect>& dirty) const {
    std::unordered_map<std::uint64_t, std::size_t> before;
    before.reserve(previous_.size());
    for (std::size_t i = 0; i < previous_.size(); ++i) before.emplace(previous_[i].key, i);
    std::vector<bool> kept(previous_.size(), false);
    bool ordered = true;
    std::size_t last = 0;
    bool any = false;
    for (const auto& item : items_) {
        const auto it = before.find(item.key);
        if (it == before.end()) {
            dirty.push_back(item.bounds);
            continue;
        }
        const Item& old = previous_[it->second];
        kept[it->second] = true;
        if (!item.Same(old)) {
            dirty.push_back(old.bounds);
            dirty.push_back(item.bounds);
        }
        // A change of drawing order changes what covers what: repaint everything.
        if (any && it->second < last) ordered = false;
        last = it->second;
        any = true;
    }
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!kept[i]) dirty.push_back(previous_[i].bounds);
    return ordered;
}

void ScenePainter::Grow(std::vector<SDL_Rect>& dirty) const {
    // A scaled picture drawn through a clip may sample differently at the clip's edge, so a
    // rectangle that touches a picture takes all of it.
    for (bool grown = true; grown;) {
        MergeOverlapping(dirty);
        grown = false;
        for (auto& r : dirty)
            for (const auto& item : items_)
                if (item.kind == ItemKind::Image && !item.name.empty() && Overlap(item.bounds, r) &&
                    !Inside(item.bounds, r)) {
                    r = Union(r, item.bounds);
                    grown = true;
                }
    }
}

void ScenePainter::Draw(SDL_Renderer* renderer, const SDL_Rect& area) {
    const bool clipped = area.w > 0 && area.h > 0;
    // A window has no transparency: the camera colour is always drawn opaque.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(cleared_.r), ToByte(cleared_.g), ToByte(cleared_.b), 255);
    if (clipped) {
        SDL_RenderSetClipRect(renderer, &area);
        SDL_RenderFillRect(renderer, &area);
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderClear(renderer);
    }
    drawn_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (clipped && !Overlap(item.bounds, area)) continue;
        if (!Covered(i)) DrawItem(renderer, item);
        // A covered picture is only checked, so a missing one is reported when the scene first
        // holds it; it is decoded when it shows (a first launch's panel covers three slides).
        else if (item.kind == ItemKind::Image)
            images_.Check(item.name);
    }
}

void ScenePainter::FindCovers(const SDL_Rect& whole) {
    // An item wholly under a later opaque fill changes no pixel, so it is not drawn and its
    // glyphs are not rendered (a first launch shows a consent panel over the whole tutorial).
    // Only large fills are looked for: a cell covers nothing drawn before it. A fill that is
    // itself covered may stay a cover: what it holds, the fill over it holds too.
    const double least = static_cast<double>(whole.w) * static_cast<double>(whole.h) / 16.0;
    covers_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.kind == ItemKind::Fill && Channel(item.colour, 0) == 255 &&
            static_cast<double>(item.dst.w) * static_cast<double>(item.dst.h) >= least)
            covers_.emplace_back(i, item.dst);
    }
}

// Asked only of the items a repaint reaches, so a frame that repaints a few cells looks at a
// few items, not at every item against every cover.
bool ScenePainter::Covered(std::size_t index) const {
    const SDL_Rect& bounds = items_[index].bounds;
    if (bounds.w <= 0 || bounds.h <= 0) return false;
    for (auto c = covers_.rbegin(); c != covers_.rend() && c->first > index; ++c)
        if (Inside(bounds, c->second)) return true;
    return false;
}

void ScenePainter::Collect(const Element& e, Vec2 origin, const Viewport& view) {
    if (!e.ActiveSelf()) return;
    const Rect& local = e.LocalRect();
    const Rect world{origin.x + local.x, origin.y + local.y, local.w, local.h};
    if (e.Kind() != ElementKind::Panel) {
        // An entry even when it draws nothing now, so a later change finds its place.
        itemOf_[e.Id()] = items_.size();
        itemElements_.push_back(&e);
        items_.push_back(MakeItem(e, world, view));
    }
    for (std::size_t i = 0; i < e.ChildCount(); ++i) Collect(e.Child(i), {world.x, world.y}, view);
}

ScenePainter::Item ScenePainter::MakeItem(const Element& e, const Rect& world, const Viewport& view) {
    Item item;
    item.key = e.Id();
    const Colour& colour = e.GetColour();
    if (colour.a <= 0.0f) return item;
    if (e.Kind() == ElementKind::Text) return MakeText(e, world, view);
    item.dst = ToSdl(view.Snap(world));
    if (item.dst.w <= 0 || item.dst.h <= 0) {
        item.dst = {};
        return item;
    }
    item.kind = e.Image().empty() ? ItemKind::Fill : ItemKind::Image;
    item.bounds = item.dst;
    item.colour = Pack(colour);
    item.name = e.Image();
    return item;
}

std::uint32_t ScenePainter::AtlasColour(std::uint32_t rgba) const {
    // Baked atlases hold their colour (0x01RRGGBB); others are white and tinted when drawn.
    return bakeColours_ ? 0x01000000u | (rgba >> 8) : 0u;
}

GlyphAtlas* ScenePainter::Atlas(int pixelSize, std::uint32_t colour) {
    auto& entry = atlases_[{pixelSize, colour}];
    if (!entry.atlas) {
        const SDL_Color c = colour ? SDL_Color{Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), 255}
                                   : SDL_Color{255, 255, 255, 255};
        entry.atlas = std::make_unique<GlyphAtlas>(c, !bakeColours_);
    }
    entry.lastUse = frame_;
    return entry.atlas.get();
}

TextLayout ScenePainter::Measure(GlyphAtlas& atlas, std::u32string_view text, int pixelSize, int wrap,
                                 TextAlign align) {
    TTF_Font* font = fonts_.At(pixelSize);
    if (!font) return {};
    return LayOut(text, wrap, align, TTF_FontLineSkip(font), [&](char32_t c) { return atlas.Box(font, c); });
}

SDL_Rect ScenePainter::Extent(const TextLayout& layout, GlyphAtlas& atlas) {
    SDL_Rect r{0, 0, layout.width, layout.height};
    for (const auto& g : layout.glyphs) {
        // Measured already, so this only reads the glyph's box.
        const GlyphBox& box = atlas.Box(nullptr, g.code);
        const SDL_Rect glyph{g.x, g.y, std::max(box.width, 1), std::max(box.height, 1)};
        r = Union(r, glyph);
    }
    return r;
}

ScenePainter::Item ScenePainter::MakeText(const Element& e, const Rect& world, const Viewport& view) {
    Item item;
    item.key = e.Id();
    if (e.Text().empty()) return item;
    // Glyphs are rendered at the size they appear on screen; text is never scaled.
    const int pixelSize = std::min(RoundPixel(e.FontSize() * view.scale), FontSet::MAX_PIXEL_SIZE);
    if (pixelSize < 1) return item;
    const PixelRect box = view.Snap(world);
    const int wrap = e.Wrap() ? std::max(box.w, 1) : 0;
    const std::uint32_t colour = Pack(e.GetColour());
    GlyphAtlas& atlas = *Atlas(pixelSize, AtlasColour(colour));
    Layout& cached = layouts_[e.Id()];
    if (cached.revision != e.TextRevision() || cached.pixelSize != pixelSize || cached.wrap != wrap ||
        cached.align != e.Align() || cached.text != e.Text() || (cached.layout.width == 0 && !cached.text.empty())) {
        cached.revision = e.TextRevision();
        cached.pixelSize = pixelSize;
        cached.wrap = wrap;
        cached.align = e.Align();
        cached.text = e.Text();
        cached.layout = Measure(atlas, DecodeUtf8(e.Text()), pixelSize, wrap, e.Align());
        cached.extent = Extent(cached.layout, atlas);
    }
    if (cached.layout.width == 0) return item;
    int x = box.x;
    if (e.Align() == TextAlign::Centre)
        x = box.x + (box.w - cached.layout.width) / 2;
    else if (e.Align() == TextAlign::Right)
        x = box.x + box.w - cached.layout.width;
    const int y = box.y + (box.h - cached.layout.height) / 2;
    item.kind = ItemKind::Text;
    item.dst = {x, y, cached.layout.width, cached.layout.height};
    item.bounds = {x + cached.extent.x, y + cached.extent.y, cached.extent.w, cached.extent.h};
    item.colour = colour;
    item.revision = e.TextRevision();
    item.pixelSize = pixelSize;
    item.align = e.Align();
    item.layout = &cached.layout;
    return item;
}

void ScenePainter::CollectGui(Scene& scene, int pixelWidth, int pixelHeight) {
    // OnGUI texts are laid out in output pixels from the top-left of their rectangle.
    Gui gui = scene.CollectGui(pixelWidth, pixelHeight, drawnBy_);
    // A system font standing in for the game's says so, over everything, in the font it is.
    if (!fonts_.Note().empty() && fonts_.At(16))
        gui.DrawText({8, 8, static_cast<float>(std::max(pixelWidth - 16, 1)), 0}, fonts_.Note(),
                     std::max(14, pixelHeight / 36), {1.0f, 0.85f, 0.2f, 1.0f});
    guiLayouts_.reserve(gui.Commands().size());
    std::uint64_t n = 0;
    for (const auto& command : gui.Commands()) {
        ++n;
        if (command.text.empty() || command.fontSize < 1 || command.colour.a <= 0.0f) continue;
        const int wrap = command.pixels.w >= 1.0f ? RoundPixel(command.pixels.w) : 0;
        const int size = std::min(command.fontSize, FontSet::MAX_PIXEL_SIZE);
        const std::uint32_t colour = Pack(command.colour);
        GlyphAtlas& atlas = *Atlas(size, AtlasColour(colour));
        guiLayouts_.push_back(Measure(atlas, DecodeUtf8(command.text), size, wrap, TextAlign::Left));
        const TextLayout& layout = guiLayouts_.back();
        if (layout.width == 0) continue;
        const SDL_Rect extent = Extent(layout, atlas);
        Item item;
        item.kind = ItemKind::Text;
        item.key = GUI_KEY | n;
        item.dst = {RoundPixel(command.pixels.x), RoundPixel(command.pixels.y), layout.width, layout.height};
        item.bounds = {item.dst.x + extent.x, item.dst.y + extent.y, extent.w, extent.h};
        item.colour = colour;
        item.pixelSize = size;
        item.name = command.text;
        item.layout = &layout;
        items_.push_back(std::move(item));
    }
}

bool ScenePainter::OverDrawn(const SDL_Rect& r) const {
    return std::any_of(drawn_.begin(), drawn_.end(), [&](const SDL_Rect& d) { return Overlap(d, r); });
}

void ScenePainter::DrawItem(SDL_Renderer* renderer, const Item& item) {
    const Uint8 r = Channel(item.colour, 24);
    const Uint8 g = Channel(item.colour, 16);
    const Uint8 b = Channel(item.colour, 8);
    const Uint8 a = Channel(item.colour, 0);
    switch (item.kind) {
        case ItemKind::None:
            return;
        case ItemKind::Fill:
            // An opaque block in the clear colour over nothing drawn yet changes no pixel; every
            // resting cell is one, and software renderers pay for each pixel they fill.
            if (a == 255 && r == ToByte(cleared_.r) && g == ToByte(cleared_.g) && b == ToByte(cleared_.b) &&
                !OverDrawn(item.dst))
                return;
            // An opaque one blends to exactly its own colour: the software renderer fills it
            // straight instead of blending every pixel (a panel over the whole screen).
            SDL_SetRenderDrawBlendMode(renderer, a == 255 && bakeColours_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, r, g, b, a);
            SDL_RenderFillRect(renderer, &item.dst);
            drawn_.push_back(item.dst);
            return;
        case ItemKind::Image:
            if (bakeColours_) {
                if (SDL_Texture* baked = Baked(renderer, item)) {
                    drawn_.push_back(item.dst);
                    SDL_RenderCopy(renderer, baked, nullptr, &item.dst);
                    return;
                }
            }
            if (SDL_Texture* texture = images_.Get(renderer, item.name)) {
                drawn_.push_back(item.dst);
                if (bakeColours_) {
                    if (SDL_Texture* baked =
                            baked_.Get(renderer, texture, item.name, item.dst.w, item.dst.h, item.colour, frame_)) {
                        SDL_RenderCopy(renderer, baked, nullptr, &item.dst);
                        return;
                    }
                }
                SDL_SetTextureColorMod(texture, r, g, b);
                SDL_SetTextureAlphaMod(texture, a);
                SDL_RenderCopy(renderer, texture, nullptr, &item.dst);
            }
            return;
        case ItemKind::Text:
            DrawText(renderer, item);
            drawn_.push_back(item.bounds);
            return;
    }
}

SDL_Texture* ScenePainter::Baked(SDL_Renderer* renderer, const Item& item) {
    const SDL_Rect& d = item.dst;
    if (SDL_Texture* made = baked_.Find(item.name, d.w, d.h, item.colour, frame_)) return made;
    // A picture drawn as it is somewhere has its texture; one only ever drawn at another size
    // or tint is made from the file's decoded pixels, with no texture of them and no copy of
    // them tinted on a render target (a new size or tint makes a new copy from the same pixels).
    if (SDL_Texture* source = images_.Cached(item.name))
        return baked_.Get(renderer, source, item.name, d.w, d.h, item.colour, frame_);
    SDL_Surface* pixels = images_.Pixels(item.name);
    return pixels ? baked_.Make(renderer, *pixels, item.name, d.w, d.h, item.colour, frame_) : nullptr;
}

void ScenePainter::DrawText(SDL_Renderer* renderer, const Item& item) {
    if (!item.layout) return;
    GlyphAtlas& atlas = *Atlas(item.pixelSize, AtlasColour(item.colour));
    TTF_Font* font = fonts_.At(item.pixelSize);
    if (!font) return;
    const Uint8 a = Channel(item.colour, 0);
    if (bakeColours_) {
        // The software renderer copies rectangles exactly; one copy per glyph, no modulation.
        for (const auto& placed : item.layout->glyphs) {
            const GlyphAtlas::Glyph& glyph = atlas.Get(renderer, font, placed.code);
            if (!glyph.page) continue;
            SDL_SetTextureColorMod(glyph.page, 255, 255, 255);
            SDL_SetTextureAlphaMod(glyph.page, a);
            const SDL_Rect dst{item.dst.x + placed.x, item.dst.y + placed.y, glyph.source.w, glyph.source.h};
            SDL_RenderCopy(renderer, glyph.page, &glyph.source, &dst);
        }
        return;
    }
    // Elsewhere a label is one batch of tinted quads per atlas page, after one upload of the
    // glyphs new to the page.
    for (const auto& placed : item.layout->glyphs) atlas.Get(renderer, font, placed.code);
    atlas.Upload();
    const SDL_Color tint{Channel(item.colour, 24), Channel(item.colour, 16), Channel(item.colour, 8), a};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* page = nullptr;
    const auto flush = [&] {
        if (page && !indices.empty()) {
            SDL_SetTextureColorMod(page, 255, 255, 255);
            SDL_SetTextureAlphaMod(page, 255);
            SDL_RenderGeometry(renderer, page, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        }
        vertices.clear();
        indices.clear();
    };
    for (const auto& placed : item.layout->glyphs) {
        const GlyphAtlas::Glyph& glyph = atlas.Get(renderer, font, placed.code);
        if (!glyph.page) continue;
        if (glyph.page != page) {
            flush();
            page = glyph.page;
        }
        int pw = 0;
        int ph = 0;
        SDL_QueryTexture(page, nullptr, nullptr, &pw, &ph);
        const float x0 = static_cast<float>(item.dst.x + placed.x);
        const float y0 = static_cast<float>(item.dst.y + placed.y);
        const float x1 = x0 + static_cast<float>(glyph.source.w);
        const float y1 = y0 + static_cast<float>(glyph.source.h);
        const float u0 = static_cast<float>(glyph.source.x) / static_cast<float>(pw);
        const float v0 = static_cast<float>(glyph.source.y) / static_cast<float>(ph);
        const float u1 = static_cast<float>(glyph.source.x + glyph.source.w) / static_cast<float>(pw);
        const float v1 = static_cast<float>(glyph.source.y + glyph.source.h) / static_cast<float>(ph);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{x0, y0}, tint, {u0, v0}});
        vertices.push_back({{x1, y0}, tint, {u1, v0}});
        vertices.push_back({{x1, y1}, tint, {u1, v1}});
        vertices.push_back({{x0, y1}, tint, {u0, v1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    flush();
}

void ScenePainter::SweepLayouts(Scene& scene) {
    // Elements only disappear when the scene's generation moves, so most frames skip the walk.
    if (sweptScene_ == &scene && sweptGeneration_ == Scene::Generation()) return;
    sweptScene_ = &scene;
    sweptGeneration_ = Scene::Generation();
    std::unordered_set<std::uint64_t> alive;
    Scene::Visit(scene.Root(), [&](Element& e) {
        if (e.Kind() == ElementKind::Text) alive.insert(e.Id());
        return true;
    });
    std::erase_if(layouts_, [&](const auto& entry) { return !alive.contains(entry.first); });
}

std::uint64_t ScenePainter::TextRenders() const {
    std::uint64_t n = droppedRenders_;
    for (const auto& [key, entry] : atlases_) n += entry.atlas->Renders();
    return n;
}

std::size_t ScenePainter::AtlasBytes() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : atlases_) n += entry.atlas->Bytes();
    return n;
}

void ScenePainter::DropTextures() {
    for (const auto& [key, entry] : atlases_) droppedRenders_ += entry.atlas->Renders();
    atlases_.clear();
    baked_.Clear();
    images_.Clear();
    valid_ = false;
}

}  // namespace plat::sdl
