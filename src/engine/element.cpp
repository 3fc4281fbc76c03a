/*
 * Builds the scene tree and tells the scene what each effective edit touches. Setters return early
 * on an equal value; otherwise Changed reports a new look of one element, and Reshaped a change of
 * structure, visibility or a parent's position. World positions are not stored but summed up the
 * parent chain on each request.
 */
#include "engine/element.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/scene.h"

namespace plat {

Element::Element(Scene& scene, ElementKind kind, std::string name)
    : scene_(&scene), id_(scene.NextId()), kind_(kind), name_(std::move(name)) {
    raycast_ = kind == ElementKind::Image;
}

Element::~Element() = default;

Element* Element::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Element* Element::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        // A match nested inside an earlier child wins over a later direct child of the same name.
        if (Element* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

Element& Element::AddChild(ElementKind kind, std::string name) {
    auto child = std::make_unique<Element>(*scene_, kind, std::move(name));
    child->parent_ = this;
    children_.push_back(std::move(child));
    Reshaped();
    return *children_.back();
}

bool Element::IsAncestorOf(const Element& other) const {
    for (const Element* e = other.parent_; e; e = e->parent_)
        if (e == this) return true;
    return false;
}

void Element::BringToFront() {
    if (!parent_ || &*parent_->children_.back() == this) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    // Siblings keep their relative order: bringing B forward in A B C D gives A C D B. Only the
    // owning pointers move, so references to elements stay valid.
    std::rotate(it, it + 1, siblings.end());
    Reshaped();
}

void Element::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Reshaped();
}

bool Element::IsShown() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

void Element::SetRect(Rect r) {
    if (rect_ == r) return;
    rect_ = r;
    // Children are placed from their parent: moving one moves a whole subtree.
    if (children_.empty())
        Changed();
    else
        Reshaped();
}

// A child at (5, 5) in a parent at (100, 20) under a root at (0, 0) lands at (105, 25); the size
// stays its own.
Rect Element::WorldRect() const {
    Rect r = rect_;
    for (const Element* e = parent_; e; e = e->parent_) {
        r.x += e->rect_.x;
        r.y += e->rect_.y;
    }
    return r;
}

Rect Element::HitRect() const {
    const Rect r = WorldRect();
    const Margins& m = hitMargins_;
    return {r.x - m.left, r.y - m.top, r.w + m.left + m.right, r.h + m.top + m.bottom};
}

void Element::SetColour(Colour c) {
    if (colour_ == c) return;
    colour_ = c;
    Changed();
}

void Element::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    // Text, font size and wrap raise the revision; alignment and colour do not, so a cache keyed
    // by it must take those separately.
    ++textRevision_;
    Changed();
}

void Element::SetFontSize(float size) {
    if (fontSize_ == size) return;
    fontSize_ = size;
    ++textRevision_;
    Changed();
}

void Element::SetAlign(TextAlign align) {
    if (align_ == align) return;
    align_ = align;
    Changed();
}

void Element::SetWrap(bool wrap) {
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    ++textRevision_;
    Changed();
}

void Element::SetImage(std::string name) {
    if (image_ == name) return;
    image_ = std::move(name);
    Changed();
}

void Element::Attach(std::unique_ptr<Component> component, std::uint8_t hooks) {
    // GetElement dereferences this pointer, so a component's constructor, which runs earlier, must
    // not call it.
    component->element_ = this;
    component->hooks_ = hooks;
    components_.push_back(std::move(component));
    scene_->ComponentsChanged();
    scene_->Reshape();
}

void Element::Changed() { scene_->ElementChanged(*this); }
void Element::Reshaped() { scene_->Reshape(); }

}  // namespace plat
