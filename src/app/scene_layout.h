#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/layout_table.h"
#include "engine/component.h"
#include "engine/element.h"
#include "engine/instance_cache.h"

// Lays the scene out by the table of the screen's shape, and again whenever the screen changes
// shape. Elements keep their names, groups and bindings: only rectangles, text settings and
// the components' layout parameters change, each through its own setters.
class SceneLayout : public plat::Component {
public:
    static inline plat::InstanceCache<SceneLayout> Instance;
    static SceneLayout& Get() { return Instance.Get(); }

    // Takes in every element the scene description built (at its end), with the text settings
    // it gave them, and lays them out for the screen as it is.
    void Adopt();
    void OnScreenChanged() override;
    // Lays the scene out for that size now (a screen change does it by itself).
    void Apply(const LayoutSize& size);
    void Apply(const LayoutTable& table);
    const LayoutSize& Current() const { return current_; }
    // The optional parts this scene was built with, which its tables place.
    const SceneParts& Parts() const { return parts_; }

    // The element of that name as the description built it (not a copy made since).
    plat::Element* Named(std::string_view name) const;
    // The names of every element the description built, in its order.
    std::vector<std::string> Names() const;

private:
    struct Built {
        plat::Element* element;
        float fontSize;
        plat::TextAlign align;
        bool wrap;
    };
    void ApplyComponents(const ComponentLayout& c);

    std::vector<Built> built_;
    std::unordered_map<std::string, plat::Element*> byName_;
    LayoutSize current_;
    SceneParts parts_;
    bool applied_ = false;
};

// Grows the menu words' and settings rows' touch targets to MIN_TOUCH_HEIGHT where they draw
// less, as far as the neighbouring targets on their page leave room.
void GrowTouchTargets(plat::Scene& scene);
