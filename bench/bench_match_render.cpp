// Frame time of a match from its first frame at 1280x720 on the software renderer: four computer cars with
// the in-match display, on every table, at the desktop's default quality (1) and the highest (3). Each frame
// steps the match by 1/60 s and renders it. `frame_ms` is the median frame after the first second (the
// countdown's second half and the cars under way), `worst_frame_ms` the slowest one after it: a frame far
// above the others is a hitch a player sees, such as a shader built in the middle of play; `slow_frames`
// counts those above 25 ms. `main_thread_ms` is the median CPU time of the game's own thread in a frame (the
// game, and the driver's vertex work and binning of every draw), `raster_wait_ms` the median of the rest of
// the frame, which that thread spends waiting for the rasteriser's threads to fill the pixels. On the
// software rasteriser the two barely overlap (a pass that samples what the one before drew waits for it),
// so a frame is about their sum.
// `programs_in_play` counts shader programs built after the first frame: every variant a match can meet is
// built while it loads (`first_frame_ms` holds that, `prewarm_ms` the building alone), so it stays 0. The
// `dressed` argument dresses every car in the heaviest customisation (monster XL wheels, flames, rocket, neon
// rims): a dressed match must draw about as fast.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/drawn_match.h"
#include "game/core/catalog.h"
#include "game/core/game.h"

namespace {

constexpr int FIRST_SECOND = 60;
constexpr double SLOW_FRAME_MS = 25.0;

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_MatchFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // A player's first match: Mesa keeps compiled shaders on disk, and with that cache warm a variant met in
    // play costs far less than the first time (set it to false to measure a warm start).
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    std::string error;
    auto m = pf::bench::open_drawn_match(1280, 720, "bench_match_render", 77, &error);
    if (!m) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    pf::Game* game = m->game;
    eng::GlRenderer& renderer = m->renderer();
    game->settings().show_fps = false;
    game->settings().quality = static_cast<int>(state.range(0));
    game->apply_settings();
    game->seed_random(77);
    game->setup().selected_table = static_cast<int>(state.range(2));
    if (state.range(1))
        for (const pf::CarInfo& car : pf::CARS)
            game->record().custom.set(car.id, eng::Dictionary{{"paint", eng::Color::hex(0x7b4fd6)},
                                                              {"rims", 4},
                                                              {"wheel_type", 4},
                                                              {"wheel_size", 3},
                                                              {"sticker", 3},
                                                              {"spoiler", 4}});
    m->start();
    auto frame = [&] {
        m->tree.advance(1.0 / 60.0);
        m->draw_frame();
        glFinish();
    };
    // Every frame from the match's first one is timed; the first second (loading's tail, the countdown's
    // start) is left out of the figures.
    std::vector<double> times, cpu;
    times.reserve(static_cast<size_t>(state.max_iterations));
    cpu.reserve(static_cast<size_t>(state.max_iterations));
    int programs_at_first_frame = -1;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = thread_cpu_ms();
        frame();
        cpu.push_back(thread_cpu_ms() - c0);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (programs_at_first_frame < 0) programs_at_first_frame = renderer.programs_built();
    }
    const size_t skip = times.size() > FIRST_SECOND ? FIRST_SECOND : 0;
    std::vector<double> play(times.begin() + static_cast<long>(skip), times.end());
    std::vector<double> play_cpu(cpu.begin() + static_cast<long>(skip), cpu.end()), wait(play.size());
    for (size_t i = 0; i < play.size(); ++i) wait[i] = std::max(play[i] - play_cpu[i], 0.0);
    state.counters["frame_ms"] = median(play);
    state.counters["main_thread_ms"] = median(play_cpu);
    state.counters["raster_wait_ms"] = median(wait);
    state.counters["worst_frame_ms"] = *std::max_element(play.begin(), play.end());
    state.counters["slow_frames"] = static_cast<double>(
        std::count_if(play.begin(), play.end(), [](double ms) { return ms > SLOW_FRAME_MS; }));
    state.counters["first_frame_ms"] = times.front();
    state.counters["prewarm_ms"] = renderer.last_prewarm_ms();
    state.counters["programs_loaded"] = programs_at_first_frame;
    state.counters["programs_in_play"] = renderer.programs_built() - programs_at_first_frame;
    state.counters["draws"] = renderer.draw_calls_last_frame();
}

// quality, dressed, table (index into TABLES): the highest and the default quality on every table, then the
// dressed cars and the browser build's quality (0) on the kitchen table.
void match_args(benchmark::internal::Benchmark* b) {
    for (int table = 0; table < int(pf::TABLES.size()); ++table) {
        b->Args({3, 0, table});
        b->Args({1, 0, table});
    }
    b->Args({3, 1, 0});
    b->Args({1, 1, 0});
    b->Args({0, 0, 0});
}

}  // namespace

// Ten seconds of a match each: the countdown, then about seven seconds of play.
BENCHMARK(BM_MatchFrame)
    ->Apply(match_args)
    ->ArgNames({"quality", "dressed", "table"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

BENCHMARK_MAIN();
