// Start-up and memory: the wall time from starting the game to its first drawn frame of the splash (the
// game itself, started five times with --first-frame, which leaves right after that frame), and the peak
// resident memory of a match: headless on every table, and drawn at 1280x720 at the highest quality on the
// software renderer, as the game draws it, on every table. Links: pf_game; runs the built game.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/drawn_match.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/quick_match.h"

extern char** environ;

namespace {

// The peak resident size since the last reset_peak_memory(), in MB (the kernel's high-water mark).
double peak_memory_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

// What an earlier case left resident still counts; only a higher peak shows.
void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // A data folder of its own, kept between the runs: the first run makes it, the counted runs start
    // as a player's second start does.
    const std::string home = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/bench_footprint_" + std::to_string(getpid());
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    char* argv[] = {const_cast<char*>(PF_GAME_BINARY), const_cast<char*>("--first-frame"), nullptr};
    auto run_once = [&](double* ms, double* rss_mb) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, PF_GAME_BINARY, nullptr, nullptr, argv, environ) != 0) return false;
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
        *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        *rss_mb = double(usage.ru_maxrss) / 1024.0;
        return true;
    };
    double ms = 0, rss = 0;
    if (!run_once(&ms, &rss)) {  // makes the data folder
        state.SkipWithError("the game did not start and leave after its first frame");
        return;
    }
    std::vector<double> times;
    double peak = 0;
    for (auto _ : state) {
        if (!run_once(&ms, &rss)) {
            state.SkipWithError("the game did not start and leave after its first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        peak = std::max(peak, rss);
    }
    std::sort(times.begin(), times.end());
    state.counters["startup_ms"] = times[times.size() / 2];  // the median
    state.counters["first_frame_rss_mb"] = peak;
    std::system(("rm -rf '" + home + "'").c_str());
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int MATCH_FRAMES = 60 * 30;

// A headless quick game of four computer cars on one table for 30 s of game time.
void BM_HeadlessMatchMemory(benchmark::State& state) {
    const int table = int(state.range(0));
    state.SetLabel(std::string(pf::TABLES[size_t(table)].id));
    double peak = 0;
    for (auto _ : state) {
        reset_peak_memory();
        eng::HeadlessRunner run;
        pf::ArenaOptions options;
        options.computer_only = true;
        options.seed = 31;
        pf::register_match_screens(run.tree, options);
        auto platform = std::make_unique<pf::ScratchPlatform>("bench_footprint");
        platform->frozen_clock = true;
        auto* game =
            static_cast<pf::Game*>(run.tree.add_service(std::make_unique<pf::Game>(std::move(platform))));
        run.step(1);
        game->seed_random(31);
        game->setup().selected_table = table;
        pf::start_quick_match(*game);
        run.step(MATCH_FRAMES);
        peak = std::max(peak, peak_memory_mb());
    }
    state.counters["match_rss_mb"] = peak;
}
BENCHMARK(BM_HeadlessMatchMemory)
    ->DenseRange(0, int(pf::TABLES.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same match drawn at 1280x720 at the highest quality with the in-match display for 5 s of game time
// (past the countdown, into play), every fourth frame drawn: each draw makes what it needs, and fewer
// draws keep the case short. The cases share one process, so a table after the first also holds what the
// driver kept from the ones before: those figures are upper bounds.
constexpr int DRAWN_FRAMES = 60 * 5;
constexpr int DRAW_EVERY = 4;

void BM_DrawnMatchMemory(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int table = int(state.range(0));
    state.SetLabel(std::string(pf::TABLES[size_t(table)].id));
    const int W = 1280, H = 720;
    double peak = 0;
    for (auto _ : state) {
        reset_peak_memory();
        std::string error;
        auto m = pf::bench::open_drawn_match(W, H, "bench_footprint", 31, &error);
        if (!m) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        pf::Game* game = m->game;
        game->settings().quality = 3;
        game->apply_settings();
        game->seed_random(31);
        game->setup().selected_table = table;
        m->start();
        for (int i = 0; i < DRAWN_FRAMES; ++i) {
            m->tree.advance(1.0 / 60.0);
            if (i % DRAW_EVERY == DRAW_EVERY - 1) m->draw_frame();
        }
        glFinish();
        peak = std::max(peak, peak_memory_mb());
    }
    state.counters["match_rss_mb"] = peak;
}
BENCHMARK(BM_DrawnMatchMemory)
    ->DenseRange(0, int(pf::TABLES.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
