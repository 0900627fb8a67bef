/*
 * Drives a SceneTree frame by frame through HeadlessRunner and checks what runs, in which order
 * and how often. Counter nodes, hooks, timers and deferred calls write to counters or logs that
 * the tests compare afterwards. The later tests change the tree from inside a frame, by freeing or
 * removing nodes and by adding hooks and callbacks, to pin down whether the change counts in that
 * frame or the next. Step lengths are mostly fractions of 1/60 second, the length of one physics
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/headless_runner.h"

namespace eng {
namespace {

// Counts its callbacks and can run an action from inside them.
class Counter : public Node {
  public:
    using Node::Node;
    int processed = 0;
    int physics = 0;
    double last_dt = 0;
    // Runs after processed and last_dt are updated, so an action sees the current call already
    // counted.
    std::function<void()> on_process;

  protected:
    void _process(double dt) override {
        ++processed;
        last_dt = dt;
        if (on_process) on_process();
    }
    void _physics_process(double) override { ++physics; }
};

// One row of the table: the modes of a parent and its child, the pause flag, and whether the child
// should run.
struct ModeCase {
    std::string name;
    ProcessMode parent;
    ProcessMode child;
    bool paused;
    bool runs;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ProcessModes, FollowThePauseFlag) {
    const auto& c = GetParam();
    HeadlessRunner r;
    auto* parent = r.tree.root()->add<Node>("Parent");
    parent->process_mode = c.parent;
    auto* child = parent->add<Counter>("Child");
    child->process_mode = c.child;
    r.tree.paused = c.paused;
    // With the default step each frame holds one physics step, so both counters are expected to
    // reach the same number.
    r.step(3);
    EXPECT_EQ(child->processed, c.runs ? 3 : 0);
    EXPECT_EQ(child->physics, c.runs ? 3 : 0);
    EXPECT_EQ(child->can_process(), c.runs);
}

using PM = ProcessMode;
// A child that inherits follows its parent, and with Inherit all the way up it stops on pause. A
// mode of its own wins over the parent's, even Always under a Disabled parent.
INSTANTIATE_TEST_SUITE_P(
    Table, ProcessModes,
    ::testing::Values(ModeCase{"InheritRunning", PM::Inherit, PM::Inherit, false, true},
                      ModeCase{"InheritPaused", PM::Inherit, PM::Inherit, true, false},
                      ModeCase{"AlwaysParentPaused", PM::Always, PM::Inherit, true, true},
                      ModeCase{"WhenPausedParentRunning", PM::WhenPaused, PM::Inherit, false, false},
                      ModeCase{"WhenPausedParentPaused", PM::WhenPaused, PM::Inherit, true, true},
                      ModeCase{"PausableUnderAlways", PM::Always, PM::Pausable, true, false},
                      ModeCase{"AlwaysUnderPausable", PM::Pausable, PM::Always, true, true},
                      ModeCase{"DisabledParent", PM::Disabled, PM::Inherit, false, false},
                      ModeCase{"AlwaysUnderDisabled", PM::Disabled, PM::Always, false, true}),
    [](const auto& info) { return info.param.name; });

TEST(Frame, HooksAndCallbacksRunInFrameOrder) {
    HeadlessRunner r;
    std::vector<std::string> log;
    auto* n = r.tree.root()->add<Counter>("N");
    n->on_process = [&] { log.push_back("process"); };
    using H = SceneTree::Hook;
    // The hooks are added in another order than the frame runs them, so the log cannot match by
    // order of registration. Each lambda copies its name, because the loop variable is gone by the
    // time the hook runs.
    for (auto [hook, name] : std::vector<std::pair<H, std::string>>{{H::FrameEnd, "end"},
                                                                    {H::PostPhysics, "post"},
                                                                    {H::PhysicsStep, "physics"},
                                                                    {H::Process, "process_hook"},
                                                                    {H::FrameBegin, "begin"}})
        r.tree.add_hook(hook, [&log, name = name](double) { log.push_back(name); });
    // A timer of zero length still waits for its place in the frame, after the physics steps and
    // before the deferred calls.
    r.tree.create_timer(nullptr, 0, SceneTree::TimerKind::Pausable, [&] { log.push_back("timer"); });
    n->call_deferred([&] { log.push_back("deferred"); });
    // Two sixtieths of a second hold two physics steps, so physics and post appear twice, in turn,
    // while process appears once.
    r.step(1, 2.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "process", "process_hook", "physics", "post", "physics",
                                             "post", "timer", "deferred", "end"}));
}

TEST(Frame, FixedStepsAccumulateAndAreCapped) {
    HeadlessRunner r;
    auto* n = r.tree.root()->add<Counter>("N");
    // Four frames of 1/120 add up to two steps of 1/60.
    r.step(4, 1.0 / 120);
    EXPECT_EQ(n->physics, 2);
    // Adds a quarter of a step: no step runs, and the fraction shows the 0.25 that is waiting.
    r.step(1, 1.0 / 240);
    EXPECT_NEAR(r.tree.physics_interpolation_fraction(), 0.25, 1e-9);
    r.step(1, 1.0);  // a long hitch: 8 steps, the rest is dropped
    EXPECT_EQ(n->physics, 10);
    EXPECT_LT(r.tree.physics_interpolation_fraction(), 1.0);
    r.tree.max_physics_steps_per_frame = 2;
    // Time for five steps meets a cap of two, so the count goes from 10 to 12.
    r.step(1, 5.0 / 60);
    EXPECT_EQ(n->physics, 12);
    // Negative and NaN times must not run a step or spoil the stored time.
    r.step(1, -1.0);
    r.step(1, std::nan(""));
    EXPECT_EQ(n->physics, 12);
}

TEST(Frame, TimeScaleSlowsProcessAndPhysics) {
    HeadlessRunner r;
    auto* n = r.tree.root()->add<Counter>("N");
    r.tree.time_scale = 0.5;
    // Sixty frames at half speed hold half a second of game time, which makes 30 physics steps.
    // The clock still counts the full second.
    r.step(60);
    EXPECT_EQ(n->physics, 30);
    EXPECT_DOUBLE_EQ(n->last_dt, 0.5 / 60);
    EXPECT_DOUBLE_EQ(r.tree.monotonic_seconds(), 1.0) << "the event clock is real time";
}

TEST(Frame, WorldStandsStillWhilePaused) {
    HeadlessRunner r;
    int world_steps = 0;
    // Stands for the simulated world: pausing stops this hook even while an Always node goes on
    // getting its physics calls.
    r.tree.add_hook(SceneTree::Hook::PhysicsStep, [&](double) { ++world_steps; });
    auto* watcher = r.tree.root()->add<Counter>("Watcher");
    watcher->process_mode = ProcessMode::Always;
    r.tree.paused = true;
    r.step(5);
    EXPECT_EQ(world_steps, 0);
    EXPECT_EQ(watcher->physics, 5);
    r.tree.paused = false;
    r.step(5);
    EXPECT_EQ(world_steps, 5);
}

TEST(Frame, HookRemovingItselfAndAddingAnother) {
    HeadlessRunner r;
    int a = 0, b = 0;
    int id = 0;
    // The lambda reads id by reference, since its value is known only once add_hook has returned.
    id = r.tree.add_hook(SceneTree::Hook::FrameEnd, [&](double) {
        ++a;
        r.tree.remove_hook(id);
        r.tree.add_hook(SceneTree::Hook::FrameEnd, [&](double) { ++b; });
    });
    r.step(3);
    EXPECT_EQ(a, 1);
    // The hook added at the end of frame 1 waits for the next frame, so it runs in frames 2 and 3.
    EXPECT_EQ(b, 2);
}

TEST(Frame, WaitsForTheNextFrameAndTheNextStep) {
    HeadlessRunner r;
    Node* owner = r.tree.root()->add<Node>("Owner");
    std::vector<std::string> log;
    r.tree.on_next_frame(owner, [&] {
        log.push_back("frame " + std::to_string(r.tree.frame()));
        // A null owner ties the callback to no node. Asked for during frame 1, it runs in frame 2
        // and not again in the same frame.
        r.tree.on_next_frame(nullptr, [&] { log.push_back("frame " + std::to_string(r.tree.frame())); });
    });
    r.tree.on_next_physics_step(nullptr, [&] {
        log.push_back("step " + std::to_string(r.tree.physics_frame()));
        // Its owner is freed before another physics step comes, so this callback is dropped.
        r.tree.on_next_physics_step(owner, [&] { log.push_back("never"); });
        owner->queue_free();
    });
    // Two half steps: the first frame runs no physics and the second reaches step 1, so both frame
    // entries come first. The two full frames after them give the dropped callback its chance to
    // show up.
    r.step(2, 0.5 / 60);
    r.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "frame 2", "step 1"}));
}

TEST(Frame, AdvanceFromInsideAFrameIsIgnored) {
    HeadlessRunner r;
    // Both calls come in the middle of a frame and must do nothing; otherwise the counts would
    // exceed the two frames stepped from outside.
    r.tree.add_hook(SceneTree::Hook::Process, [&](double) {
        r.tree.advance(1.0);
        r.tree.step_physics_only(3);
    });
    r.step(2);
    EXPECT_EQ(r.tree.frame(), 2u);
    EXPECT_EQ(r.tree.physics_frame(), 2u);
}

TEST(Frame, FreesHappenAtTheEndOfTheFrame) {
    HeadlessRunner r;
    auto* a = r.tree.root()->add<Counter>("A");
    auto* b = r.tree.root()->add<Counter>("B");
    // Follows the life of b without keeping it alive, so the test can ask about it after the node
    // is gone.
    std::weak_ptr<void> b_life = b->lifetime();
    int b_calls = 0;
    b->on_process = [&] { ++b_calls; };
    a->on_process = [&] {
        // A comes before B in the tree, so B is queued for freeing before its own turn in the same
        // frame.
        b->queue_free();
        EXPECT_FALSE(b_life.expired()) << "still there during the frame";
    };
    r.step(1);
    EXPECT_TRUE(b_life.expired());
    EXPECT_EQ(b_calls, 0) << "a node queued for freeing is not processed any more";
    a->on_process = nullptr;
}

TEST(Frame, NodeRemovedDuringProcessingIsNotCalled) {
    HeadlessRunner r;
    auto* a = r.tree.root()->add<Counter>("A");
    r.tree.root()->add<Counter>("B");
    int later_calls = 0;
    a->on_process = [&] {
        r.tree.root()->remove_child(r.tree.root()->child(1));  // destroyed on the spot
        auto* c = r.tree.root()->add<Counter>("C");            // may reuse the address
        c->on_process = [&] { ++later_calls; };
        // C has taken B's place as child 1, so a second run of this callback would remove C.
        a->on_process = nullptr;
    };
    r.step(1);
    EXPECT_EQ(later_calls, 0) << "nodes added mid-frame wait for the next frame";
    r.step(1);
    EXPECT_EQ(later_calls, 1);
}

TEST(Frame, DeferredCallsAreSkippedForFreedNodes) {
    HeadlessRunner r;
    Node* a = r.tree.root()->add<Node>("A");
    Node* b = r.tree.root()->add<Node>("B");
    std::vector<std::string> log;
    a->call_deferred([&] {
        log.push_back("a");
        // The returned node is not kept, so b is destroyed here while its own deferred call is
        // still in the queue.
        r.tree.root()->remove_child(b);
        a->call_deferred([&] { log.push_back("a again"); });  // same frame, next round
    });
    b->call_deferred([&] { log.push_back("b"); });
    r.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a again"}));
}

TEST(Frame, DeferredCallQueuedOutsideTheTreeRunsAfterEntering) {
    HeadlessRunner r;
    auto n = std::make_unique<Node>("N");
    int runs = 0;
    // Outside a tree no frame can run the call, so it has to wait through the first step.
    n->call_deferred([&] { ++runs; });
    r.step(1);
    r.tree.root()->add_child(std::move(n));
    // Entering the tree does not run the waiting call on the spot; the next frame does.
    EXPECT_EQ(runs, 0);
    r.step(1);
    EXPECT_EQ(runs, 1);
}

// Extensions outlive every node, so a node may unregister from one while it is destroyed.
struct Registry {
    std::vector<std::string> names;
    // Points to a flag outside the tree, which can still be read after the registry is gone.
    bool* destroyed = nullptr;
    ~Registry() {
        if (destroyed) *destroyed = true;
    }
};
class Registered : public Node {
  public:
    using Node::Node;
    bool* registry_gone = nullptr;

  protected:
    void _enter_tree() override { tree()->ext<Registry>().names.push_back(name()); }
    // Runs while the tree is being torn down, and still reaches the registry through tree().
    void _exit_tree() override {
        EXPECT_FALSE(*registry_gone);
        std::erase(tree()->ext<Registry>().names, name());
    }
};

TEST(Frame, ExtensionsAreMadeOnceAndOutliveTheNodes) {
    bool gone = false;
    {
        // The inner scope ends the tree's life while the flag lives on.
        SceneTree tree;
        tree.ext<Registry>().destroyed = &gone;
        auto* n = tree.root()->add<Registered>("Car");
        // Can be set after the node has entered the tree, since only _exit_tree reads it.
        n->registry_gone = &gone;
        EXPECT_EQ(tree.ext<Registry>().names, (std::vector<std::string>{"Car"}));
        // Asking again gives the same object, whether by ext or by find_ext.
        EXPECT_EQ(&tree.ext<Registry>(), tree.find_ext<Registry>());
    }
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace eng
