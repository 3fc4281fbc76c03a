/*
 * Paints a scene in one pass: Paint clears the output, PaintTree walks the elements from the root
 * and hands texts to PaintText, and PaintGui adds the OnGUI texts last. Textures come from the
 * caches, which are tidied at the end of the frame. cleared_, bakeColours_ and drawn_ are set anew
 * by Paint before the walk, because the tree painting relies on them.
 */
#include "platform/sdl/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace plat::sdl {
namespace {

void SetDrawColour(SDL_Renderer* renderer, const Colour& c, bool opaque) {
    SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), opaque ? 255 : ToByte(c.a));
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Compares what would reach the screen, as two slightly different floats can give the same byte.
// Alpha is left out; the caller checks it.
bool SameBytes(const Colour& a, const Colour& b) {
    return ToByte(a.r) == ToByte(b.r) && ToByte(a.g) == ToByte(b.g) && ToByte(a.b) == ToByte(b.b);
}

}  // namespace

void ScenePainter::Paint(SDL_Renderer* renderer, Scene& scene, int pixelWidth, int pixelHeight, const SafeInsets& keepClear) {
    // A window has no transparency: the camera colour is always drawn opaque.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SetDrawColour(renderer, scene.CameraColour(), true);
    SDL_RenderClear(renderer);
    cleared_ = scene.CameraColour();
    SDL_RendererInfo info{};
    // SDL's software blitter is about three times slower with colour modulation.
    bakeColours_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Rectangles left from the last frame would make OverDrawn report overlaps that no longer
    // exist.
    drawn_.clear();
    const Viewport view =
        Viewport::Fit(pixelWidth, pixelHeight, scene.ReferenceWidth(), scene.ReferenceHeight(), keepClear);
    if (view.Visible()) {
        PaintTree(renderer, scene.Root(), {0.0f, 0.0f}, view);
        PaintGui(renderer, scene, pixelWidth, pixelHeight);
    }
    SweepLabels(scene);
    fonts_.EndFrame();
}

// An inactive element hides its whole subtree, while a fully transparent one still has its
// children painted.
void ScenePainter::PaintTree(SDL_Renderer* renderer, const Element& e, Vec2 origin, const Viewport& view) {
    if (!e.ActiveSelf()) return;
    const Rect& local = e.LocalRect();
    // Positions are relative to the parent: a child at (10, 5) in a parent at (100, 50) lands at
    // (110, 55).
    const Rect world{origin.x + local.x, origin.y + local.y, local.w, local.h};
    const Colour& colour = e.GetColour();
    if (e.Kind() == ElementKind::Image && colour.a > 0.0f) {
        const SDL_Rect dst = ToSdl(view.Snap(world));
        if (e.Image().empty()) {
            // An opaque block in the clear colour over nothing drawn yet changes no pixel; every
            // resting cell is one, and software renderers pay for each pixel they fill.
            if (!(SameBytes(colour, cleared_) && colour.a >= 1.0f && !OverDrawn(dst))) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SetDrawColour(renderer, colour, false);
                SDL_RenderFillRect(renderer, &dst);
                drawn_.push_back(dst);
            }
        } else if (SDL_Texture* texture = images_.Get(renderer, e.Image())) {
            drawn_.push_back(dst);
            SDL_SetTextureColorMod(texture, ToByte(colour.r), ToByte(colour.g), ToByte(colour.b));
            SDL_SetTextureAlphaMod(texture, ToByte(colour.a));
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
        }
    } else if (e.Kind() == ElementKind::Text && colour.a > 0.0f) {
        PaintText(renderer, e, world, view);
    }
    for (std::size_t i = 0; i < e.ChildCount(); ++i) PaintTree(renderer, e.Child(i), {world.x, world.y}, view);
}

// Rectangles that merely touch do not overlap: one spanning x from 0 to 10 leaves a neighbour
// starting at 10 free.
bool ScenePainter::OverDrawn(const SDL_Rect& r) const {
    return std::any_of(drawn_.begin(), drawn_.end(), [&](const SDL_Rect& d) {
        return d.x < r.x + r.w && r.x < d.x + d.w && d.y < r.y + r.h && r.y < d.y + d.h;
    });
}

