// A drawn match for the benchmarks that render one: an off-screen window at the given size, the match screens
// with their display, and Game on a scratch platform whose clock stands still, four computer cars. The
// caller sets quality and table, starts the match, then calls `draw_frame` once per frame it wants drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/quick_match.h"

namespace pf::bench {

struct DrawnMatch {
    // Declared before the tree so the tree's GL resources are gone before the context is.
    eng::GlContext gl;
    eng::SceneTree tree;
    Game* game = nullptr;
    eng::FrameSize size;
    std::function<std::vector<eng::CanvasBatch>(eng::FrameSize)> canvas;

    eng::GlRenderer& renderer() { return *gl.renderer; }

    // Starts the quick match Game is set up for and makes the display's canvas.
    void start() {
        start_quick_match(*game, gl.renderer.get());
        canvas = eng::ui::ui_canvas(eng::ui::install_ui(tree), *gl.renderer);
    }

    void draw_frame() {
        gl.renderer->begin_frame(size);
        gl.renderer->render_world(tree.ext<eng::RenderWorld>());
        gl.renderer->draw_canvas(canvas(size));
        gl.renderer->end_frame();
        gl.window->swap();
    }
};

// Nothing (and the reason in `error`) when no GL context can be made.
inline std::unique_ptr<DrawnMatch> open_drawn_match(int width, int height, const std::string& tag,
                                                    uint64_t seed, std::string* error) {
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), error);
    if (!gl) return nullptr;
    auto m = std::make_unique<DrawnMatch>();
    m->gl = std::move(*gl);
    m->size = {width, height};
    MatchRender::of(m->tree).renderer = m->gl.renderer.get();
    ArenaOptions options;
    options.computer_only = true;
    options.seed = seed;
    register_match_screens(m->tree, options);
    Hud::install(m->tree);
    auto platform = std::make_unique<ScratchPlatform>(tag);
    platform->frozen_clock = true;
    m->game = static_cast<Game*>(m->tree.add_service(std::make_unique<Game>(std::move(platform))));
    m->tree.advance(1.0 / 60);
    return m;
}

}  // namespace pf::bench
