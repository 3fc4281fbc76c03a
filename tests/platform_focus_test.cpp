// The scene's keyboard focus on a small scene of its own: stops come from what is shown,
// enabled and reachable, in reading order, with no list to keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/element.h"
#include "engine/scene.h"

namespace {

class Focus : public ::testing::Test {
protected:
    void SetUp() override {
        scene.MakeCurrent();
        // Added out of reading order on purpose: the layout decides, not the tree.
        Add("right", {300, 14, 100, 50});
        Add("left", {10, 10, 100, 50});
        Add("below", {10, 200, 100, 50});
        hidden = &Add("hidden", {10, 300, 100, 50});
        hidden->SetActive(false);
        disabled = &Add("disabled", {10, 400, 100, 50});
        disabled->GetComponent<plat::Button>()->interactable = false;
        scene.ActivatePending();
    }
    plat::Element& Add(const std::string& name, plat::Rect r, plat::Element* parent = nullptr) {
        plat::Element& e = (parent ? *parent : scene.Root()).AddChild(plat::ElementKind::Image, name);
        e.SetRect(r);
        e.AddComponent<plat::Button>([this, name] { pressed.push_back(name); });
        return e;
    }
    std::string Focused() {
        const plat::Element* f = scene.Focus().Focused();
        return scene.Focus().Visible() && f ? f->Name() : "";
    }
    std::vector<std::string> Walk(plat::Key key, int n) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            scene.KeyPress(key);
            seen.push_back(Focused());
        }
        return seen;
    }

    plat::Scene scene{1600, 900};
    plat::Element* hidden = nullptr;
    plat::Element* disabled = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(Focus, StopsAreShownEnabledElementsInReadingOrder) {
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(Walk(plat::Key::Tab, 4), (std::vector<std::string>{"left", "right", "below", "left"}));
    EXPECT_EQ(Walk(plat::Key::BackTab, 2), (std::vector<std::string>{"below", "right"}));
    // The arrows go by the screen: to the nearest stop that way, and nowhere past the edge.
    EXPECT_EQ(Walk(plat::Key::Left, 1), (std::vector<std::string>{"left"}));
    EXPECT_EQ(Walk(plat::Key::Down, 2), (std::vector<std::string>{"below", "below"}));
    EXPECT_EQ(Walk(plat::Key::Up, 2), (std::vector<std::string>{"left", "left"}));
    EXPECT_EQ(Walk(plat::Key::Right, 2), (std::vector<std::string>{"right", "right"}));
    EXPECT_EQ(Walk(plat::Key::Down, 1), (std::vector<std::string>{"below"}));
    // A stop that comes back (shown, enabled again) is reachable without any list to update.
    hidden->SetActive(true);
    disabled->GetComponent<plat::Button>()->interactable = true;
    EXPECT_EQ(Walk(plat::Key::End, 1), (std::vector<std::string>{"disabled"}));
}

TEST_F(Focus, AnOverlayTakesTheFocusAndGivesItBack) {
    Walk(plat::Key::Tab, 2);
    ASSERT_EQ(Focused(), "right");
    // A full-screen panel that catches the pointer covers every stop beneath it.
    plat::Element& overlay = scene.Root().AddChild(plat::ElementKind::Image, "overlay");
    overlay.SetRect({0, 0, 1600, 900});
    Add("ok", {700, 400, 200, 100}, &overlay);
    scene.ActivatePending();
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(Focused(), "");  // hidden until a key shows it there
    EXPECT_EQ(Walk(plat::Key::Tab, 2), (std::vector<std::string>{"ok", "ok"}));
    scene.KeyPress(plat::Key::Space);
    EXPECT_EQ(pressed, std::vector<std::string>{"ok"});
    scene.Destroy(overlay);
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(Focused(), "right");
}

TEST_F(Focus, ThePointerHidesItAndTheNextKeyStartsWhereThePointerRests) {
    Walk(plat::Key::Tab, 1);
    scene.PointerMove({350, 40});  // over "right"
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(scene.FindByName("focusRing")->IsShown());
    scene.KeyPress(plat::Key::Return);  // only shows the focus
    EXPECT_EQ(Focused(), "right");
    EXPECT_TRUE(pressed.empty());
    scene.KeyPress(plat::Key::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"right"});
}

}  // namespace
