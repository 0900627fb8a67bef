/*
 * Drives tweens frame by frame through a headless scene tree and checks the easing curves on their
 * own. The curve tests call easing::apply directly, from a value table and a sweep of the end
 * points. The tween tests create a tween on the tree, queue tweeners on it, step the runner by 0.1
 * s frames and read what the setter lambdas stored. Those lambdas capture locals by reference, so
 * the locals must outlive the last step. The pause tests use a runner of their own, with the tree
 * paused and slowed before the tween is made.
 */
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/easing.h"
#include "engine/scene/headless_runner.h"
#include "tests/shared/case_names.h"

namespace eng {
namespace {

struct EaseCase {
    Trans trans;
    Ease ease;
    double t;
    double expected;
};

// "Quad_InOut_at_0_25": the curve, its ease and the point it is read at.
std::string ease_case_name(const EaseCase& c) {
    // Both arrays are indexed by the enum's integer value, so their order must match Trans and
    // Ease. A new enumerator without an entry here would read past the end.
    static const char* TRANS[] = {"Linear", "Sine", "Quad",    "Cubic", "Quart", "Quint",
                                  "Expo",   "Circ", "Elastic", "Back",  "Bounce"};
    static const char* EASE[] = {"In", "Out", "InOut", "OutIn"};
    // to_string gives six decimals, so 0.25 becomes "0.250000" and the first four characters keep
    // "0.25". The case_name helper then has to turn the dot, and the minus of "-1.0", into
    // something a test name may hold.
    return std::string(TRANS[int(c.trans)]) + "_" + EASE[int(c.ease)] + "_at_" +
           test_util::case_name(std::to_string(c.t).substr(0, 4));
}
inline void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << ease_case_name(c);
}

class EasingPoints : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingPoints, MatchKnownValues) {
    const auto& c = GetParam();
    EXPECT_NEAR(easing::apply(c.trans, c.ease, c.t), c.expected, 1e-6);
}

// InOut runs the In curve over the first half at half height: Quad at 0.25 is 0.5 * 0.5^2 = 0.125.
// OutIn does the same with Out, giving 0.75 / 2 = 0.375. The last three rows pin bad input: below
// 0 reads as 0, above 1 reads as 1, and NaN gives 0. The index at the end of each name keeps names
// unique, which gtest demands.
INSTANTIATE_TEST_SUITE_P(
    Table, EasingPoints,
    ::testing::Values(
        EaseCase{Trans::Linear, Ease::In, 0.3, 0.3}, EaseCase{Trans::Linear, Ease::InOut, 0.7, 0.7},
        EaseCase{Trans::Sine, Ease::In, 0.5, 1 - std::sqrt(0.5)},
        EaseCase{Trans::Sine, Ease::Out, 0.5, std::sqrt(0.5)}, EaseCase{Trans::Sine, Ease::InOut, 0.5, 0.5},
        EaseCase{Trans::Quad, Ease::In, 0.5, 0.25}, EaseCase{Trans::Quad, Ease::Out, 0.5, 0.75},
        EaseCase{Trans::Quad, Ease::InOut, 0.25, 0.125}, EaseCase{Trans::Quad, Ease::InOut, 0.75, 0.875},
        EaseCase{Trans::Cubic, Ease::In, 0.5, 0.125}, EaseCase{Trans::Cubic, Ease::Out, 0.5, 0.875},
        EaseCase{Trans::Cubic, Ease::InOut, 0.25, 0.0625}, EaseCase{Trans::Back, Ease::In, 0.5, -0.0876975},
        EaseCase{Trans::Back, Ease::Out, 0.5, 1.0876975},  // the overshoot
        EaseCase{Trans::Expo, Ease::In, 0.5, 0.03125}, EaseCase{Trans::Expo, Ease::Out, 0.5, 0.96875},
        EaseCase{Trans::Elastic, Ease::In, 0.5, -0.015625},
        EaseCase{Trans::Elastic, Ease::Out, 0.5, 1.015625}, EaseCase{Trans::Quad, Ease::OutIn, 0.25, 0.375},
        EaseCase{Trans::Bounce, Ease::Out, 0.5, 0.765625},
        EaseCase{Trans::Quad, Ease::In, -1.0, 0.0},  // clamped
        EaseCase{Trans::Quad, Ease::In, 2.0, 1.0}, EaseCase{Trans::Cubic, Ease::In, NAN, 0.0}),
    [](const auto& info) { return ease_case_name(info.param) + "_" + std::to_string(info.index); });

