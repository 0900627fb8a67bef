// Links pf_game. How long the game takes to start from, and to save over, a progress file of 100,000 counters
// (a runaway or hostile file of about 2.3 MB): both must stay far below a second, so loading and the
// save's read-back are linear in the number of entries.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include "engine/core/config_file.h"
#include "engine/core/log.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"

namespace {

constexpr int STAT_KEYS = 100000;

std::string huge_progress_text() {
    std::string text = "[progress]\nstats={\"wins\": 7";
    for (int i = 0; i < STAT_KEYS; ++i)
        text += ", \"counter_" + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}\nplayer_name=\"EVA\"\n";
}

struct HugeFileGame {
    std::string text = huge_progress_text();
    pf::ScratchPlatform* platform = nullptr;
    std::unique_ptr<pf::Game> game;
    HugeFileGame() {
        auto p = std::make_unique<pf::ScratchPlatform>("bench_files");
        platform = p.get();
        game = std::make_unique<pf::Game>(std::move(p));
        put_file();
    }
    std::string path() const { return platform->data_dir() + "/" + pf::Game::PROGRESS_FILE; }
    void put_file() const { std::ofstream(path(), std::ios::binary) << text; }
};

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The start-up read of the whole file (parse, checks, caps).
void BM_LoadHugeProgress(benchmark::State& state) {
    HugeFileGame g;
    eng::Log::Capture quiet;  // the cap's warning, once per load
    double total_ms = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        g.game->load_progress();
        total_ms += ms_since(t0);
    }
    if (g.game->record().stats["wins"] != 7) state.SkipWithError("the file did not load");
    state.counters["load_ms"] = total_ms / double(state.iterations());
    state.counters["file_kb"] = double(g.text.size()) / 1024.0;
}
BENCHMARK(BM_LoadHugeProgress)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The engine's file store alone, keeping every key.
void BM_ConfigFileLoadHuge(benchmark::State& state) {
    HugeFileGame g;
    double total_ms = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        eng::ConfigFile f;
        f.load(g.path());
        benchmark::DoNotOptimize(f);
        total_ms += ms_since(t0);
    }
    state.counters["load_ms"] = total_ms / double(state.iterations());
}
BENCHMARK(BM_ConfigFileLoadHuge)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The first save after such a start: it reads the old file back before replacing it.
void BM_SaveOverHugeProgress(benchmark::State& state) {
    HugeFileGame g;
    eng::Log::Capture quiet;
    g.game->load_progress();
    double total_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.put_file();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        if (!g.game->save_progress()) state.SkipWithError("the save failed");
        total_ms += ms_since(t0);
    }
    state.counters["save_ms"] = total_ms / double(state.iterations());
}
BENCHMARK(BM_SaveOverHugeProgress)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
