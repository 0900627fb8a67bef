// Frame time of the demo scene at 1280x720 on the software renderer, shadows and glow on. Links pf_game.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/platform/demo_scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"
#include "engine/render/render_items.h"
#include "engine/render/render_world.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

static void BM_DemoFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::GlWindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.hidden = true;
    cfg.vsync = false;
    std::string error;
    auto window = eng::GlWindow::create(cfg, &error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    eng::GlRendererOptions opt;
    opt.gles = window->is_gles();
    auto renderer = eng::GlRenderer::create(opt, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::SceneTree tree;
    eng::DemoOptions demo;
    demo.shadows = state.range(0) & 1;
    demo.glow = state.range(0) & 2;
    demo.particles = state.range(0) & 4;
    eng::build_demo_scene(tree, *renderer, demo);
    if (state.range(0) & 8) {
        auto& world = tree.ext<eng::RenderWorld>();
        world.environments.items.front()->environment.render_scale = 0.5f;
    }
    // A caster that moves every frame, as cars do in a match: the shadow map is then drawn each frame
    // instead of being kept from the last one.
    eng::Node3D* spinner =
        (state.range(0) & 16) ? dynamic_cast<eng::Node3D*>(tree.root()->find_child("Box")) : nullptr;
    float angle = 0.0f;
    auto frame = [&] {
        if (spinner) spinner->set_rotation(eng::Vec3(0.0f, angle += 0.02f, 0.0f));
        tree.advance(1.0 / 60.0);
        renderer->begin_frame({1280, 720});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->end_frame();
        window->swap();
        glFinish();
    };
    for (int i = 0; i < 5; ++i) frame();  // shaders compiled, buffers uploaded
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame_ms"] = ms / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
// Argument bits: 1 shadows, 2 glow, 4 particles, 8 half render scale, 16 a moving shadow caster. The
// headline figure is the first (everything on); the second is the same with the scene in motion.
BENCHMARK(BM_DemoFrame)
    ->Arg(7)
    ->Arg(23)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(15)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

BENCHMARK_MAIN();
