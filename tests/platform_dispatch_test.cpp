/*
 * Drives a 100 by 100 scene with pointer moves, presses and taps and checks which elements hear of
 * them, and in what order. Probes on the elements append a line to one shared log for each
 * callback, and the tests compare that log with the expected sequence. Handlers that hide or
 * destroy elements during a click are covered too. A separate test ticks a scene to check when the
 * awake, enable and update hooks run as a parent is hidden and shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/element.h"
#include "engine/scene.h"

namespace {

// Shared by every Probe, so its order is the order of delivery across elements. SetUp empties it
// before each Dispatch test.
std::vector<std::string> events;

struct Probe : plat::Component {
    explicit Probe(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void()> onClick;
    bool lights = false;
    bool HandlesPointer() const override { return true; }
    bool Lights() const override { return lights; }
    void OnPointerEnter(const plat::PointerData*) override { events.push_back(name + ".enter"); }
    void OnPointerExit(const plat::PointerData*) override { events.push_back(name + ".exit"); }
    void OnPointerDown(const plat::PointerData&) override { events.push_back(name + ".down"); }
    void OnPointerUp(const plat::PointerData&) override { events.push_back(name + ".up"); }
    void OnPointerClick(const plat::PointerData&) override {
        // Logged before the handler runs, because the handler may destroy the element that owns
        // this probe.
        events.push_back(name + ".click");
        if (onClick) onClick();
    }
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        scene.MakeCurrent();
        panel = &scene.Root().AddChild(plat::ElementKind::Panel, "panel");
        panel->SetRect({0, 0, 100, 100});
        a = Add("a", {0, 0, 50, 50});
        b = Add("b", {50, 0, 50, 50});
        // Drawn later, so on top of a where they overlap.
        top = Add("top", {25, 25, 10, 10});
        scene.ActivatePending();
    }
    // The fixture keeps plain pointers to the probes, so a test that destroys an element must not
    // use its pointer afterwards.
    Probe* Add(const std::string& name, plat::Rect r) {
        plat::Element& e = panel->AddChild(plat::ElementKind::Image, name);
        e.SetRect(r);
        return &e.AddComponent<Probe>(name);
    }
    plat::Scene scene{100, 100};
    plat::Element* panel = nullptr;
    Probe* a = nullptr;
    Probe* b = nullptr;
    Probe* top = nullptr;
};

}  // namespace

TEST_F(Dispatch, ExitComesBeforeEnterAndTopmostWins) {
    scene.PointerMove({10, 10});
    scene.PointerMove({30, 30});  // over the top element, which covers a
    scene.PointerMove({60, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.exit", "top.enter", "top.exit", "b.enter"}));
}

TEST_F(Dispatch, TapIsEnterDownUpClickExit) {
    scene.Tap({60, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"b.enter", "b.down", "b.up", "b.click", "b.exit"}));
}

// The release goes to the pressed element, so a gets its up after the pointer has already entered
// b, and neither is clicked. The second press and release both land on b and do click.
TEST_F(Dispatch, ClickOnlyOnReleaseInsideThePressedElement) {
    scene.PointerMove({10, 10});
    scene.PointerDown({10, 10});
    scene.PointerMove({60, 10});
    scene.PointerUp({60, 10});  // released over another element
    scene.PointerDown({60, 10});
    scene.PointerUp({60, 10});
    const std::vector<std::string> expected{"a.enter", "a.down", "a.exit", "b.enter",
                                            "a.up",    "b.down", "b.up",   "b.click"};
    EXPECT_EQ(events, expected);
}

TEST_F(Dispatch, AFingerSlidToANeighbourThatLightsPressesItAndOnlyThat) {
    struct Case {
        bool lights;  // b lights under the finger (a cell), or is a plain button
        plat::Vec2 lift;
        std::string clicked;
    };
    const Case cases[] = {
        {true, {60, 10}, "b.click"},  // slid from a to b on the same panel
        {false, {60, 10}, ""},        // a plain button beside it is not pressed by a slide
        {true, {10, 10}, "a.click"},  // back where it landed
        {true, {60, 90}, ""},         // lifted where nothing is
    };
    for (const Case& c : cases) {
        b->lights = c.lights;
        events.clear();
        scene.PointerDown({10, 10}, true);
        scene.PointerMove({60, 10}, true);
        scene.PointerMove(c.lift, true);
        scene.PointerUp(c.lift, true);
        scene.PointerLeave();
        std::string clicked;
        // Clicks are joined, so a second one would give "a.clickb.click" and fail the comparison;
        // no click leaves the string empty.
        for (const std::string& e : events)
            if (e.ends_with(".click")) clicked += e;
        EXPECT_EQ(clicked, c.clicked) << c.lights << " " << c.lift.x << "," << c.lift.y;
    }
    // The mouse keeps its rule whatever lights.
    events.clear();
    // b still lights from the last case, so only the missing touch argument sets this press apart
    // from the first case.
    scene.PointerDown({10, 10});
    scene.PointerUp({60, 10});
    EXPECT_EQ(std::count(events.begin(), events.end(), "b.click"), 0);
}

TEST_F(Dispatch, HandlerMayHideItsPanelOrRemoveElementsMidDispatch) {
    // Hiding the panel hides b in the middle of its own tap, yet the exit must still arrive so
    // that enter and exit stay paired.
    b->onClick = [&] { panel->SetActive(false); };
    scene.Tap({60, 10});
    EXPECT_EQ(events.back(), "b.exit");
    EXPECT_FALSE(b->GetElement().IsShown());
    events.clear();
    scene.Tap({60, 10});  // nothing is shown there any more
    EXPECT_TRUE(events.empty());

    panel->SetActive(true);
    // The handler destroys its own element as well as a neighbour. The lookups come after a Tick,
    // and the last tap and move only have to survive touching the places where the two were.
    a->onClick = [&] {
        scene.Destroy(b->GetElement());
        scene.Destroy(a->GetElement());
    };
    scene.Tap({10, 10});
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(panel->FindChild("a"), nullptr);
    EXPECT_EQ(panel->FindChild("b"), nullptr);
    scene.Tap({10, 10});
    scene.PointerMove({60, 10});
}

TEST_F(Dispatch, HiddenAndOutsideTargetsGetNothingAndManyEventsAreFine) {
    a->GetElement().SetActive(false);
    scene.Tap({10, 10});
    scene.Tap({-500, 4000});
    scene.Tap({1e30f, -1e30f});
    EXPECT_TRUE(events.empty());
    // x sweeps 0 to 99 two hundred times at y 10, which misses top; with a hidden, only b, from x
    // 50, logs anything.
    for (int i = 0; i < 20000; ++i) scene.PointerMove({static_cast<float>(i % 100), 10});
    scene.Tick(1.0 / 60.0);
    EXPECT_FALSE(events.empty());
}

namespace {
struct ViewProbe : plat::Component {
    std::vector<std::string>* log = nullptr;
    // The hooks use log unchecked, so it must be set before the first one runs; the test assigns
    // it right after AddComponent, ahead of any Tick.
    void Awake() override { log->push_back("awake"); }
    void OnEnable() override { log->push_back("enable"); }
    void Update() override { log->push_back("update"); }
};
}  // namespace

// The enable hook runs before the first update each time the element comes into view.
TEST(ViewHook, EnableRunsEachTimeTheElementComesIntoView) {
    plat::Scene scene(100, 100);
    scene.MakeCurrent();
    auto& page = scene.Root().AddChild(plat::ElementKind::Panel, "page");
    std::vector<std::string> log;
    page.AddChild(plat::ElementKind::Panel, "inner").AddComponent<ViewProbe>().log = &log;
    scene.Tick(0.1);
    scene.Tick(0.1);
    // The hidden tick logs nothing. The next one logs enable and update but no second awake.
    page.SetActive(false);  // the parent hides it
    scene.Tick(0.1);
    page.SetActive(true);
    scene.Tick(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"awake", "enable", "update", "update", "enable", "update"}));
}
