/*
 * Tests the scene tree's one-shot timers over fixed frames of 1/60 s. A table covers how each
 * timer kind responds to the pause flag and the time scale, and the other tests cover pausing
 * midway, owners that are freed, timers started from a timeout, and cancelling. Timeouts record
 * the frame number or a count, so the checks are exact to the frame. A null owner means the timer
 * is tied to no node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/headless_runner.h"

namespace eng {
namespace {

using Kind = SceneTree::TimerKind;

// A 1 s timer under a given pause flag and time scale: frames of 1/60 s until it fires.
struct TimerCase {
    std::string name;
    Kind kind;
    bool paused;
    double time_scale;
    int frames_to_fire;  // -1: does not fire within 300 frames
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerKinds : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerKinds, FireAfterTheRightTime) {
    const auto& c = GetParam();
    HeadlessRunner r;
    r.tree.paused = c.paused;
    r.tree.time_scale = c.time_scale;
    // Stays at -1 when the timer never fires, the same value the table uses for that.
    int fired_at = -1;
    r.tree.create_timer(nullptr, 1.0, c.kind, [&] { fired_at = int(r.tree.frame()); });
    r.step(300);
    EXPECT_EQ(fired_at, c.frames_to_fire);
}

// WhilePaused ignores the pause flag but follows the time scale, so at half speed one second takes
// 120 frames. RealTime ignores both and stays at 60. Pausable follows both, so a pause or a scale
// of zero holds it for good.
INSTANTIATE_TEST_SUITE_P(Table, TimerKinds,
                         ::testing::Values(TimerCase{"PausableRunning", Kind::Pausable, false, 1.0, 60},
                                           TimerCase{"PausablePaused", Kind::Pausable, true, 1.0, -1},
                                           TimerCase{"PausableHalfSpeed", Kind::Pausable, false, 0.5, 120},
                                           TimerCase{"WhilePausedRunning", Kind::WhilePaused, false, 1.0, 60},
                                           TimerCase{"WhilePausedPaused", Kind::WhilePaused, true, 1.0, 60},
                                           TimerCase{"WhilePausedHalfSpeed", Kind::WhilePaused, true, 0.5,
                                                     120},
                                           TimerCase{"RealTimeRunning", Kind::RealTime, false, 1.0, 60},
                                           TimerCase{"RealTimePaused", Kind::RealTime, true, 1.0, 60},
                                           TimerCase{"RealTimeHalfSpeed", Kind::RealTime, true, 0.5, 60},
                                           TimerCase{"PausableStopped", Kind::Pausable, false, 0.0, -1}),
                         [](const auto& info) { return info.param.name; });

TEST(Timers, PauseInTheMiddleHoldsOnlyPausableOnes) {
    HeadlessRunner r;
    std::vector<std::string> fired;
    r.tree.create_timer(nullptr, 1.0, Kind::Pausable, [&] { fired.push_back("pausable"); });
    r.tree.create_timer(nullptr, 1.0, Kind::WhilePaused, [&] { fired.push_back("while_paused"); });
    // Both timers have run for half their second when the pause begins.
    r.step(30);
    r.tree.paused = true;
    r.step(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"while_paused"}));
    r.step(30);
    r.tree.paused = false;
    // The pausable timer had 30 frames before the pause and gains 29 now, 59 in all, so it is
    // still one short. The 60 paused frames do not count.
    r.step(29);
    EXPECT_EQ(fired.size(), 1u);
    r.step(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"while_paused", "pausable"}));
}

TEST(Timers, NeverFireForAFreedOwner) {
    HeadlessRunner r;
    Node* owner = r.tree.root()->add<Node>("Owner");
    Node* queued = r.tree.root()->add<Node>("Queued");
    int fired = 0;
    r.tree.create_timer(owner, 0.1, Kind::WhilePaused, [&] { ++fired; });
    // A delay of zero makes the timer due in the first frame, together with the queued free of its
    // owner. The timer must ask whether the owner is queued and not just whether it still exists.
    r.tree.create_timer(queued, 0.0, Kind::RealTime, [&] { ++fired; });
    queued->queue_free();  // due this very frame, but its owner is on the way out
    r.step(1);
    r.tree.root()->remove_child(owner);  // destroyed at once
    // 20 frames are a third of a second, well past the 0.1 s the timer had been given.
    r.step(20);
    EXPECT_EQ(fired, 0);
    // Timers of dead owners are dropped from the tree and do not linger as silent entries.
    EXPECT_EQ(r.tree.timer_count(), 0);
}

TEST(Timers, TimeoutMayStartAnotherTimerAndFreeNodes) {
    HeadlessRunner r;
    Node* a = r.tree.root()->add<Node>("A");
    std::vector<int> frames;
    // Fires at frame 30. The timer started inside has no owner, so it survives the freeing of a,
    // and it begins counting on the next frame, which makes it fire at 30 + 30 = 60.
    r.tree.create_timer(a, 0.5, Kind::Pausable, [&] {
        frames.push_back(int(r.tree.frame()));
        a->queue_free();
        r.tree.create_timer(nullptr, 0.5, Kind::Pausable, [&] { frames.push_back(int(r.tree.frame())); });
    });
    r.step(120);
    EXPECT_EQ(frames, (std::vector<int>{30, 60}));
    EXPECT_EQ(r.tree.root()->child_count(), 0);
}

TEST(Timers, CancelledTimerStaysSilent) {
    HeadlessRunner r;
    int fired = 0;
    int id = r.tree.create_timer(nullptr, 0.2, Kind::Pausable, [&] { ++fired; });
    r.tree.cancel_timer(id);
    // 30 frames are half a second, more than twice the delay of the cancelled timer.
    r.step(30);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace eng
