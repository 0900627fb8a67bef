// Frame time of a match in progress at 1280x720 on the software renderer: four computer cars on the
// kitchen table with the in-match display, at the desktop's default quality (1) and the highest (3).
// Each frame steps the match by 1/60 s and renders it; the headline is the quality 3 figure. The second
// argument dresses every car in the heaviest customisation (monster XL wheels, flames, rocket, neon rims):
// a dressed match must draw about as fast as a plain one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/quick_match.h"

static void BM_MatchFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int W = 1280, H = 720;
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(W, H), &error);
    if (!gl) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    auto& renderer = gl->renderer;
    eng::SceneTree tree;
    pf::MatchRender::of(tree).renderer = renderer.get();
    pf::ArenaOptions options;
    options.computer_only = true;
    options.seed = 77;
    pf::register_match_screens(tree, options);
    pf::Hud::install(tree);
    auto platform = std::make_unique<pf::ScratchPlatform>("bench_match_render");
    platform->frozen_clock = true;
    auto* game = static_cast<pf::Game*>(tree.add_service(std::make_unique<pf::Game>(std::move(platform))));
    tree.advance(1.0 / 60);
    game->settings().show_fps = false;
    game->settings().quality = static_cast<int>(state.range(0));
    game->apply_settings();
    game->seed_random(77);
    game->setup().selected_table = 0;
    if (state.range(1))
        for (const pf::CarInfo& car : pf::CARS)
            game->record().custom.set(car.id, eng::Dictionary{{"paint", eng::Color::hex(0x7b4fd6)},
                                                              {"rims", 4},
                                                              {"wheel_type", 4},
                                                              {"wheel_size", 3},
                                                              {"sticker", 3},
                                                              {"spoiler", 4}});
    pf::start_quick_match(*game, renderer.get());
    auto canvas = eng::ui::ui_canvas(eng::ui::install_ui(tree), *renderer);
    eng::FrameSize size{W, H};
    auto frame = [&] {
        tree.advance(1.0 / 60.0);
        renderer->begin_frame(size);
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(canvas(size));
        renderer->end_frame();
        gl->window->swap();
        glFinish();
    };
    // Past the countdown, with the cars under way and every shader built.
    for (int i = 0; i < 240; ++i) frame();
    auto start = std::chrono::steady_clock::now();
    double worst = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        worst = std::max(
            worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame_ms"] = ms / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // A frame far above the others is a hitch a player sees (a shader built in the middle of play).
    state.counters["worst_frame_ms"] = worst;
    state.counters["draws"] = renderer->draw_calls_last_frame();
}
BENCHMARK(BM_MatchFrame)
    ->Args({3, 0})
    ->Args({1, 0})
    ->Args({3, 1})
    ->Args({1, 1})
    ->Args({0, 0})  // the browser build's quality, for the figure beside its frame time in headless Chromium
    ->ArgNames({"quality", "dressed"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

BENCHMARK_MAIN();
