// Links pf_game. How many interface frames per second (layout, redraw of what changed, composing and
// batching) a busy menu gives: a grid of 60 buttons with labels, one animated bar and confetti.
#include <benchmark/benchmark.h>

#include "engine/render/null_renderer.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/particles_2d.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/ui_root.h"

namespace {

void BM_UiFrame(benchmark::State& state) {
    eng::HeadlessRunner runner;
    auto& ui = runner.tree.ext<eng::ui::UiRoot>();
    ui.bind(&runner.tree);
    auto* grid = runner.tree.root()->add<eng::ui::GridContainer>();
    grid->columns = 6;
    for (int i = 0; i < 60; ++i) {
        auto* b = grid->add<eng::ui::Button>("KNOP " + std::to_string(i));
        b->custom_minimum_size = {180, 48};
    }
    for (int i = 0; i < 20; ++i) grid->add<eng::ui::Label>("Label met wat tekst " + std::to_string(i));
    auto* bar = runner.tree.root()->add<eng::ui::ProgressBar>();
    bar->offset = {0, 650, 600, 680};
    auto* confetti = runner.tree.root()->add<eng::ui::Particles2D>();
    confetti->amount = 200;
    eng::NullRenderer renderer;
    ui.build_batches(&renderer);  // fonts rasterised once, outside the timing
    int64_t frames = 0;
    for (auto _ : state) {
        bar->set_value(static_cast<double>(frames % 100));
        confetti->advance(1.0 / 60);
        confetti->queue_redraw();
        auto batches = ui.build_batches(&renderer);
        benchmark::DoNotOptimize(batches.data());
        ++frames;
    }
    state.counters["ui_frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
