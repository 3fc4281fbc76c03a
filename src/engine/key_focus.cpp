#include "engine/key_focus.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/element.h"
#include "engine/scene.h"

namespace plat {
namespace {

bool IsFocusable(const Element& e) {
    return std::any_of(e.Components().begin(), e.Components().end(),
                       [](const auto& c) { return c->Awakened() && c->Focusable(); });
}

template <class F>
void VisitShown(Element& e, F&& f) {
    if (!e.ActiveSelf()) return;
    f(e);
    for (std::size_t i = 0; i < e.ChildCount(); ++i) VisitShown(e.Child(i), f);
}

// Rows first (an element starts a new row when its centre lies below the row's bottom), then
// left to right within a row, so stops a few units out of line still read as one row.
void SortReadingOrder(std::vector<Element*>& stops) {
    struct Stop {
        Element* element;
        Rect rect;
        int row;
    };
    std::vector<Stop> sorted;
    for (Element* e : stops) sorted.push_back({e, e->WorldRect(), 0});
    std::stable_sort(sorted.begin(), sorted.end(), [](const Stop& a, const Stop& b) { return a.rect.y < b.rect.y; });
    float rowBottom = -1e30f;
    int row = -1;
    for (Stop& s : sorted) {
        if (s.rect.Centre().y >= rowBottom) {
            ++row;
            rowBottom = s.rect.y + s.rect.h;
        }
        s.row = row;
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Stop& a, const Stop& b) { return a.row != b.row ? a.row < b.row : a.rect.x < b.rect.x; });
    for (std::size_t i = 0; i < sorted.size(); ++i) stops[i] = sorted[i].element;
}

// The stop an arrow goes to: the nearest whose centre lies that way as drawn, the distance
// across the arrow counting three times (none where the two overlap across it), so the stop
// straight ahead wins over a nearer one off to the side. None that way: no move.
Element* Toward(const std::vector<Element*>& stops, const Element& from, Key key) {
    const Rect a = from.WorldRect();
    const bool vertical = key == Key::Up || key == Key::Down;
    const float sign = key == Key::Down || key == Key::Right ? 1.0f : -1.0f;
    Element* best = nullptr;
    float bestScore = 0.0f;
    for (Element* e : stops) {
        if (e == &from) continue;
        const Rect b = e->WorldRect();
        const float along = sign * (vertical ? b.Centre().y - a.Centre().y : b.Centre().x - a.Centre().x);
        if (along < 1.0f) continue;
        const float gap = vertical ? std::max({0.0f, b.x - (a.x + a.w), a.x - (b.x + b.w)})
                                   : std::max({0.0f, b.y - (a.y + a.h), a.y - (b.y + b.h)});
        const float score = along + 3.0f * gap;
        if (!best || score < bestScore) {
            best = e;
            bestScore = score;
        }
    }
    return best;
}

constexpr float RING_GAP = 6.0f;
constexpr float RING_WIDTH = 4.0f;

}  // namespace

std::vector<Element*> KeyFocus::Stops() const {
    std::vector<Element*> stops;
    VisitShown(scene_.Root(), [&](Element& e) {
        if (IsFocusable(e) && scene_.Reachable(e)) stops.push_back(&e);
    });
    SortReadingOrder(stops);
    return stops;
}

void KeyFocus::Reveal() {
    if (visible_) return;
    visible_ = true;
    scene_.ClearHover();
}

void KeyFocus::Hide() {
    if (!visible_) return;
    visible_ = false;
    if (focused_) {
        for (const auto& c : focused_->Components()) c->DrawFocus(false);
        returnTo_ = focused_;
    }
    focused_ = nullptr;
    PlaceRing();
    std::vector<Component*> shown;
    VisitShown(scene_.Root(), [&](Element& e) {
        for (const auto& c : e.Components())
            if (c->Awakened()) shown.push_back(c.get());
    });
    for (Component* c : shown) c->OnFocusHidden();
}

void KeyFocus::MoveTo(Element* element) {
    if (element == focused_) return;
    if (focused_)
        for (const auto& c : focused_->Components()) c->DrawFocus(false);
    focused_ = element;
    PlaceRing();
}

bool KeyFocus::HandleKey(Key key) {
    const bool move = key == Key::Tab || key == Key::BackTab || key == Key::Up || key == Key::Down ||
                      key == Key::Left || key == Key::Right || key == Key::Home || key == Key::End;
    const bool press = key == Key::Return || key == Key::Enter || key == Key::Space;
    if (!move && !press) return false;
    const std::vector<Element*> stops = Stops();
    if (stops.empty()) return false;
    const auto at = std::find(stops.begin(), stops.end(), focused_);
    if (!visible_ || at == stops.end()) {
        // The first key only shows where the focus is, and never presses: on what the pointer
        // rests on, else where the screen starts.
        Element* hovered = scene_.Hovered();
        Element* start =
            hovered && std::find(stops.begin(), stops.end(), hovered) != stops.end() ? hovered : StartOn(stops);
        Reveal();
        MoveTo(start);
        return true;
    }
    if (press) {
        // The same call as a tap's click.
        Element* target = focused_;
        const PointerData data{target->WorldRect().Centre(), 0, false};
        std::vector<Component*> handlers;
        for (const auto& c : target->Components())
            if (c->HandlesPointer()) handlers.push_back(c.get());
        for (Component* c : handlers) c->OnPointerClick(data);
        Refresh();
        return true;
    }
    const std::size_t i = static_cast<std::size_t>(at - stops.begin());
    const std::size_t n = stops.size();
    std::size_t next = i;
    if (key == Key::Home)
        next = 0;
    else if (key == Key::End)
        next = n - 1;
    else if (key == Key::Tab)
        next = (i + 1) % n;
    else if (key == Key::BackTab)
        next = (i + n - 1) % n;
    else if (Element* way = Toward(stops, *focused_, key))
        next = static_cast<std::size_t>(std::find(stops.begin(), stops.end(), way) - stops.begin());
    MoveTo(stops[next]);
    return true;
}

