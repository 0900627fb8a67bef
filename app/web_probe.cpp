/*
 * Builds a small JSON text about the running game each time the page asks. The tree is handed over
 * beforehand and kept in a function-local static; until then the answer is an empty object. The
 * player and gas fields appear only when the objects behind them exist, so a reader must treat
 * both as optional.
 */
#include "app/web_probe.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/touch_controls.h"

namespace pf {

namespace {
eng::SceneTree*& watched_tree() {
    static eng::SceneTree* tree = nullptr;
    return tree;
}
}  // namespace

void watch_for_web_probe(eng::SceneTree& tree) {
    watched_tree() = &tree;
}

}  // namespace pf

extern "C" EMSCRIPTEN_KEEPALIVE const char* pf_web_probe() {
    // Static because the caller receives a pointer into this string: it must outlive the return,
    // and the next call rewrites it.
    static std::string out;
    eng::SceneTree* tree = pf::watched_tree();
    if (!tree) return "{}";
    out = "{\"screen\":\"" + tree->current_screen_name() + "\"";
    if (auto* arena = dynamic_cast<pf::Arena*>(tree->current_screen()); arena && arena->player) {
        const eng::Vec3 p = arena->player->global_position();
        char buf[96];
        std::snprintf(buf, sizeof buf, ",\"player\":[%.3f,%.3f,%.3f]", p.x, p.y, p.z);
        out += buf;
    }
    // The gas pedal's centre in the canvas's pixels, while the touch controls are on.
    if (eng::Node* screen = tree->current_screen())
        if (auto* hud = screen->find_child_of_type<pf::Hud>(); hud && hud->touch() && hud->touch()->is_on())
            if (eng::ui::UiRoot* root = hud->touch()->ui_root()) {
                // The offset is added before scaling: a centre at x 100 with offset 20 and scale 2
                // gives 240.
                const eng::Vec2 gas =
                    (hud->touch()->pads()[0].centre + root->canvas_offset) * root->content_scale;
                char buf[96];
                std::snprintf(buf, sizeof buf, ",\"gas\":[%.1f,%.1f]", gas.x, gas.y);
                out += buf;
            }
    out += "}";
    return out.c_str();
}
