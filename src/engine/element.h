#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/types.h"

namespace plat {

class Component;
class Scene;

// What an element draws: a panel draws nothing itself, a text label draws its text,
// an image draws its picture (or, with no picture, a filled block) in its colour.
enum class ElementKind { Panel, Text, Image };
enum class TextAlign { Left, Centre, Right };

// One node of the scene tree. Rectangles are in reference units, relative to the
// parent's top-left corner. An element is shown when it and all its ancestors are active.
class Element {
public:
    Element(Scene& scene, ElementKind kind, std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    std::uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    ElementKind Kind() const { return kind_; }
    Scene& GetScene() const { return *scene_; }

    // Tree.
    Element* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Element& Child(std::size_t i) const { return *children_[i]; }
    Element* FindChild(std::string_view name) const;       // direct children only
    Element* FindDescendant(std::string_view name) const;  // depth first, self excluded
    Element& AddChild(ElementKind kind, std::string name);
    bool IsAncestorOf(const Element& other) const;
    // Moves the element after its siblings, so it is drawn over them.
    void BringToFront();

    // Visibility.
    bool ActiveSelf() const { return active_; }
    void SetActive(bool active);
    bool IsShown() const;

    // Layout.
    const Rect& LocalRect() const { return rect_; }
    void SetRect(Rect r);
    Rect WorldRect() const;
    // A touch target may reach past what it draws (a row of text is thinner than a fingertip);
    // the margins change no pixel.
    const Margins& HitMargins() const { return hitMargins_; }
    void SetHitMargins(Margins m) { hitMargins_ = m; }
    Rect HitRect() const;  // the world rectangle grown by the margins

    // Appearance: colour is the text colour of a label and the tint of an image.
    const Colour& GetColour() const { return colour_; }
    void SetColour(Colour c);
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlign Align() const { return align_; }
    void SetAlign(TextAlign align);
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    const std::string& Image() const { return image_; }
    void SetImage(std::string name);
    // Whether the element catches the pointer (and so hides what lies beneath it).
    bool RaycastTarget() const { return raycast_; }
    void SetRaycastTarget(bool on) { raycast_ = on; }
    // Changes with every visible edit of the text, so renderers can cache by it.
    std::uint64_t TextRevision() const { return textRevision_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), Component::HooksOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks);
    // Tells the scene: a look of this element alone (its colour, text, picture...), or the
    // shape of the tree (shown, hidden, added, removed, reordered, moved with its children).
    void Changed();
    void Reshaped();

    Scene* scene_;
    std::uint64_t id_;
    ElementKind kind_;
    std::string name_;
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    Rect rect_;
    Margins hitMargins_;
    Colour colour_;
    std::string text_;
    float fontSize_ = 24.0f;
    TextAlign align_ = TextAlign::Left;
    bool wrap_ = false;
    std::string image_;
    bool raycast_ = false;
    std::uint64_t textRevision_ = 0;
    std::uint64_t listedAt_ = 0;  // the scene's change list holds this element up to here
};

}  // namespace plat
