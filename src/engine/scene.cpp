/*
 * Keeps one tree of elements and turns time, pointer, key and text input into calls on their
 * components. Tick advances the clock, runs deferred work, wakes newly shown components, updates
 * them and steps sequences; the input methods find their targets by walking the same tree.
 * Handlers may reshape the tree in the middle of a loop, so such loops run over copied lists,
 * DispatchScope delays freeing, and Attached filters out what was removed. Changes go out through
 * a dirty flag, a shape number and a list of changed ids that readers follow with cursors.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/deferred.h"
#include "sys/clock.h"

namespace plat {
namespace {
// Not owned: MakeCurrent sets it, and the destructor clears it if it still points at the dying
// scene.
Scene* current = nullptr;
// One counter for all scenes, so a change in one makes lookups cached against another look again
// too.
std::uint64_t generation = 1;
// The first scene gets serial 1, so a default ChangeCursor, whose scene is 0, matches none and its
// reader starts with the whole tree.
std::uint64_t lastSerial = 0;
// Past this many entries a reader that is behind looks at everything instead.
constexpr std::size_t MAX_CHANGES = 4096;

// Parents come before children and earlier siblings before later ones, so the last match of a walk
// is the topmost. A hidden element cuts off its whole subtree.
template <class F>
void VisitShown(Element& e, F&& f) {
    if (!e.ActiveSelf()) return;
    f(e);
    for (std::size_t i = 0; i < e.ChildCount(); ++i) VisitShown(e.Child(i), f);
}

bool HasPointerHandler(const Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->HandlesPointer(); });
}

bool TakesPress(const Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->TakesPress(); });
}

bool HasMargins(const Element& e) { return e.HitMargins() != Margins{}; }

bool Lights(const Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(), [](const auto& c) { return c->Lights(); });
}

// Later children are tried first and children before their parent, so the first hit is the
// topmost. Rectangles are relative to the parent: a child at (10, 5) in a parent at (100, 50) is
// tested at (110, 55). A parent's rectangle does not clip, so a child sticking out of it can still
// be hit.
Element* HitTestFrom(Element& e, Vec2 p, Vec2 origin) {
    if (!e.ActiveSelf()) return nullptr;
    const Rect& local = e.LocalRect();
    const Vec2 here{origin.x + local.x, origin.y + local.y};
    for (std::size_t i = e.ChildCount(); i-- > 0;)
        if (Element* hit = HitTestFrom(e.Child(i), p, here)) return hit;
    const Rect world{here.x, here.y, local.w, local.h};
    if ((e.RaycastTarget() || HasPointerHandler(e)) && world.Contains(p)) return &e;
    return nullptr;
}
}  // namespace

// Does not return, which lets Scene::Current dereference its pointer right after the check.
void MissingComponent(const char* typeName) {
    std::fprintf(stderr, "The scene has no component of type %s; the scene description is incomplete\n", typeName);
    std::abort();
}

namespace current_scene {
std::uint64_t Generation() { return Scene::Generation(); }
bool Exists() { return Scene::HasCurrent(); }
Component* Find(bool (*matches)(Component&)) {
    Component* found = nullptr;
    Scene::Visit(Scene::Current().Root(), [&](Element& e) {
        for (const auto& c : e.Components())
            if (matches(*c)) {
                found = c.get();
                break;
            }
        // The break above leaves only this element's components; returning false is what ends the
        // walk, so the first match in tree order wins.
        return found == nullptr;
    });
    return found;
}
}  // namespace current_scene

Scene::Scene(float referenceWidth, float referenceHeight)
    : refWidth_(referenceWidth), refHeight_(referenceHeight), serial_(++lastSerial) {
    root_ = std::make_unique<Element>(*this, ElementKind::Panel, "root");
    root_->SetRect({0, 0, referenceWidth, referenceHeight});
    ++generation;
}

Scene::~Scene() {
    // Elements go while the other members still exist. Left to the implicit order, members
    // declared after root_, such as the change list and the focus, would be gone before the tree.
    graveyard_.clear();
    root_.reset();
    if (current == this) current = nullptr;
    ++generation;
}

Scene& Scene::Current() {
    if (!current) MissingComponent("Scene");
    return *current;
}
bool Scene::HasCurrent() { return current != nullptr; }
void Scene::MakeCurrent() {
    current = this;
    ++generation;
}
std::uint64_t Scene::Generation() { return generation; }
void Scene::ComponentsChanged() { ++generation; }

// Lists an element once for as long as no reader has taken its entry. With nothing read, the first
// change gives listedAt_ 1 and a second finds 1 > 0 and returns; after a reader has taken position
// 1, the next change is listed again at 2.
void Scene::ElementChanged(Element& e) {
    Touch();
    // Listed and not yet taken by any reader: every reader will see the entry there is.
    if (e.listedAt_ > changesRead_) return;
    changes_.push_back(e.Id());
    // The position just past the entry, counted from the scene's start and not from the vector's,
    // so it keeps its meaning when the front is cut off.
    e.listedAt_ = changesBase_ + changes_.size();
    if (changes_.size() > MAX_CHANGES) {
        // At 4097 entries the oldest 2048 go and changesBase_ rises by as much. A cursor before
        // the new base then fails the test in TakeChanges.
        const std::size_t cut = changes_.size() / 2;
        changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(cut));
        changesBase_ += cut;
        // Elements whose entries were just dropped must count as read, or ElementChanged would
        // take them for still listed and skip them.
        changesRead_ = std::max(changesRead_, changesBase_);
    }
}

void Scene::Reshape() {
    Touch();
    ++shape_;
    activateStale_ = true;
    listsStale_ = true;
    viewStale_ = true;
    // Every reader looks at the whole tree after a new shape; what was listed is done with.
    changesBase_ += changes_.size();
    changes_.clear();
    changesRead_ = changesBase_;
}

// The cursor is good only for the same scene, the same shape and a position still inside the list.
// With base 10 and three entries, positions 10 to 13 qualify, and 13 yields nothing new.
bool Scene::TakeChanges(ChangeCursor& cursor, std::vector<std::uint64_t>& changed) {
    const std::uint64_t end = changesBase_ + changes_.size();
    const bool known =
        cursor.scene == serial_ && cursor.shape == shape_ && cursor.position >= changesBase_ && cursor.position <= end;
    if (known)
        changed.insert(changed.end(), changes_.begin() + static_cast<std::ptrdiff_t>(cursor.position - changesBase_),
                       changes_.end());
    cursor = {serial_, shape_, end};
    changesRead_ = end;
    return known;
}

// Hidden elements are walked too: their sequences keep running, and their hooked components may
// need inView_ cleared. Without markHidden viewStale_ stays set, so the next UpdateComponents
// walks again and does the clearing.
void Scene::RefreshLists(bool markHidden) const {
    hooked_.clear();
    sequenced_.clear();
    const auto walk = [&](auto& self, Element& e, bool shown) -> void {
        shown = shown && e.ActiveSelf();
        for (const auto& c : e.Components()) {
            if (!c->sequences_.empty()) sequenced_.push_back(c.get());
            if (c->hooks_ == 0) continue;
            if (shown && c->awakened_)
                hooked_.push_back(c.get());
            else if (markHidden)
                c->inView_ = false;
        }
        for (std::size_t i = 0; i < e.ChildCount(); ++i) self(self, e.Child(i), shown);
    };
    walk(walk, *root_, true);
    listsStale_ = false;
    if (markHidden) viewStale_ = false;
}

Element* Scene::FindByName(std::string_view name) const {
    if (root_->Name() == name) return root_.get();
    return root_->FindDescendant(name);
}

void Scene::SetReferenceSize(float width, float height) {
    if (width == refWidth_ && height == refHeight_) return;
    refWidth_ = width;
    refHeight_ = height;
    root_->SetRect({0, 0, width, height});
    Touch();
}

void Scene::SetScreen(int pixelWidth, int pixelHeight) {
    if (pixelWidth == screenWidth_ && pixelHeight == screenHeight_) return;
    screenWidth_ = pixelWidth;
    screenHeight_ = pixelHeight;
    std::vector<Component*> all;
    // Visit also enters hidden elements, so they are laid out for the new size before they are
    // shown. The list is gathered first because a handler may add or remove elements.
    Visit(*root_, [&](Element& e) {
        for (const auto& c : e.Components()) all.push_back(c.get());
        return true;
    });
    DispatchScope scope(*this);
    for (Component* c : all)
        if (Attached(&c->GetElement())) c->OnScreenChanged();
    // The focus ring follows its element to where the new layout put it.
    if (focus_.Visible()) focus_.Refresh();
}

void Scene::SetCameraColour(Colour c) {
    if (camera_ == c) return;
    camera_ = c;
    // The colour belongs to no element and so has no id to list; a new shape makes every reader
    // start over.
    Reshape();
}

namespace {
void CopyInto(const Element& from, Element& to) {
    to.SetActive(from.ActiveSelf());
    to.SetRect(from.LocalRect());
    to.SetHitMargins(from.HitMargins());
    to.SetColour(from.GetColour());
    to.SetText(from.Text());
    to.SetFontSize(from.FontSize());
    to.SetAlign(from.Align());
    to.SetWrap(from.Wrap());
    to.SetImage(from.Image());
    to.SetRaycastTarget(from.RaycastTarget());
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const Element& c = from.Child(i);
        CopyInto(c, to.AddChild(c.Kind(), c.Name()));
    }
}
}  // namespace

// The parent must lie outside the original: the child count is read afresh on each pass, so a copy
// placed inside its own source would go on copying itself.
Element& Scene::Instantiate(const Element& original, Element& parent) {
    Element& copy = parent.AddChild(original.Kind(), original.Name());
    CopyInto(original, copy);
    return copy;
}

// Detaches the subtree at once but frees it only when no DispatchScope is alive. Outside of one,
// the reference is dead when this returns.
void Scene::Destroy(Element& element) {
    Element* parent = element.parent_;
    if (!parent) return;  // the root, or already destroyed
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &element; });
    if (it == siblings.end()) return;
    // Raw pointers into the subtree are dropped before it can be freed. The hovered element gets
    // no exit event this way.
    if (hovered_ && (hovered_ == &element || element.IsAncestorOf(*hovered_))) hovered_ = nullptr;
    if (pressed_ && (pressed_ == &element || element.IsAncestorOf(*pressed_))) pressed_ = nullptr;
    if (pressAimer_ && (pressAimer_ == &element || element.IsAncestorOf(*pressAimer_))) pressAimer_ = nullptr;
    focus_.Forget(element);
    // Ownership moves to the graveyard before the emptied slot is erased, so element can still be
    // used below.
    graveyard_.push_back(std::move(*it));
    siblings.erase(it);
    // With no parent, a climb from anywhere in the subtree ends here and not at the root, which is
    // how Attached tells it was removed.
    element.parent_ = nullptr;
    ComponentsChanged();
    Reshape();
    if (dispatchDepth_ == 0) FlushDestroyed();
}

void Scene::FlushDestroyed() {
    if (dispatchDepth_ == 0 && !graveyard_.empty()) {
        // The list is emptied before the elements die, so a destructor that destroys more elements
        // adds to a fresh graveyard and not to the one being cleared.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
        ComponentsChanged();
    }
}

// Climbs through parent_, so the element's memory must still exist; loops that call handlers hold
// a DispatchScope for this.
bool Scene::Attached(const Element* e) const {
    if (!e) return false;
    while (e->parent_) e = e->parent_;
    return e == root_.get();
}

void Scene::ActivatePending() {
    // Only a new shape can show a component that has not woken.
    if (!activateStale_) return;
    // Awake may show further elements; repeat until nothing new wakes.
    for (int pass = 0; pass < 16; ++pass) {
        std::vector<Component*> waking;
        VisitShown(*root_, [&](Element& e) {
            for (const auto& c : e.Components())
                if (!c->awakened_) waking.push_back(c.get());
        });
        if (waking.empty()) {
            activateStale_ = false;
            return;
        }
        // hooked_ holds only woken components, so waking some makes the lists out of date even if
        // Awake changes nothing. If the last pass still wakes something, activateStale_ stays set
        // and the next call goes on.
        listsStale_ = true;
        viewStale_ = true;
        DispatchScope scope(*this);
        for (Component* c : waking) {
            // An earlier Awake may have led to a nested ActivatePending that woke this one
            // already. The flag is set before the call for the same reason.
            if (c->awakened_) continue;
            c->awakened_ = true;
            c->Awake();
        }
    }
}

// The clock moves first, so deferred work and sequences see the new time. Waking comes before the
// updates, so what deferred work showed is awake for its first Update, and again after them for
// what the updates showed.
void Scene::Tick(double seconds) {
    Clock::Advance(seconds);
    Deferred::RunDue();
    ActivatePending();
    UpdateComponents();
    ActivatePending();
    pad_.Tick(*this, Clock::Time());
    // A page or panel that changed on its own (the end of a game) takes the focus along.
    if (focus_.Visible() && focusRevision_ != revision_) {
        focus_.Refresh();
        // Read after Refresh, so changes made by the refresh itself do not cause another one next
        // frame.
        focusRevision_ = revision_;
    }
}

void Scene::UpdateComponents() {
    DispatchScope scope(*this);
    if (viewStale_ || listsStale_) RefreshLists(true);
    // Copies: a step may reshape the tree, and the lists with it.
    stepping_.clear();
    for (Component* c : hooked_)
        if (c->hooks_ & (Component::UPDATE | Component::ENABLE)) stepping_.push_back(c);
    // Taken before the updates run, so a component that starts its first sequence in Update is
    // stepped from the next frame on.
    stepped_.assign(sequenced_.begin(), sequenced_.end());
    for (Component* c : stepping_) {
        if (!Attached(&c->GetElement())) continue;
        // True only on the first update after coming into view, since RefreshLists clears inView_
        // while the element is hidden.
        if (!std::exchange(c->inView_, true)) c->OnEnable();
        // Checked again because OnEnable may have destroyed its own element.
        if (Attached(&c->GetElement())) c->Update();
    }
    for (Component* c : stepped_)
        if (!c->sequences_.empty() && Attached(&c->GetElement())) c->StepSequences();
}

// Infinity means no frame is needed until input arrives. With no pad repeat due, a sequence
// waiting for 12.5 and a component for 12.2, the answer is 12.2.
double Scene::NextWakeTime() const {
    double wake = pad_.NextRepeat();
    if (Deferred::Pending()) return Clock::Time();
    if (listsStale_) RefreshLists(false);
    for (const Component* c : sequenced_) {
        const double s = c->SequenceWakeTime();
        // A negative time stands for nothing to wait for and must be left out, or it would win the
        // minimum.
        if (s >= 0.0) wake = std::min(wake, s);
    }
    for (const Component* c : hooked_)
        if (c->hooks_ & Component::WAKE) wake = std::min(wake, c->WakeTime());
    return wake;
}

bool Scene::Animating() const {
    if (listsStale_) RefreshLists(false);
    return std::any_of(sequenced_.begin(), sequenced_.end(),
                       [](const Component* c) { return c->HasRunningSequences(); });
}

// Reading clears the flag, so it serves one caller; a second would be told nothing changed. A new
// scene starts dirty.
bool Scene::ConsumeDirty() {
    const bool was = dirty_;
    dirty_ = false;
    return was;
}

Gui Scene::CollectGui(int pixelWidth, int pixelHeight, std::string drawnBy) {
    Gui gui(pixelWidth, pixelHeight, std::move(drawnBy));
    if (listsStale_) RefreshLists(false);
    std::vector<Component*> drawing;
    for (Component* c : hooked_)
        if (c->hooks_ & Component::GUI) drawing.push_back(c);
    for (Component* c : drawing) c->OnGUI(gui);
    return gui;
}

// Tries in turn a drawn target, a hit margin, a board's aim and the fingertip reach, the last two
// for touch only. If none applies, the plain hit is returned even when it takes no press, so it
// still blocks what lies beneath.
Element* Scene::HitTest(Vec2 p, bool touch) const {
    Element* hit = HitTestFrom(*root_, p, {0, 0});
    if (hit && TakesPress(*hit)) return hit;  // a drawn target keeps every point it draws
    // A margin reaches over its own panel's non-targets (the symbols beside a menu word),
    // never over a target or over a page or panel drawn on top of its own.
    Element* grown = nullptr;
    VisitShown(*root_, [&](Element& e) {
        if (HasMargins(e) && TakesPress(e) && e.HitRect().Contains(p) &&
            (!hit || (e.Parent() && e.Parent()->IsAncestorOf(*hit))))
            grown = &e;
    });
    if (grown) return grown;
    if (touch && !hit)
        if (Element* aimer = AimerAt(p))
            for (const auto& c : aimer->Components())
                if (Element* aimed = c->AimAt(p)) return aimed;
    if (touch && touchReach_ > 0.0f)
        if (Element* reached = ReachedAt(p, hit)) return reached;
    return hit;
}

// Widens each target about its centre to at least touchReach_. With a reach of 44, a target 20
// wide at x 100 covers 88 to 132, while one 60 wide keeps its size.
Element* Scene::ReachedAt(Vec2 p, const Element* hit) const {
    Element* best = nullptr;
    float bestDistance = 0.0f;
    VisitShown(*root_, [&](Element& e) {
        // Like a margin: over its own panel's non-targets, never over a panel drawn on top.
        if (!TakesPress(e) || (hit && !(e.Parent() && e.Parent()->IsAncestorOf(*hit)))) return;
        const Rect r = e.HitRect();
        const float w = std::max(r.w, touchReach_);
        const float h = std::max(r.h, touchReach_);
        const Rect reach{r.x - (w - r.w) / 2.0f, r.y - (h - r.h) / 2.0f, w, h};
        if (!reach.Contains(p)) return;
        // Where two reaches meet, the point goes to the target it is closer to.
        const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
        const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
        // Squared distance to the drawn rectangle, 0 inside it: a point 10 to the left and level
        // with the target gives 100. On a tie the target visited first stays.
        const float distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    });
    return best;
}

Element* Scene::AimerAt(Vec2 p) const {
    Element* found = nullptr;
    VisitShown(*root_, [&](Element& e) {
        for (const auto& c : e.Components())
            if (c->Awakened() && c->Aims(p)) found = &e;
    });
    return found;
}

// Climbs from the hit to the nearest element that handles pointers, so a press on a plain label
// reaches the button around it.
Element* Scene::HandlerAt(Vec2 p, bool touch) const {
    for (Element* e = HitTest(p, touch); e; e = e->Parent())
        if (HasPointerHandler(*e)) return e;
    return nullptr;
}

// Collects the handlers first, since one may change the element's components. Callers hold a
// DispatchScope, which keeps a target alive if a handler destroys it.
template <class F>
void Scene::Dispatch(Element* target, F&& f) {
    if (!target) return;
    std::vector<Component*> handlers;
    for (const auto& c : target->Components())
        if (c->HandlesPointer()) handlers.push_back(c.get());
    for (Component* c : handlers) f(*c);
}

void Scene::SetHovered(Element* target, const PointerData& data) {
    if (target == hovered_) return;
    Element* old = hovered_;
    hovered_ = target;
    // Exit always reaches the old element before enter reaches the new one.
    if (Attached(old)) Dispatch(old, [&](Component& c) { c.OnPointerExit(&data); });
    // An exit handler may have moved the hover or destroyed the target; in both cases hovered_ no
    // longer matches and enter is not sent.
    if (hovered_ == target && Attached(target)) Dispatch(target, [&](Component& c) { c.OnPointerEnter(&data); });
}

void Scene::PointerMove(Vec2 p, bool touch) {
    // Components shown since the last frame must be awake before they can receive the event.
    ActivatePending();
    DispatchScope scope(*this);
    focus_.Hide();
    SetHovered(HandlerAt(p, touch), PointerData{p, 0, touch});
}

void Scene::PointerDown(Vec2 p, bool touch) {
    PointerMove(p, touch);
    DispatchScope scope(*this);
    const PointerData data{p, 0, touch};
    // PointerMove has just brought hovered_ up to date, so enter comes before down and the press
    // goes to what lies under p now.
    pressed_ = hovered_;
    pressAimer_ = touch ? AimerAt(p) : nullptr;
    Dispatch(pressed_, [&](Component& c) { c.OnPointerDown(data); });
}

void Scene::PointerUp(Vec2 p, bool touch) {
    PointerMove(p, touch);
    DispatchScope scope(*this);
    const PointerData data{p, 0, touch};
    // Cleared before any handler runs, so the press is over whatever they do. The up event goes to
    // the pressed element even if the release is elsewhere.
    Element* pressed = std::exchange(pressed_, nullptr);
    Element* aimer = std::exchange(pressAimer_, nullptr);
    if (Attached(pressed)) Dispatch(pressed, [&](Component& c) { c.OnPointerUp(data); });
    // A click needs the release inside the element that was pressed. A finger aims, then
    // commits: it may slide from where it landed to a neighbour on the same board that lights
    // under it, and lifting presses what is lit then; lifting anywhere else presses nothing.
    Element* lit = hovered_;
    const bool same = Attached(pressed) && pressed == lit;
    // A finger that lands on one cell and lifts over a lit sibling clicks the sibling, though down
    // and up went to the first cell. If it landed on no handler, the board it aimed at must
    // contain the lit element. A mouse gets only the same-element click.
    const bool slid = touch && Attached(lit) && lit != pressed && Lights(*lit) &&
                      ((Attached(pressed) && pressed->Parent() == lit->Parent()) ||
                       (!pressed && Attached(aimer) && aimer->IsAncestorOf(*lit)));
    if (same || slid) Dispatch(lit, [&](Component& c) { c.OnPointerClick(data); });
}

// The pressed element gets exit but no up, and a later release elsewhere clicks nothing.
void Scene::PointerLeave() {
    DispatchScope scope(*this);
    SetHovered(nullptr, PointerData{});
    pressed_ = nullptr;
    pressAimer_ = nullptr;
}

void Scene::Tap(Vec2 p) {
    PointerDown(p, true);
    PointerUp(p, true);
    // A lifted finger hovers over nothing, so the highlight must not outlast the tap.
    DispatchScope scope(*this);
    SetHovered(nullptr, PointerData{p, 0, true});
}

void Scene::KeyPress(Key key) {
    ActivatePending();
    // DeliverKey closes its own scope, so what the key destroyed is normally freed before the
    // waking and refresh below.
    DeliverKey(key);
    if (focus_.Visible()) {
        // What the key opened or closed is settled now, so the focus follows in the same repaint.
        ActivatePending();
        focus_.Refresh();
        focusRevision_ = revision_;
    }
}

// Stops at the first component that takes the text. Unlike a key, text nobody takes is dropped and
// not passed to the focus.
void Scene::TextInput(const std::string& utf8) {
    ActivatePending();
    DispatchScope scope(*this);
    const std::vector<Component*> listeners = AwakeShown();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (Attached(&(*it)->GetElement()) && (*it)->OnText(utf8)) return;
}

std::vector<Component*> Scene::AwakeShown() {
    std::vector<Component*> listeners;
    VisitShown(*root_, [&](Element& e) {
        for (const auto& c : e.Components())
            if (c->awakened_) listeners.push_back(c.get());
    });
    return listeners;
}

void Scene::DeliverKey(Key key) {
    DispatchScope scope(*this);
    const std::vector<Component*> listeners = AwakeShown();
    // Topmost first: an overlay or panel answers before the page beneath it.
    bool taken = false;
    for (auto it = listeners.rbegin(); it != listeners.rend() && !taken; ++it)
        taken = Attached(&(*it)->GetElement()) && (*it)->OnKey(key);
    if (!taken) focus_.HandleKey(key);
}

bool Scene::Reachable(const Element& e) const {
    if (!e.IsShown()) return false;
    // Tested as a mouse would be, so hit margins count but aiming and fingertip reach do not. A
    // handler inside e also counts as reaching e.
    const Element* hit = HandlerAt(e.WorldRect().Centre());
    return hit && (hit == &e || e.IsAncestorOf(*hit));
}

// Unlike PointerLeave this keeps pressed_, so a press in progress can still end in a click.
void Scene::ClearHover() {
    DispatchScope scope(*this);
    SetHovered(nullptr, PointerData{});
}

}  // namespace plat
