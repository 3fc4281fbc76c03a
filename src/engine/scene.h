#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/element.h"
#include "engine/instance_cache.h"
#include "engine/key_focus.h"
#include "engine/pad_input.h"
#include "engine/pointer.h"

namespace plat {

// Where one reader of a scene's change list (a painter) stands.
struct ChangeCursor {
    std::uint64_t scene = 0;
    std::uint64_t shape = 0;
    std::uint64_t position = 0;
};

// The retained scene: one tree of elements with their components, the camera colour,
// pointer dispatch, activation, per-frame updates and timed sequences.
class Scene {
public:
    Scene(float referenceWidth, float referenceHeight);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that instance lookups search.
    static Scene& Current();
    static bool HasCurrent();
    void MakeCurrent();
    // Changes whenever components come or go, so cached lookups know to look again.
    static std::uint64_t Generation();

    Element& Root() { return *root_; }
    float ReferenceWidth() const { return refWidth_; }
    float ReferenceHeight() const { return refHeight_; }
    // The layout's own size in reference units; a layout for another shape of screen sets it.
    void SetReferenceSize(float width, float height);
    // The output the scene is shown on, in pixels; 0 x 0 until a backend or a test says.
    // A change tells every component (OnScreenChanged), so the layout can follow the shape.
    void SetScreen(int pixelWidth, int pixelHeight);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    Element* FindByName(std::string_view name) const;

    const Colour& CameraColour() const { return camera_; }
    void SetCameraColour(Colour c);

