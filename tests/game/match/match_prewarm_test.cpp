// Every table's round builds its shader variants while it loads: eight seconds of play (the countdown, the
// cars under way, skids, the first pickups) then draw without building one more; a quality picked during
// the round builds its own at once. So does what play brings later: every power-up on every car (the
// shield's bubble under the pool and workbench lamps), the hot potato's bomb, its timer and its blast with
// its light. Skips without GL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/render/gl_window.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/powerup_kinds.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/modes/bomb_mode.h"
#include "game/match/quick_match.h"

namespace pf::test {
namespace {

// What happens a second after "GO!".
enum class InPlay { Nothing, EveryPowerup, BombBlast };

struct TableQuality {
    int table;
    int quality;
    int picked_in_play = -1;  // a quality picked a second into the round, as in the pause menu
    InPlay in_play = InPlay::Nothing;
};

const char* in_play_name(InPlay e) {
    switch (e) {
        case InPlay::EveryPowerup:
            return "every_powerup";
        case InPlay::BombBlast:
            return "bomb_blast";
        case InPlay::Nothing:
            break;
    }
    return "";
}

void PrintTo(const TableQuality& p, std::ostream* os) {
    *os << table_at(p.table).id << " at quality " << p.quality;
    if (p.picked_in_play >= 0) *os << " then " << p.picked_in_play;
    if (p.in_play != InPlay::Nothing) *os << ", " << in_play_name(p.in_play);
}

void happen(InPlay what, eng::SceneTree& tree) {
    auto* arena = dynamic_cast<Arena*>(tree.current_screen());
    ASSERT_NE(arena, nullptr);
    if (what == InPlay::EveryPowerup) {
        for (Car* car : arena->cars)
            for (const PowerupInfo& p : POWERUPS) car->apply_powerup(std::string(p.id));
    } else if (what == InPlay::BombBlast) {
        auto* bomb = dynamic_cast<BombMode*>(arena->mode_ctrl);
        ASSERT_NE(bomb, nullptr);
        ASSERT_NE(bomb->holder, nullptr) << "no bomb handed out at GO";
        bomb->explode();
    }
}

class MatchPrewarm : public ::testing::TestWithParam<TableQuality> {};

TEST_P(MatchPrewarm, PlayBuildsNoShaderAfterTheFirstFrame) {
    // A first match on this machine: nothing from Mesa's shader cache on disk (whose writer thread, still
    // busy at exit, also trips the leak checker's stop of the world).
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    static bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)video;
    eng::GlWindowConfig cfg;
    cfg.width = 128;
    cfg.height = 72;
    cfg.hidden = true;
    cfg.vsync = false;
    std::string error;
    auto window = eng::GlWindow::create(cfg, &error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    eng::GlRendererOptions opt;
    opt.gles = window->is_gles();
    auto renderer = eng::GlRenderer::create(opt, &error);
    ASSERT_TRUE(renderer) << error;

    eng::SceneTree tree;
    MatchRender::of(tree).renderer = renderer.get();
    ArenaOptions options;
    options.computer_only = true;
    options.seed = 77;
    register_match_screens(tree, options);
    Hud::install(tree);
    auto platform = std::make_unique<ScratchPlatform>("match_prewarm_test");
    platform->frozen_clock = true;
    auto* game = static_cast<Game*>(tree.add_service(std::make_unique<Game>(std::move(platform))));
    tree.advance(1.0 / 60);
    game->settings().quality = GetParam().quality;
    game->apply_settings();
    game->seed_random(77);
    game->setup().selected_table = GetParam().table;
    if (GetParam().in_play == InPlay::BombBlast)
        start_mode_match(*game, "bomb", renderer.get());
    else
        start_quick_match(*game, renderer.get());
    auto frame = [&] {
        renderer->begin_frame({cfg.width, cfg.height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->end_frame();
    };
    tree.advance(1.0 / 60);
    frame();
    int loaded = renderer->programs_built();
    for (int i = 1; i < 8 * 60; ++i) {
        if (i == 60 && GetParam().picked_in_play >= 0) {
            game->settings().quality = GetParam().picked_in_play;
            game->apply_settings();
            // The step and frame after the pick build the new quality's variants, as a round's first do.
            tree.advance(1.0 / 60);
            frame();
            loaded = renderer->programs_built();
            continue;
        }
        if (i == 5 * 60 && GetParam().in_play != InPlay::Nothing) happen(GetParam().in_play, tree);
        tree.advance(1.0 / 60);
        // Every other frame is drawn: what one frame meets, the next still shows.
        if (i % 2 == 0) frame();
    }
    EXPECT_EQ(renderer->programs_built(), loaded) << "table " << table_at(GetParam().table).id;
}

std::vector<TableQuality> every_table() {
    std::vector<TableQuality> out;
    for (int t = 0; t < int(TABLES.size()); ++t) out.push_back({t, 3});
    out.push_back({0, 1});  // the default quality filters shadows with other taps and has no sunbeams
    out.push_back({0, 3, 1});
    out.push_back({2, 3, -1, InPlay::EveryPowerup});
    out.push_back({4, 3, -1, InPlay::EveryPowerup});
    out.push_back({0, 3, -1, InPlay::BombBlast});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryTable, MatchPrewarm, ::testing::ValuesIn(every_table()),
                         [](const ::testing::TestParamInfo<TableQuality>& info) {
                             std::string name = std::string(table_at(info.param.table).id) + "_quality" +
                                                std::to_string(info.param.quality);
                             if (info.param.picked_in_play >= 0)
                                 name += "_then" + std::to_string(info.param.picked_in_play);
                             if (info.param.in_play != InPlay::Nothing)
                                 name += std::string("_") + in_play_name(info.param.in_play);
                             return name;
                         });

}  // namespace
}  // namespace pf::test
