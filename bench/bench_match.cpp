// Game seconds simulated per wall second for a whole headless match: four computer cars on the plain
// table, fixed seed, round after round until a car has won. Links: pf_game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input_map.h"
#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"
#include "game/match/quick_match.h"

namespace {

// Game with its files in a scratch folder and no devices.
struct BenchPlatform : pf::GamePlatform {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pf_bench_match_" + std::to_string(::getpid()));
    eng::InputMap map;
    BenchPlatform() { std::filesystem::create_directories(dir); }
    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override { return dir.string(); }
    int64_t ticks_ms() const override { return 0; }
    void set_frame_cap(int) override {}
    std::vector<pf::ControllerInfo> controllers() const override { return {}; }
    bool controller_connected(int) const override { return false; }
    void install_mapping(const std::string&) override {}
    void start_vibration(int, double, double, double) override {}
    eng::InputMap* action_map() override { return &map; }
    void set_locale(const std::string&) override {}
    void make_ui_sound_players() override {}
};

// One match; returns the game seconds it lasted.
double play_match(uint64_t seed) {
    eng::HeadlessRunner run;
    pf::ArenaOptions opt;
    opt.computer_only = true;
    opt.seed = seed;
    pf::register_match_screens(run.tree, opt);
    auto* game = static_cast<pf::Game*>(
        run.tree.add_service(std::make_unique<pf::Game>(std::make_unique<BenchPlatform>())));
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