Element* KeyFocus::StartOn(const std::vector<Element*>& stops) const {
    const auto on = [&](Element* e) { return e && std::find(stops.begin(), stops.end(), e) != stops.end(); };
    if (on(returnTo_)) return returnTo_;
    for (auto it = left_.rbegin(); it != left_.rend(); ++it)
        if (on(*it)) return *it;
    for (Element* e : stops)
        for (const auto& c : e->Components())
            if (c->Awakened() && c->FirstFocus()) return e;
    return stops.empty() ? nullptr : stops.front();
}

void KeyFocus::RememberLeft(Element* element) {
    left_.erase(std::remove(left_.begin(), left_.end(), element), left_.end());
    left_.push_back(element);
    // A few screens deep is all a player walks back through.
    constexpr std::size_t KEPT = 16;
    if (left_.size() > KEPT) left_.erase(left_.begin());
}

void KeyFocus::Refresh() {
    if (!visible_) return;
    const std::vector<Element*> stops = Stops();
    const auto on = [&](Element* e) { return e && std::find(stops.begin(), stops.end(), e) != stops.end(); };
    if (on(focused_)) {
        PlaceRing();  // the element may have moved
        return;
    }
    // A stop that is still there but covered (a panel opened over it) is where the focus
    // returns when the cover goes; one whose screen went is where it returns with the screen.
    if (focused_ && focused_->IsShown() && IsFocusable(*focused_))
        returnTo_ = focused_;
    else if (focused_)
        RememberLeft(focused_);
    Element* back = on(returnTo_) ? returnTo_ : nullptr;
    for (auto it = left_.rbegin(); !back && it != left_.rend(); ++it)
        if (on(*it)) back = *it;
    if (back) {
        // The player knows this button: it left the screen they come back to.
        if (back == returnTo_) returnTo_ = nullptr;
        MoveTo(back);
        return;
    }
    if (stops.empty()) {
        MoveTo(nullptr);  // a screen of its own keys (the terminal's cursor) keeps them shown
        return;
    }
    // A new screen: the focus hides until a key shows it, so a key meant for the last
    // screen never presses a button the player has not seen focused.
    if (focused_)
        for (const auto& c : focused_->Components()) c->DrawFocus(false);
    focused_ = nullptr;
    Hide();
}

void KeyFocus::Forget(const Element& element) {
    const auto inside = [&](Element* e) { return e && (e == &element || element.IsAncestorOf(*e)); };
    if (inside(focused_)) focused_ = nullptr;
    if (inside(returnTo_)) returnTo_ = nullptr;
    left_.erase(std::remove_if(left_.begin(), left_.end(), inside), left_.end());
    if (inside(ring_)) ring_ = nullptr;
}

void KeyFocus::SetColour(Colour c) {
    colour_ = c;
    if (ring_ && ring_->ActiveSelf()) PlaceRing();
}

Element& KeyFocus::Ring() {
    if (!ring_) {
        ring_ = &scene_.Root().AddChild(ElementKind::Panel, "focusRing");
        ring_->SetActive(false);
        for (const char* side : {"focusRingTop", "focusRingBottom", "focusRingLeft", "focusRingRight"}) {
            Element& bar = ring_->AddChild(ElementKind::Image, side);
            bar.SetRaycastTarget(false);
            bar.SetColour(colour_);
        }
    }
    return *ring_;
}

void KeyFocus::PlaceRing() {
    bool drawn = false;
    if (focused_) {
        drawn = true;
        for (const auto& c : focused_->Components())
            if (c->DrawFocus(true)) drawn = false;
    }
    if (!drawn) {
        // Never created for a pointer player: their screens hold no extra element.
        if (ring_) ring_->SetActive(false);
        return;
    }
    Element& ring = Ring();
    // Around a text button the ring takes the text's colour, which is legible on whatever lies
    // beneath it (an overlay of its own colours included); around a block or an icon, the accent.
    const Colour& text = focused_->GetColour();
    const Colour colour = focused_->Kind() == ElementKind::Text && text.a > 0.0f ? text : colour_;
    for (std::size_t i = 0; i < ring.ChildCount(); ++i) ring.Child(i).SetColour(colour);
    const Rect r = focused_->WorldRect();
    const float out = RING_GAP + RING_WIDTH;
    ring.SetRect({0, 0, 0, 0});
    ring.Child(0).SetRect({r.x - out, r.y - out, r.w + 2 * out, RING_WIDTH});
    ring.Child(1).SetRect({r.x - out, r.y + r.h + RING_GAP, r.w + 2 * out, RING_WIDTH});
    ring.Child(2).SetRect({r.x - out, r.y - RING_GAP, RING_WIDTH, r.h + 2 * RING_GAP});
    ring.Child(3).SetRect({r.x + r.w + RING_GAP, r.y - RING_GAP, RING_WIDTH, r.h + 2 * RING_GAP});
    ring.BringToFront();
    ring.SetActive(true);
}

}  // namespace plat
