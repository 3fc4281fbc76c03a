#pragma once

#include <cstdint>
#include <vector>

#include "engine/pointer.h"
#include "engine/types.h"

namespace plat {

class Element;
class Scene;

// The scene's one keyboard focus. It is derived, not listed: the stops are the shown elements
// with a focusable component that the pointer could reach at their centre (so nothing under an
// open panel or overlay), in reading order of their rectangles. The focus shows only once a
// key has been used and hides at the next pointer move, so pointer players never see it.
class KeyFocus {
public:
    explicit KeyFocus(Scene& scene) : scene_(scene) {}

    // Whether keys drive the screen now (a component may hold the focus with no ring shown).
    bool Visible() const { return visible_; }
    Element* Focused() const { return focused_; }
    // A key was used: the focus shows, and the pointer's hover gives way to it.
    void Reveal();
    // The pointer moved or touched: the focus hides until the next key.
    void Hide();
    // Tab and Shift+Tab move in reading order, the arrows to the nearest stop that way as
    // drawn, Home and End to the first and last; Return, Enter and Space press. False: not a
    // focus key, or nothing on screen takes the focus.
    bool HandleKey(Key key);
    // Keeps the focus on a stop after the screen changed under it.
    void Refresh();
    // The stops of the screen as it stands, in reading order.
    std::vector<Element*> Stops() const;
    // The accent the ring takes around blocks and icons (text buttons lend it their own colour).
    void SetColour(Colour c);
    const Colour& GetColour() const { return colour_; }
    // An element leaves the scene: the focus must not keep it.
    void Forget(const Element& element);

private:
    void MoveTo(Element* element);
    // Where a screen's focus starts: the stop a closed panel covered, the button that last
    // left this screen, the stop that asks to be first, or the first in reading order.
    Element* StartOn(const std::vector<Element*>& stops) const;
    void RememberLeft(Element* element);
    void PlaceRing();
    Element& Ring();

    Scene& scene_;
    bool visible_ = false;
    Element* focused_ = nullptr;
    Element* returnTo_ = nullptr;  // a stop covered by a panel, focused again when it closes
    std::vector<Element*> left_;   // buttons that left their screen with the focus, newest last
    Element* ring_ = nullptr;
    Colour colour_ = Colour::FromBytes(0, 255, 0);
};

}  // namespace plat
