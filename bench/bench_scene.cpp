// Scene tree frame cost: processing, fixed steps, signals, timers and tweens. Links pf_game (uses eng_scene).
#include <benchmark/benchmark.h>

#include "engine/scene/headless_runner.h"
#include "engine/scene/node3d.h"

namespace {

// Does a little work in both callbacks, so a frame pays for a local rotation, a local move and a
// signal for each of the 2000 instances.
class Spinner : public eng::Node3D {
  public:
    using Node3D::Node3D;
    eng::Signal<double> moved;

  protected:
    void _process(double dt) override { set_rotation(rotation() + eng::Vec3(0, float(dt), 0)); }
    // The signal carries the step length, so the listener sums elapsed seconds rather than
    // counting calls.
    void _physics_process(double dt) override {
        set_position(position() + eng::Vec3(0, 0, float(dt)));
        moved.emit(dt);
    }
};

// 100 groups of 20 moving nodes, each heard by a listener; timers and tweens running alongside.
void BM_FrameWith2000Nodes(benchmark::State& state) {
    eng::HeadlessRunner r;
    double heard = 0;
    for (int g = 0; g < 100; ++g) {
        auto* group = r.tree.root()->add<eng::Node3D>("Group");
        for (int i = 0; i < 20; ++i) {
            auto* s = group->add<Spinner>("Spinner");
            s->add_to_group("cars");
            // The handler's owner is the group, not the spinner itself, so each group ends up as
            // the listener of twenty signals.
            s->moved.connect(group, [&heard](double dt) { heard += dt; });
        }
        r.tree.create_tween(group).set_loops(0).tween_property(
            [group](double y) {
                group->set_position({0, float(y), 0});
            },
            0.0, 1.0, 0.5);
    }
    int frames = 0;
    for (auto _ : state) {
        // One new timer per ten frames, starting with the very first, so timer creation and expiry
        // are part of the measured cost.
        if (frames % 10 == 0)
            r.tree.create_timer(nullptr, 0.1, eng::SceneTree::TimerKind::Pausable, [&heard] { heard += 1; });
        r.step(1);
        // The tween moves the parent and the physics step moves the child, so a world position
        // depends on both. The cast holds because this benchmark puts nothing but spinners in the
        // group.
        for (eng::Node* n : r.tree.nodes_in_group("cars"))
            benchmark::DoNotOptimize(static_cast<eng::Node3D*>(n)->global_position());
        ++frames;
    }
    // Keeps the sum observable, so the optimiser can't drop the handlers' work.
    benchmark::DoNotOptimize(heard);
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWith2000Nodes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SignalEmitTenHandlers(benchmark::State& state) {
    eng::Signal<int> s;
    eng::Node owner("Owner");
    int sum = 0;
    // Ten handlers on one signal: a single emit adds 10 to the sum, and the reported time covers
    // all ten calls.
    for (int i = 0; i < 10; ++i) s.connect(&owner, [&sum](int v) { sum += v; });
    int64_t emits = 0;
    for (auto _ : state) {
        s.emit(1);
        ++emits;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["emits_per_second"] = benchmark::Counter(double(emits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SignalEmitTenHandlers)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
