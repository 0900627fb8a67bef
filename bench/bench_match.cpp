// Game seconds simulated per wall second for whole headless matches: four computer cars on the kitchen
// table, round after round until a car has won: a quick game (the free-for-all), king of the table (one
// long round around the circle) and, in BM_HeadlessMatchOnTable/<index>, a quick game on each table with
// hazards. Each match has its own fixed seed (for the arena and
// for the game's own draws), so every run plays the same sixteen matches. The game's start-up and
// shut-down, which a real game does once and not per match, are left out of the timing; everything
// from choosing the match to leaving the arena at its end is timed. Links: pf_game.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>

#include "engine/scene/headless_runner.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/match_display.h"
#include "game/match/quick_match.h"

namespace {

constexpr int MATCHES = 16;
constexpr int MAX_FRAMES = 60 * 1200;

std::unique_ptr<pf::GamePlatform> frozen_scratch_platform() {
    auto p = std::make_unique<pf::ScratchPlatform>("bench_match");
    p->frozen_clock = true;
    return p;
}

// One match ("" a quick game, else a mode) on a table; returns the game seconds it lasted.
double play_match(benchmark::State& state, uint64_t seed, const std::string& mode = "", int table = 0) {
    state.PauseTiming();
    auto run = std::make_unique<eng::HeadlessRunner>();
    pf::ArenaOptions opt;
    opt.computer_only = true;
    opt.seed = seed;
    pf::register_match_screens(run->tree, opt);
    auto* game =
        static_cast<pf::Game*>(run->tree.add_service(std::make_unique<pf::Game>(frozen_scratch_platform())));
    game->seed_random(seed);
    run->step(1);  // the game starts up
    state.ResumeTiming();

    if (mode.empty()) {
        game->set_quick_game();
        game->reset_match();
        game->setup().selected_table = table;
        game->goto_screen(pf::Arena::SCREEN);
    } else {
        pf::start_mode_match(*game, mode);
    }
    run->step(1);
    int frames = 0;
    while (run->tree.current_screen_name() == pf::Arena::SCREEN && frames < MAX_FRAMES) {
        run->step(1);
        ++frames;
    }

    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
    return frames / 60.0;
}

void BM_HeadlessMatch(benchmark::State& state) {
    double game_seconds = 0;
    uint64_t seed = 1234;
    for (auto _ : state) game_seconds += play_match(state, seed++);
    state.counters["realtime_factor"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds_per_match"] = game_seconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(MATCHES)->UseRealTime();

void BM_HeadlessKingMatch(benchmark::State& state) {
    double game_seconds = 0;
    uint64_t seed = 1234;
    for (auto _ : state) game_seconds += play_match(state, seed++, "king");
    state.counters["realtime_factor"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds_per_match"] = game_seconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessKingMatch)->Unit(benchmark::kMillisecond)->Iterations(MATCHES)->UseRealTime();

// The tables with hazards, by their index in the table list (3 picnic ... 8 carousel).
void BM_HeadlessMatchOnTable(benchmark::State& state) {
    double game_seconds = 0;
    uint64_t seed = 1234;
    for (auto _ : state) game_seconds += play_match(state, seed++, "", int(state.range(0)));
    state.counters["realtime_factor"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds_per_match"] = game_seconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessMatchOnTable)
    ->DenseRange(3, 8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MATCHES / 2)
    ->UseRealTime();

// Every table with its furnishings and hazards in every mode, four computer cars (two in the duel): the
// first TABLE_MODE_SECONDS of game time from the start of a match (its build, the countdown, play and
// any round that begins meanwhile), twice with another seed. The label names the table and the mode.
constexpr double TABLE_MODE_SECONDS = 30.0;
const char* const TABLE_MODES[] = {"ffa", "teams", "duel", "king", "soccer", "bomb", "race"};

double play_table_mode(benchmark::State& state, uint64_t seed, int table, const std::string& mode) {
    state.PauseTiming();
    auto run = std::make_unique<eng::HeadlessRunner>();
    pf::ArenaOptions opt;
    opt.computer_only = true;
    opt.seed = seed;
    pf::register_match_screens(run->tree, opt);
    auto* game =
        static_cast<pf::Game*>(run->tree.add_service(std::make_unique<pf::Game>(frozen_scratch_platform())));
    game->seed_random(seed);
    run->step(1);
    game->setup().selected_table = table;
    state.ResumeTiming();

    pf::start_mode_match(*game, mode);
    run->step(1);
    int frames = 0;
    while (run->tree.current_screen_name() == pf::Arena::SCREEN && frames < int(TABLE_MODE_SECONDS * 60)) {
        run->step(1);
        ++frames;
    }

    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
    return frames / 60.0;
}

void BM_HeadlessTableMode(benchmark::State& state) {
    const int table = int(state.range(0));
    const std::string mode = TABLE_MODES[state.range(1)];
    state.SetLabel(std::string(pf::TABLES[size_t(table)].id) + "/" + mode);
    double game_seconds = 0;
    uint64_t seed = 2468;
    for (auto _ : state) game_seconds += play_table_mode(state, seed++, table, mode);
    state.counters["realtime_factor"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessTableMode)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(pf::TABLES.size()) - 1, 1),
                   benchmark::CreateDenseRange(0, int(std::size(TABLE_MODES)) - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The special modes (bomb, race, football) the same way: one whole match each, four computer cars (two
// in the one-against-one football) on the plain table.
const char* const SPECIAL_MODES[] = {"bomb", "race", "soccer", "soccer1"};

double play_special_match(benchmark::State& state, uint64_t seed, const std::string& mode) {
    state.PauseTiming();
    auto run = std::make_unique<eng::HeadlessRunner>();
    pf::ArenaOptions opt;
    opt.computer_only = true;
    opt.seed = seed;
    pf::register_match_screens(run->tree, opt);
    pf::MatchBuilders::of(run->tree).table = [](const std::string&) { return nullptr; };
    auto* game =
        static_cast<pf::Game*>(run->tree.add_service(std::make_unique<pf::Game>(frozen_scratch_platform())));
    game->seed_random(seed);
    run->step(1);
    state.ResumeTiming();

    game->setup().mode = "multi";
    game->setup().multi_mode = mode;
    game->reset_match();
    game->goto_screen(pf::Arena::SCREEN);
    run->step(1);
    int frames = 0;
    while (run->tree.current_screen_name() == pf::Arena::SCREEN && frames < MAX_FRAMES) {
        run->step(1);
        ++frames;
    }

    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
    return frames / 60.0;
}

void BM_HeadlessModeMatch(benchmark::State& state) {
    const std::string mode = SPECIAL_MODES[state.range(0)];
    state.SetLabel(mode);
    double game_seconds = 0;
    uint64_t seed = 4321;
    for (auto _ : state) game_seconds += play_special_match(state, seed++, mode);
    state.counters["realtime_factor"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
    state.counters["game_seconds_per_match"] = game_seconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessModeMatch)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