// The loops end at Bounce and OutIn, so an enumerator added after either one is not covered until
// the bound moves. The streamed numbers tell which pair failed.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int tr = 0; tr <= int(Trans::Bounce); ++tr)
        for (int e = 0; e <= int(Ease::OutIn); ++e) {
            EXPECT_NEAR(easing::apply(Trans(tr), Ease(e), 0.0), 0.0, 1e-9) << tr << " " << e;
            EXPECT_NEAR(easing::apply(Trans(tr), Ease(e), 1.0), 1.0, 1e-9) << tr << " " << e;
        }
}

class TweenTest : public ::testing::Test {
  protected:
    // 0.1 s frames make the times easy to read.
    void step(int frames) { r.step(frames, 0.1); }
    // Must stay declared before owner, whose initializer already uses the runner's tree; members
    // are initialized in declaration order.
    HeadlessRunner r;
    Node* owner = r.tree.root()->add<Node>("Owner");
};

// After 3 frames a is 10 * 0.3 / 0.5 = 6. Frame 6 is 0.6 s in, 0.1 s past the first step, so b is
// 0.1 / 0.5 = 0.2. At 1.0 s both steps are done and the tree has dropped the tween, so tw must not
// be used from there on.
TEST_F(TweenTest, SequenceRunsStepsOneAfterAnother) {
    double a = -1, b = -1;
    Tween& tw = r.tree.create_tween(owner);
    tw.tween_property([&](double v) { a = v; }, 0.0, 10.0, 0.5);
    tw.tween_property([&](double v) { b = v; }, 0.0, 1.0, 0.5);
    step(3);
    EXPECT_NEAR(a, 6.0, 1e-9);
    EXPECT_EQ(b, -1) << "the second step has not started";
    step(3);
    EXPECT_EQ(a, 10.0);
    EXPECT_NEAR(b, 0.2, 1e-9) << "time left over from the first step carries into the second";
    step(4);
    EXPECT_EQ(b, 1.0);
    EXPECT_EQ(r.tree.tween_count(), 0);
}

TEST_F(TweenTest, ParallelStepsRunSideBySide) {
    Vec3 pos(0);
    Color col;
    Tween& tw = r.tree.create_tween(owner);
    tw.tween_property([&](Vec3 v) { pos = v; }, Vec3(0), Vec3(2, 4, 6), 1.0);
    // parallel() makes the next tweener share the step of the one before it. At 0.5 s the colour
    // is complete while pos.y is halfway, 4 * 0.5 = 2; the step lasts until its longest tweener
    // ends.
    tw.parallel().tween_property([&](Color c) { col = c; }, Color(0, 0, 0), Color(1, 1, 1), 0.5);
    step(5);
    EXPECT_NEAR(pos.y, 2.0f, 1e-5);
    EXPECT_EQ(col, Color(1, 1, 1));
    bool done = false;
    // Connected halfway through the run, which is early enough because the signal fires only when
    // the whole tween ends.
    tw.finished.connect([&] { done = true; });
    step(5);
    EXPECT_TRUE(done);
    EXPECT_EQ(pos, Vec3(2, 4, 6));
}

// The setter is not called during the delay, so v keeps its -1 at 0.4 s. At 1.0 s the tweener has
// run for 0.5 s of its 1 s, and Quad In gives 0.5^2 = 0.25.
TEST_F(TweenTest, EaseAndDelayOnATweener) {
    double v = -1;
    Tween& tw = r.tree.create_tween(owner);
    tw.tween_property([&](double x) { v = x; }, 0.0, 1.0, 1.0)
        .set_trans(Trans::Quad)
        .set_ease(Ease::In)
        .set_delay(0.5);
    step(4);
    EXPECT_EQ(v, -1) << "still waiting";
    step(6);
    EXPECT_NEAR(v, 0.25, 1e-9);
}

// Each pass takes 0.3 s, so the callback lands on frames 3, 6 and 9. Three passes give two
// loop_finished signals, because the last pass reports finished instead. Stepping on to frame 20
// shows that nothing repeats after the end.
TEST_F(TweenTest, IntervalsCallbacksAndLoops) {
    std::vector<int> frames;
    int loops_seen = 0;
    Tween& tw = r.tree.create_tween(owner);
    tw.set_loops(3);
    tw.tween_interval(0.3);
    tw.tween_callback([&] { frames.push_back(int(r.tree.frame())); });
    tw.loop_finished.connect([&](int) { ++loops_seen; });
    int finished = 0;
    tw.finished.connect([&] { ++finished; });
    step(20);
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(loops_seen, 2);
    EXPECT_EQ(finished, 1);
}