void ScenePainter::PaintText(SDL_Renderer* renderer, const Element& e, const Rect& world, const Viewport& view) {
    if (e.Text().empty()) return;
    // Glyphs are rendered at the size they appear on screen; text textures are never scaled.
    const int pixelSize = RoundPixel(e.FontSize() * view.scale);
    if (pixelSize < 1) return;
    const PixelRect box = view.Snap(world);
    const Colour& c = e.GetColour();
    // Bytes 255, 128, 0 give 0x01FF8000. The leading 01 keeps baked black, 0x01000000, apart from
    // the 0 that means not baked. Alpha is not included, so a fading text keeps its key.
    const std::uint32_t baked =
        bakeColours_ ? 0x01000000u | (std::uint32_t{ToByte(c.r)} << 16) | (std::uint32_t{ToByte(c.g)} << 8) | ToByte(c.b)
                     : 0u;
    // A wrap width of 0 means no wrapping, so a wrapped text in a box without width asks for 1
    // instead. The size is capped here so that all sizes above the maximum share one key.
    const LabelKey key{e.Id(), e.TextRevision(), std::min(pixelSize, FontSet::MAX_PIXEL_SIZE),
                       e.Wrap() ? std::max(box.w, 1) : 0, e.Align(), baked};
    const TextTexture* text = labels_.Get(renderer, fonts_, key, e.Text());
    if (!text) return;
    int x = box.x;
    // A text 120 wide in a box at x = 10, 200 wide, starts at 50 when centred and at 90 when
    // right-aligned. A text wider than its box sticks out on both sides or on the left.
    if (e.Align() == TextAlign::Centre) x = box.x + (box.w - text->width) / 2;
    else if (e.Align() == TextAlign::Right) x = box.x + box.w - text->width;
    const int y = box.y + (box.h - text->height) / 2;
    CopyTinted(renderer, *text, x, y, e.GetColour());
    // Recorded so that a later block in the clear colour is still painted where it has to cover
    // this text.
    drawn_.push_back(SDL_Rect{x, y, text->width, text->height});
}

void ScenePainter::PaintGui(SDL_Renderer* renderer, Scene& scene, int pixelWidth, int pixelHeight) {
    // OnGUI texts are laid out in output pixels from the top-left of their rectangle.
    const Gui gui = scene.CollectGui(pixelWidth, pixelHeight);
    for (const auto& command : gui.Commands()) {
        if (command.text.empty() || command.fontSize < 1 || command.colour.a <= 0.0f) continue;
        // A rectangle less than one pixel wide sets no limit, and its text is not wrapped.
        const int wrap = command.pixels.w >= 1.0f ? RoundPixel(command.pixels.w) : 0;
        const int size = std::min(command.fontSize, FontSet::MAX_PIXEL_SIZE);
        if (const TextTexture* text = guiTexts_.Get(renderer, fonts_, command.text, size, wrap))
            CopyTinted(renderer, *text, RoundPixel(command.pixels.x), RoundPixel(command.pixels.y),
                       command.colour);
    }
    guiTexts_.EndFrame();
}

// Collects the ids of the text elements still in the tree and lets the label cache drop the
// others. The scene's address is compared as well as the generation, so a change of scene also
// causes a sweep.
void ScenePainter::SweepLabels(Scene& scene) {
    // Elements only disappear when the scene's generation moves, so most frames skip the walk.
    if (sweptScene_ == &scene && sweptGeneration_ == Scene::Generation()) return;
    sweptScene_ = &scene;
    sweptGeneration_ = Scene::Generation();
    std::unordered_set<std::uint64_t> alive;
    Scene::Visit(scene.Root(), [&](Element& e) {
        if (e.Kind() == ElementKind::Text) alive.insert(e.Id());
        return true;
    });
    labels_.KeepOnly(alive);
}

// The sweep marks can stay as they are: the emptied label cache fills again only from elements
// painted later.
void ScenePainter::DropTextures() {
    labels_.Clear();
    guiTexts_.Clear();
    images_.Clear();
    fonts_.Clear();
}

}  // namespace plat::sdl
