#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/pointer.h"
#include "engine/sequence.h"

namespace plat {

class Element;
class Scene;
class Gui;

// Names one sequence a component started, so its owner can stop that one alone.
struct SequenceHandle {
    std::uint64_t id = 0;
};

// Behaviour attached to an element. Awake runs once, at the first frame on which the
// element is shown; Update runs every frame after that while it is shown.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Element& GetElement() const { return *element_; }
    Scene& GetScene() const;
    bool Awakened() const { return awakened_; }

    virtual void Awake() {}
    // Before the first Update each time the element comes into view (the first time too).
    virtual void OnEnable() {}
    virtual void Update() {}
    // Immediate-mode drawing, every drawn frame.
    virtual void OnGUI(Gui&) {}
    // Game time at which Update needs a frame although nothing else moves; infinity: never.
    virtual double WakeTime() const { return std::numeric_limits<double>::infinity(); }

    // Pointer events; pointer is nullptr when called by code rather than by the platform.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerEnter(const PointerData*) {}
    virtual void OnPointerExit(const PointerData*) {}
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
    // Whether a click here does something now: a target whose touch margins nothing may take.
    virtual bool TakesPress() const { return false; }
    // Whether it lights under a held finger, so lifting there presses what the player sees lit.
    virtual bool Lights() const { return false; }
    // Touch on a board: p lies in the area this component aims over, and the element a finger
    // there means when no element is under it (nullptr when no target is clearly nearest).
    virtual bool Aims(Vec2) const { return false; }
    virtual Element* AimAt(Vec2) const { return nullptr; }
    // The screen the scene is shown on has a new size or shape (Scene::SetScreen).
    virtual void OnScreenChanged() {}
    // Keys go to every shown component, topmost (last in the tree) first, until one returns true.
    virtual bool OnKey(Key) { return false; }
    // Text typed while a field edits (Scene::SetWantsText); true when taken.
    virtual bool OnText(const std::string&) { return false; }
    // Keyboard focus: whether the element can take it, and the chance to show it in the
    // element's own look (true) instead of the scene's focus ring.
    virtual bool Focusable() const { return false; }
    // Whether a screen's first key shows the focus here rather than on its first stop.
    virtual bool FirstFocus() const { return false; }
    virtual bool DrawFocus(bool) { return false; }
    // The keyboard focus was hidden because the pointer moved: forget any key cursor.
    virtual void OnFocusHidden() {}

    // Runs the first step now; the rest follows frame by frame. The sequence belongs
    // to this component and is destroyed with it.
    SequenceHandle StartSequence(Sequence sequence);
    // Stops that sequence and any it awaits; nothing when it has ended. Not from inside it.
    void StopSequence(SequenceHandle handle);
    bool HasRunningSequences() const;
    bool IsRunning(SequenceHandle handle) const;

private:
    friend class Element;
    friend class Scene;
    void StepSequences();
    double SequenceWakeTime() const;

    // Which per-frame hooks a class overrides, so the scene visits only those components each
    // frame instead of the whole tree. Read from the type when it is added to an element.
    enum Hook : std::uint8_t { UPDATE = 1, ENABLE = 2, WAKE = 4, GUI = 8 };
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        std::uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) hooks |= ENABLE;
        if constexpr (!std::is_same_v<decltype(&T::WakeTime), double (Component::*)() const>) hooks |= WAKE;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)(Gui&)>) hooks |= GUI;
        return hooks;
    }

    Element* element_ = nullptr;
    std::uint8_t hooks_ = 0;
    bool awakened_ = false;
    bool inView_ = false;  // shown at the last frame
    struct Running {
        std::uint64_t id;
        Sequence sequence;
    };
    std::vector<Running> sequences_;
    std::uint64_t lastSequenceId_ = 0;
};

// Immediate-mode text drawing, collected per frame and drawn over the scene.
class Gui {
public:
    struct TextCommand {
        Rect pixels;
        std::string text;
        int fontSize;
        Colour colour;
    };
    Gui(int width, int height, std::string drawnBy = {})
        : width_(width), height_(height), drawnBy_(std::move(drawnBy)) {}
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // What draws the screen (a renderer's name), for diagnostics; empty when unknown.
    const std::string& DrawnBy() const { return drawnBy_; }
    void DrawText(Rect pixels, std::string text, int fontSize, Colour colour) {
        commands_.push_back({pixels, std::move(text), fontSize, colour});
    }
    const std::vector<TextCommand>& Commands() const { return commands_; }

private:
    int width_;
    int height_;
    std::string drawnBy_;
    std::vector<TextCommand> commands_;
};

}  // namespace plat
