// Links pf_game. What the in-match display, the skid marks and the sound player cost per frame: the
// display's every-frame calls of a four-player match with the interface composed, full skid ribbons
// rebuilt, and a burst of sound events with four cars' loops followed.
#include <benchmark/benchmark.h>

#include "engine/audio/audio_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/node3d.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/core/sound_player.h"
#include "game/match/hud.h"
#include "game/match/skid_marks.h"

namespace {

void BM_HudFrame(benchmark::State& state) {
    eng::HeadlessRunner run;
    auto* game = static_cast<pf::Game*>(run.tree.add_service(std::make_unique<pf::Game>()));
    run.step();
    // The same ids, in the same order, as the players given to the display below; the king points
    // are keyed by two of them.
    game->match().match_cars = {"rally", "pickup", "buggy", "van"};
    auto* hud = run.tree.root()->add<pf::Hud>();
    hud->setup_players({{0, "rally"}, {1, "pickup"}, {2, "buggy"}, {3, "van"}}, false);
    eng::ui::UiRoot& ui = run.tree.ext<eng::ui::UiRoot>();
    int64_t frames = 0;
    for (auto _ : state) {
        // A sawtooth over 120 frames: frame 30 gives 0.25, frame 119 about 0.99, frame 120 starts
        // again at 0. The values passed to the display thus differ from one frame to the next.
        const double t = double(frames % 120) / 120.0;
        for (int i = 0; i < 4; ++i) hud->set_player_state(i, t, i == 1 ? "magnet" : "", 1.0 - t, true);
        hud->set_king_points({{"rally", 100.0 * t}, {"van", 50.0 * t}});
        run.step();
        // The composed result has no other use here; DoNotOptimize keeps the compiler from
        // dropping it.
        benchmark::DoNotOptimize(ui.compose());
        ++frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HudFrame)->MinTime(0.5);

void BM_SkidRebuild(benchmark::State& state) {
    pf::SkidMarks marks;
    marks.quality = 3;
    // Fills the marks before timing starts, as the timed loop adds no points. Each step lays a
    // pair of points one unit apart in x and moves 0.3 along negative z, so step 10 lies at z -3.
    for (int i = 0; i < pf::SkidMarks::MAX_POINTS; ++i)
        marks.add_points(eng::Vec3(0, 0, -0.3f * float(i)), eng::Vec3(1, 0, -0.3f * float(i)),
                         eng::Vec3(1, 0, 0), true);
    int64_t updates = 0;
    for (auto _ : state) {
        marks.update(0.0);
        ++updates;
    }
    state.counters["rebuilds_per_second"] = benchmark::Counter(double(updates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkidRebuild)->MinTime(0.5);

// Gives the sound player a car to follow without the driving code: a scene node that reports a
// fixed state. The velocity (3, 0, -8) has a length of about 8.5 and does not change, so each
// frame reads the same motion.
struct BenchCar : eng::Node3D, pf::SoundCar {
    explicit BenchCar(std::string id) : eng::Node3D("Car") {
        state.car_id = std::move(id);
        state.velocity = eng::Vec3(3, 0, -8);
        state.controls_enabled = true;
        add_to_group("cars");
    }
    pf::SoundCarState state;
    pf::SoundCarState sound_state() const override { return state; }
    // Like a real car, it joins the match's car list while it is in the scene.
    void _enter_tree() override { pf::MatchContext::of(*this)->car_entered(this); }
    void _exit_tree() override { pf::MatchContext::of(*this)->car_left(this); }
};

void BM_SoundFrame(benchmark::State& state) {
    eng::HeadlessRunner run;
    // Opened with the null backend before the sound player joins the tree, so the benchmark needs
    // no sound device.
    eng::AudioServer::of(run.tree).open(eng::AudioServer::Backend::Null);
    auto* sfx = static_cast<pf::SoundPlayer*>(run.tree.add_service(std::make_unique<pf::SoundPlayer>()));
    for (const char* id : {"rally", "buggy", "van", "taxi"}) run.tree.root()->add<BenchCar>(id);
    // One step before the loop keeps the first frame with the player and its four cars out of the
    // timing.
    run.step();
    int64_t frames = 0;
    for (auto _ : state) {
        // Two events per frame, one with a position and a third argument of 0.8, one by name
        // alone, so both forms of the call are measured.
        sfx->play("hit", eng::Vec3(1, 0, 1), 0.8);
        sfx->play("boost");
        run.step();
        ++frames;
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoundFrame)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
