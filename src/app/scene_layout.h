#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/element.h"
#include "engine/scene.h"

// Which way the scene is laid out, and at what size in reference units.
enum class Shape { Landscape, Portrait };
struct LayoutSize {
    Shape shape = Shape::Landscape;
    float width = 1600.0f;
    float height = 900.0f;
    friend bool operator==(const LayoutSize&, const LayoutSize&) = default;
};

// The layout a screen of that many pixels shows: landscape at 1600 x 900 unless the screen is
// taller than wide, then portrait, 900 to 1200 wide and 1600 to 2400 tall, so that a reference
// unit is never smaller upright than it is on the same screen turned sideways.
LayoutSize LayoutFor(int pixelWidth, int pixelHeight);
const char* ShapeName(Shape shape);

// Touch targets of menu-terminal words and settings rows reach at least this tall (44 CSS
// pixels on a phone 390 CSS pixels across, the smallest scale the layouts are drawn at).
constexpr float MIN_TOUCH_HEIGHT = 104.0f;

// The scene as the scene description built it is the landscape layout; this component keeps
// that placement and, when the screen changes shape, places the same elements for the new
// one. Elements keep their names, groups and bindings: only rectangles, font sizes and
// alignment change, each through the element's own setters.
class SceneLayout : public plat::Component {
public:
    static inline plat::InstanceCache<SceneLayout> Instance;
    static SceneLayout& Get() { return Instance.Get(); }

    // Records the landscape placement of every element built so far (the end of the description).
    void Capture();
    void OnScreenChanged() override;
    // Lays the scene out for that size now (a screen change does it by itself).
    void Apply(const LayoutSize& size);
    const LayoutSize& Current() const { return current_; }

    // For the placement functions: the first element of that name as the description built it.
    plat::Element* Named(std::string_view name) const;
    // Its landscape placement.
    plat::Rect LandscapeRect(const plat::Element& e) const;
    // Marks an element as placed for the current shape.
    void Placed(const plat::Element& e) { placed_.push_back(&e); }
    bool WasPlaced(const plat::Element& e) const;

private:
    struct Saved {
        plat::Element* element;
        plat::Rect rect;
        float fontSize;
        plat::TextAlign align;
        bool wrap;
        plat::Margins margins;
    };
    void Restore();
    void FitStray();

    std::vector<Saved> landscape_;
    std::unordered_map<std::string, plat::Element*> byName_;
    std::unordered_map<const plat::Element*, std::size_t> index_;
    std::vector<const plat::Element*> placed_;
    LayoutSize current_;
    plat::Rect noteBeside_;  // the record's note, which its page places by itself
    plat::Rect noteAlone_;
    plat::Rect noticeTop_;  // the not-saved line, which places itself by the page shown
    plat::Rect noticeGame_;
};

// The portrait placement of every page and panel (scene_portrait.cpp).
void PlacePortrait(plat::Scene& scene, SceneLayout& layout, const LayoutSize& size);

// Grows the menu words' and settings rows' touch targets to MIN_TOUCH_HEIGHT where they draw
// less, as far as the neighbouring targets on their page leave room.
void GrowTouchTargets(plat::Scene& scene);