    template <class T>
    T* Find() const {
        T* found = nullptr;
        Visit(*root_, [&](Element& e) {
            if (!found) found = e.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    // Copies a template subtree (elements, not components) as the new last child of parent.
    Element& Instantiate(const Element& original, Element& parent);
    // Detaches now; memory is freed once the current event or frame has finished.
    void Destroy(Element& element);

    // One frame: advance the clock, activate, update, run sequences, collect drawing.
    void Tick(double seconds);
    // Calls Awake on components whose element is shown for the first time.
    void ActivatePending();
    // Earliest game time at which a frame is needed although no input arrives.
    double NextWakeTime() const;
    bool Animating() const;  // a sequence or a per-frame effect wants frames
    // Whether anything drawable changed since the last call.
    bool ConsumeDirty();
    void MarkDirty() { dirty_ = true; }
    // Changes whenever the tree's shape does: an element shown, hidden, added, removed,
    // reordered, or moved with its children.
    std::uint64_t ShapeRevision() const { return shape_; }
    // Appends the ids of the elements whose own look changed since the cursor (each at least
    // once); false when the list cannot tell (another scene, a new shape, a list cut short),
    // and the reader looks at every element. The cursor moves to now either way.
    bool TakeChanges(ChangeCursor& cursor, std::vector<std::uint64_t>& changed);
    // Immediate-mode drawing of the last Tick, at this screen size in pixels.
    Gui CollectGui(int pixelWidth, int pixelHeight, std::string drawnBy = {});

    // Pointer input in reference units.
    void PointerMove(Vec2 p, bool touch = false);
    void PointerDown(Vec2 p, bool touch = false);
    void PointerUp(Vec2 p, bool touch = false);
    void PointerLeave();  // the pointer left the window
    void Tap(Vec2 p);     // a touch tap: enter, down, up, click, exit
    // Components answer first, topmost first; what none takes moves the keyboard focus.
    void KeyPress(Key key);
    // Text typed (UTF-8, from a physical keyboard or a phone's on-screen one), offered to the
    // topmost component first, as keys are.
    void TextInput(const std::string& utf8);
    // Whether a text field is being edited: the platform then turns its text input on (a
    // phone shows its keyboard) and off again when it is done. Asked again while it is on (the
    // field pressed while it edits), the platform shows a keyboard the player put away.
    bool WantsText() const { return wantsText_; }
    void SetWantsText(bool on) {
        if (on) ++textAsks_;
        wantsText_ = on;
    }
    std::uint64_t TextAsks() const { return textAsks_; }
    KeyFocus& Focus() { return focus_; }
    const KeyFocus& Focus() const { return focus_; }
    PadInput& Pad() { return pad_; }
    // Whether the pointer could reach e at its centre: shown and not under a panel or overlay.
    bool Reachable(const Element& e) const;
    // The pointer's hover ends as if it had left the window (a key took over the highlight).
    void ClearHover();
    // The topmost shown element under p that catches the pointer, if any. A target's hit
    // margins take p from what lies beside it on its own panel when that is no target; a
    // finger (touch) where nothing is takes the target a board aims it at (Component::AimAt).
    Element* HitTest(Vec2 p, bool touch = false) const;
    Element* Hovered() const { return hovered_; }
    // The smallest width and height, in reference units, that a finger's target reaches over
    // (a fingertip on the screen as it is scaled now), centred on what it draws and taking
    // only points no other target reaches closer; 0 leaves targets at their drawn size.
    void SetTouchReach(float units) { touchReach_ = units; }
    float TouchReach() const { return touchReach_; }
    // What a finger at p would press: the pointer-handling element its touch meets.
    Element* TouchTargetAt(Vec2 p) const { return HandlerAt(p, true); }

    template <class F>
    static bool Visit(Element& e, F&& f) {
        if (!f(e)) return false;
        for (std::size_t i = 0; i < e.ChildCount(); ++i)
            if (!Visit(e.Child(i), f)) return false;
        return true;
    }

private:
    friend class Element;
    friend class Component;
    std::uint64_t NextId() { return ++lastId_; }
    void Touch() {
        dirty_ = true;
        ++revision_;
    }
    void ElementChanged(Element& e);
    void Reshape();
    void ListsChanged() { listsStale_ = true; }
    // The per-frame lists, walked afresh from the tree; markHidden also notes which hooked
    // components are out of view, so they get OnEnable when they come back.
    void RefreshLists(bool markHidden) const;
    void ComponentsChanged();
    void FlushDestroyed();
    bool Attached(const Element* e) const;
    Element* HandlerAt(Vec2 p, bool touch = false) const;
    Element* AimerAt(Vec2 p) const;
    // The target whose fingertip-wide reach holds p, nearest first; hit is what p meets.
    Element* ReachedAt(Vec2 p, const Element* hit) const;
    // Every shown component's Update, then every running sequence's next step.
    void UpdateComponents();
    // The key to the topmost component that takes it, else to the focus.
    void DeliverKey(Key key);
    // The awakened components of what is shown, bottom first.
    std::vector<Component*> AwakeShown();
    void SetHovered(Element* target, const PointerData& data);
    template <class F>
    void Dispatch(Element* target, F&& f);

    float refWidth_;
    float refHeight_;
    float touchReach_ = 0.0f;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::unique_ptr<Element> root_;
    Colour camera_{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::unique_ptr<Element>> graveyard_;
    std::uint64_t lastId_ = 0;
    std::uint64_t serial_;
    std::uint64_t revision_ = 1;
    std::uint64_t shape_ = 1;
    // Ids of elements whose look changed since the shape did; changesBase_ is the position
    // of the first, changesRead_ the furthest any reader has taken.
    std::vector<std::uint64_t> changes_;
    std::uint64_t changesBase_ = 0;
    std::uint64_t changesRead_ = 0;
    bool activateStale_ = true;  // something may be shown whose components have not woken
    mutable bool listsStale_ = true;
    mutable bool viewStale_ = true;
    // Components of shown elements that have woken and override a per-frame hook, and
    // components with sequences; both in tree order, as the whole walk visited them.
    mutable std::vector<Component*> hooked_;
    mutable std::vector<Component*> sequenced_;
    std::vector<Component*> stepping_;
    std::vector<Component*> stepped_;
    bool dirty_ = true;
    bool wantsText_ = false;
    std::uint64_t textAsks_ = 0;
    Element* hovered_ = nullptr;
    Element* pressed_ = nullptr;
    Element* pressAimer_ = nullptr;  // the board a finger went down on, if any
    int dispatchDepth_ = 0;
    KeyFocus focus_{*this};
    std::uint64_t focusRevision_ = 0;
    PadInput pad_;

    // While one is alive, removals wait; the last to end buries what the handlers removed.
    class DispatchScope {
    public:
        explicit DispatchScope(Scene& scene) : scene_(scene) { ++scene_.dispatchDepth_; }
        ~DispatchScope() {
            --scene_.dispatchDepth_;
            scene_.FlushDestroyed();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        Scene& scene_;
    };
};

}  // namespace plat
