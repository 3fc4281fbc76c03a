/*
 * Tests how nested coroutine sequences advance with scene frames. A recorder component appends a
 * label at each step, so the order and timing of steps show up as a list of strings. Starting a
 * sequence runs it up to its first wait, and later steps come only from ticking the scene. The
 * clock is reset before each test, so deadlines count from zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/sequence.h"
#include "sys/clock.h"

namespace {

struct Recorder : plat::Component {
    std::vector<std::string> steps;

    plat::Sequence Inner() {
        steps.push_back("inner-1");
        co_await plat::Wait(0.5);
        steps.push_back("inner-2");
    }
    plat::Sequence Outer() {
        steps.push_back("outer-1");
        co_await Inner();
        steps.push_back("outer-2");
        co_await plat::Wait(0.0);
        steps.push_back("outer-3");
    }
    plat::Sequence InstantInner() {
        steps.push_back("instant");
        // The co_return makes this body a coroutine even though it awaits nothing.
        co_return;
    }
    plat::Sequence OuterOfInstant() {
        co_await InstantInner();
        steps.push_back("after-instant");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Clock::Reset(); }
    // Must stay declared before rec, whose initialiser adds the component to this scene's root.
    plat::Scene scene{100, 100};
    Recorder& rec = scene.Root().AddComponent<Recorder>();
    void Frame(double dt = 1.0 / 60.0) { scene.Tick(dt); }
};

TEST_F(SequenceTest, FirstStepRunsInsideStartAndWaitsSpanFrames) {
    rec.StartSequence(rec.Outer());
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"outer-1", "inner-1"}));
    // 0.5 s at 60 fps: not before the 30th frame.
    for (int i = 0; i < 29; ++i) Frame();
    // 29 frames make about 0.483 s, still short of the 0.5 s wait.
    EXPECT_EQ(rec.steps.size(), 2u);
    Frame();
    // The inner end and the outer continuation land in the same frame; awaiting a nested sequence
    // costs no extra frame.
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"outer-1", "inner-1", "inner-2", "outer-2"}));
    // Outer is now held by its zero wait, so it still counts as running.
    EXPECT_TRUE(rec.HasRunningSequences());
    Frame();
    EXPECT_EQ(rec.steps.back(), "outer-3");
    EXPECT_FALSE(rec.HasRunningSequences());
}

TEST_F(SequenceTest, ZeroWaitStillLastsUntilNextFrameEvenWithLongFrames) {
    rec.StartSequence(rec.Outer());
    Frame(10.0);  // the inner 0.5 s wait is over after one long frame
    EXPECT_EQ(rec.steps.back(), "outer-2");
    // The 9.5 s left over from the first long frame did not carry into the zero wait; it takes a
    // second tick to end it.
    Frame(10.0);
    EXPECT_EQ(rec.steps.back(), "outer-3");
}

TEST_F(SequenceTest, NestedSequenceThatEndsAtOnceDoesNotSuspend) {
    rec.StartSequence(rec.OuterOfInstant());
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"instant", "after-instant"}));
    EXPECT_FALSE(rec.HasRunningSequences());
}

TEST_F(SequenceTest, DestroyingTheOwnerMidSequenceStopsIt) {
    auto& holder = scene.Root().AddChild(plat::ElementKind::Panel, "holder");
    auto& owner = holder.AddComponent<Recorder>();
    // The log belongs to the recorder on the root, so it can still be read after holder is
    // destroyed.
    std::vector<std::string>* log = &rec.steps;
    struct Probe : plat::Component {
        std::vector<std::string>* log = nullptr;
        plat::Sequence Run() {
            log->push_back("a");
            co_await plat::Wait(0.1);
            log->push_back("b");
        }
    };
    auto& probe = holder.AddComponent<Probe>();
    probe.log = log;
    probe.StartSequence(probe.Run());
    (void)owner;
    scene.Destroy(holder);
    // 20 frames are about 0.33 s, well past the 0.1 s wait, so a surviving sequence would have
    // logged "b".
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"a"}));
}

TEST_F(SequenceTest, StoppingOneSequenceLeavesTheOthersRunning) {
    const plat::SequenceHandle first = rec.StartSequence(rec.Outer());   // outer-1, inner-1
    const plat::SequenceHandle second = rec.StartSequence(rec.Inner());  // inner-1
    EXPECT_TRUE(rec.IsRunning(first) && rec.IsRunning(second));
    rec.StopSequence(first);  // its nested inner sequence goes with it
    EXPECT_FALSE(rec.IsRunning(first));
    rec.StopSequence(first);  // a second stop changes nothing
    for (int i = 0; i < 60; ++i) Frame();
    // One second has passed, yet "inner-2" appears once: it comes from the second sequence, and
    // the stopped one adds neither it nor "outer-2".
    EXPECT_EQ(rec.steps, (std::vector<std::string>{"outer-1", "inner-1", "inner-1", "inner-2"}));
    EXPECT_FALSE(rec.IsRunning(second));
    // A sequence that ended inside its start never runs, and its handle names nothing.
    EXPECT_FALSE(rec.IsRunning(rec.StartSequence(rec.OuterOfInstant())));
    EXPECT_FALSE(rec.IsRunning(plat::SequenceHandle{}));
}

TEST_F(SequenceTest, WakeTimeReportsTheInnermostDeadline) {
    EXPECT_EQ(scene.NextWakeTime(), std::numeric_limits<double>::infinity());
    rec.StartSequence(rec.Outer());
    // Outer has no deadline of its own while it awaits Inner, so the time reported is Inner's: 0 +
    // 0.5.
    EXPECT_DOUBLE_EQ(scene.NextWakeTime(), 0.5);
    EXPECT_TRUE(scene.Animating());
}

}  // namespace