// A loop count of 0 means no limit: 100 frames are 10 s, or 50 passes of 0.2 s. The weak handle
// shows when the tween is destroyed without keeping it alive; the ASSERT stops the test before
// lock() could return null.
TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
    int calls = 0;
    Tween& tw = r.tree.create_tween(owner);
    std::weak_ptr<Tween> handle = tw.handle();
    tw.set_loops(0).tween_interval(0.2);
    tw.tween_callback([&] { ++calls; });
    bool finished = false;
    tw.finished.connect([&] { finished = true; });
    step(100);
    EXPECT_EQ(calls, 50);
    ASSERT_FALSE(handle.expired());
    handle.lock()->kill();
    step(1);
    EXPECT_TRUE(handle.expired());
    EXPECT_FALSE(finished) << "a killed tween does not report finishing";
}

// With no interval in the loop, a pass uses up no frame time, so looping until the time is spent
// would not end. The tween must yield after one pass and go on in the next frame.
TEST_F(TweenTest, EndlessLoopThatTakesNoTimeDoesNotHang) {
    int calls = 0;
    r.tree.create_tween(owner).set_loops(0).tween_callback([&] { ++calls; });
    step(10);
    EXPECT_EQ(calls, 10) << "one pass per frame";
}

// Twenty more frames would be enough to finish the property and reach the callback, so an
// unchanged count means that neither ran once the owner was queued for freeing.
TEST_F(TweenTest, NeverRunsAfterItsOwnerIsFreed) {
    int calls = 0;
    Tween& tw = r.tree.create_tween(owner);
    tw.tween_property([&](double) { ++calls; }, 0.0, 1.0, 1.0);
    tw.tween_callback([&] { ++calls; });
    step(2);
    int before = calls;
    owner->queue_free();
    step(20);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(r.tree.tween_count(), 0);
}

TEST_F(TweenTest, CallbackMayFreeTheOwnerMidStep) {
    int after = 0;
    Tween& tw = r.tree.create_tween(owner);
    // The first callback destroys the owner while the tween is still going through this step, so
    // the parallel callback beside it must be skipped. The fixture's owner pointer dangles from
    // here on.
    tw.tween_callback([&] { r.tree.root()->remove_child(owner); });  // destroyed at once
    tw.parallel().tween_callback([&] { ++after; });
    step(3);
    EXPECT_EQ(after, 0);
}

struct TweenPauseCase {
    std::string name;
    Tween::PauseMode mode;
    ProcessMode owner_mode;
    bool ignore_scale;
    // Five frames of 0.1 s come to 0.25 at half speed, 0.5 when the scale is ignored, and 0 when
    // the pause holds the tween.
    double value_after_half_second;  // paused, time scale 0.5, 1 s tween 0..1
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const TweenPauseCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenPause : public ::testing::TestWithParam<TweenPauseCase> {};

// The pause and the scale are set before the tween exists, so every frame it sees runs under both.
TEST_P(TweenPause, FollowsOwnerPauseAndScale) {
    const auto& c = GetParam();
    HeadlessRunner r;
    Node* owner = r.tree.root()->add<Node>("Owner");
    owner->process_mode = c.owner_mode;
    r.tree.paused = true;
    r.tree.time_scale = 0.5;
    double v = 0;
    r.tree.create_tween(owner)
        .set_pause_mode(c.mode)
        .set_ignore_time_scale(c.ignore_scale)
        .tween_property([&](double x) { v = x; }, 0.0, 1.0, 1.0);
    r.step(5, 0.1);
    EXPECT_NEAR(v, c.value_after_half_second, 1e-9);
}

using TPM = Tween::PauseMode;
// Bound follows the owner: an inheriting owner stops with the tree, one set to Always goes on.
// Process runs through the pause whatever the owner does, and Stop halts even for an Always owner.
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenPause,
    ::testing::Values(TweenPauseCase{"BoundPausable", TPM::Bound, ProcessMode::Inherit, false, 0},
                      TweenPauseCase{"BoundAlways", TPM::Bound, ProcessMode::Always, false, 0.25},
                      TweenPauseCase{"ProcessRealTime", TPM::Process, ProcessMode::Inherit, true, 0.5},
                      TweenPauseCase{"StopAlways", TPM::Stop, ProcessMode::Always, false, 0}),
    [](const auto& info) { return info.param.name; });

// Covers two edge cases at once: no owner and no tweeners. The signal is connected after
// create_tween returns and still arrives, so finishing waits for the first step.
TEST(Tween, EmptyTweenFinishesAtOnce) {
    HeadlessRunner r;
    bool done = false;
    r.tree.create_tween(nullptr).finished.connect([&] { done = true; });
    r.step(1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace eng
