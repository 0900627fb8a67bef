// Game seconds simulated per wall second for a whole headless match: four computer cars on the plain
// table, fixed seed, round after round until a car has won. Links: pf_game.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/quick_match.h"

namespace {


std::unique_ptr<pf::GamePlatform> frozen_scratch_platform() {
    auto p = std::make_unique<pf::ScratchPlatform>("bench_match");
    p->frozen_clock = true;
    return p;
}

// One match; returns the game seconds it lasted.
double play_match(uint64_t seed) {
    eng::HeadlessRunner run;
    pf::ArenaOptions opt;
    opt.computer_only = true;
    opt.seed = seed;
    pf::register_match_screens(run.tree, opt);
    auto* game = static_cast<pf::Game*>(
        run.tree.add_service(std::make_unique<pf::Game>(frozen_scratch_platform())));
    run.step(1);
    game->set_quick_game();
    game->reset_match();
    game->goto_screen(pf::Arena::SCREEN);
    run.step(1);
    int frames = 0;
    while (run.tree.current_screen_name() == pf::Arena::SCREEN && frames < 60 * 1200) {
        run.step(1);
        ++frames;
    }
    return frames / 60.0;
}

void BM_HeadlessMatch(benchmark::State& state) {
    double game_seconds = 0;
    uint64_t seed = 1234;
    for (auto _ : state) game_seconds += play_match(seed++);
    state.counters["realtime_factor"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds_per_match"] = game_seconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
