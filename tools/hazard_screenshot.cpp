// Pictures of the table hazards at work, of the menus' backdrop and of the power-up pickups:
//   hazard_screenshot --table <id> [out.png] [width] [height]   a match with its hazards staged in action
//   hazard_screenshot --stage [out.png] [width] [height]        the menu backdrop
//   hazard_screenshot --pickups [out.png] [width] [height]      the eight pickups on the backdrop
// Four computer cars and a fixed seed; the hazards are nudged into their most visible moment.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/gl_context.h"
#include "engine/render/camera_3d.h"
#include "engine/render/particle_bridge.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/powerups.h"
#include "game/match/quick_match.h"
#include "game/world/hazards/acorn_drop.h"
#include "game/world/hazards/balloons.h"
#include "game/world/hazards/bubbles.h"
#include "game/world/hazards/carousel.h"
#include "game/world/hazards/cracker.h"
#include "game/world/hazards/nut_roller.h"
#include "game/world/hazards/vise.h"
#include "game/world/hazards/wasp.h"
#include "game/world/hazards/wind_gusts.h"
#include "game/world/hazards/xmas_ornaments.h"
#include "game/world/stage_3d.h"
#include "shot_support.h"

namespace {

// At 60 steps a second this makes 540 frames. The moments in stage() are counted back from the end
// of this span, so it must stay longer than the earliest of them, 2.5 s.
constexpr double SHOT_AT = 9.0;  // seconds after the scene starts: the hazards are awake

// The skip is used up by living cars alone, because skip-- is reached only when alive holds: skip
// 1 gives the second living car however many dead ones stand before it. Null when the current
// screen is no arena or too few cars live, so callers test the result.
pf::Car* first_live_car(eng::SceneTree& tree, int skip = 0) {
    if (auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen()))
        for (pf::Car* c : arena->cars)
            if (c->alive && skip-- <= 0) return c;
    return nullptr;
}

// Seconds before the picture at which each hazard is nudged, and how.
void stage(eng::SceneTree& tree, double left) {
    auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen());
    if (!arena) return;
    // True in a window one frame wide, so a nudge isn't repeated on the frames after it. The
    // moment needn't fall on a frame: 1.42 is met at left = 85/60 = 1.417, as 86/60 is still too
    // early and 84/60 is already past the window.
    auto at = [&](double when) { return left <= when && left > when - 1.0 / 60; };
    // The hazards are gathered first and nudged afterwards, so no nudge runs in the middle of the
    // walk through the tree.
    std::vector<pf::HazardBase*> hazards;
    arena->visit_descendants(true, [&](eng::Node* n) {
        if (auto* h = dynamic_cast<pf::HazardBase*>(n)) hazards.push_back(h);
        return true;
    });
    for (pf::HazardBase* h : hazards) {
        if (auto* w = dynamic_cast<pf::WindGusts*>(h); w && at(2.2)) {
            w->_state = pf::WindGusts::CALM;
            // Less than one step of 1/60 s, here and in the other branches that set 0.001.
            w->_timer = 0.001;
        } else if (auto* a = dynamic_cast<pf::AcornDrop*>(h); a && at(1.45)) {
            // Far more than the 1.45 s left until the picture; the warnings below are opened by
            // hand instead.
            a->_timer = 100;
            for (int i = 0; i < 2; ++i)
                if (pf::Car* c = first_live_car(tree, i))
                    a->open_warning(c->global_position() * eng::Vec3(1, 0, 1));
        } else if (auto* wa = dynamic_cast<pf::Wasp*>(h); wa && at(0.7)) {
            // Wasp1 takes the first living car and any other wasp the third, which keeps them on
            // different cars. With fewer than three alive the other wasp is left as it is, and its
            // moment doesn't come again.
            if (pf::Car* c = first_live_car(tree, wa->name() == "Wasp1" ? 0 : 2)) {
                wa->set_target(c);
                wa->set_global_position(c->global_position() + eng::Vec3(0, 1.6f, 0));
                wa->_state = pf::Wasp::WARN;
                // Longer than the 0.7 s that remain until the picture.
                wa->_timer = 2.0;
            }
        } else if (auto* v = dynamic_cast<pf::Vise*>(h); v && at(1.42)) {
            v->_state = pf::Vise::IDLE;
            v->_timer = 0.001;
        } else if (auto* n = dynamic_cast<pf::NutRoller*>(h); n && at(0.9)) {
            n->_timer = 0.001;
        } else if (auto* b = dynamic_cast<pf::Balloons*>(h); b && at(0.25)) {
            // The lowest: balloons made again after a pop drift down from high above the picture.
            eng::RigidBody3D* best = nullptr;
            for (eng::RigidBody3D* r : b->balloons())
                if (!best || r->global_position().y < best->global_position().y) best = r;
            // Brought out from under the banner at the back so its confetti shows.
            if (best) {
                best->teleport(eng::Transform{eng::Mat3(1.0f), {2.5f, 1.0f, 1.5f}});
                b->pop(best);
            }
        } else if (auto* cr = dynamic_cast<pf::Cracker*>(h); cr && at(1.2)) {
            cr->_timer = 100;
            cr->place({-2.5f, 0, 1.5f});
        } else if (auto* o = dynamic_cast<pf::XmasOrnaments*>(h); o && at(1.3)) {
            o->_timer = 0.001;
        } else if (auto* bu = dynamic_cast<pf::Bubbles*>(h); bu && at(2.3)) {
            bu->_state = pf::Bubbles::WAIT;
            bu->_timer = 0.001;
        } else if (auto* s = dynamic_cast<pf::Carousel*>(h); s && at(2.5)) {
            s->_state = pf::Carousel::WARNING;
            s->_t = pf::Carousel::WARN;
        }
    }
}

// The backdrop as a menu shows it, with the pickups in a row when asked.
void build_stage(eng::SceneTree& tree, eng::Renderer* renderer, bool pickups) {
    auto set = pf::Stage3D::build(true, renderer);
    // The tree owns the set from here on; root is only a borrowed pointer to it.
    eng::Node3D* root = static_cast<eng::Node3D*>(tree.root()->add_child(std::move(set)));
    if (pickups) {
        int i = 0;
        for (const char* kind : pf::Powerups::KINDS) {
            auto look = pf::Powerups::build_visual(kind);
            // Eight pickups run from x = -6.3 to -6.3 + 1.8 * 7 = 6.3, centred on the camera's x =
            // 0. Another count needs another start: -0.9 * (count - 1).
            look->set_position({-6.3f + 1.8f * float(i++), 0.7f, 0.0f});
            root->add_child(std::move(look));
        }
    }
    auto* cam = root->add<eng::Camera3D>("Camera");
    cam->set_perspective(pickups ? 34.0f : 46.0f, 0.1f, 200.0f);
    cam->set_position(pickups ? eng::Vec3(0, 5.0f, 15.0f) : eng::Vec3(0, 7.0f, 14.0f));
    cam->look_at(pickups ? eng::Vec3(0, 1.2f, 0) : eng::Vec3(0, 1.0f, -4.0f));
    cam->make_current();
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, table_id;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // The id is taken together with its option. A --table at the very end has no id, so it
        // counts as a plain argument.
        if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
            mode = "table";
            table_id = argv[++i];
        } else if (std::strcmp(argv[i], "--stage") == 0 || std::strcmp(argv[i], "--pickups") == 0) {
            // Skipping the two dashes turns "--stage" into "stage", which is also the name of the
            // default picture.
            mode = argv[i] + 2;
        } else {
            args.emplace_back(argv[i]);
        }
    }
    auto it =
        std::find_if(pf::TABLES.begin(), pf::TABLES.end(), [&](const auto& t) { return t.id == table_id; });
    // Past this check, table mode has a valid iterator, which the index into TABLES below relies
    // on.
    if (mode.empty() || (mode == "table" && it == pf::TABLES.end())) {
        std::fprintf(stderr,
                     "usage: hazard_screenshot --table <id> | --stage | --pickups [out.png] [w] [h]\n");
        return 2;
    }
    const std::string shots = std::string(PF_SOURCE_DIR) + "/docs/screenshots/";
    const std::string out =
        args.size() > 0 ? args[0] : shots + (mode == "table" ? "hazard_" + table_id : mode) + ".png";
    // Text that isn't a number becomes 0 here and is turned down by the size check below with exit
    // status 2.
    const int width = args.size() > 1 ? std::atoi(args[1].c_str()) : 1280;
    const int height = args.size() > 2 ? std::atoi(args[2].c_str()) : 720;
    if (width < 16 || height < 16 || width > 8192 || height > 8192) return 2;
    shot::headless_env();

    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;
    // Declared after gl, so it is destroyed first: the nodes go while the renderer they were given
    // still exists.
    eng::SceneTree tree;
    tree.ext<eng::ParticleBridge>().attach(tree);
    eng::FrameSize size{width, height};
    // The world is drawn first and the canvas over it; an empty function leaves the canvas out.
    auto draw = [&](const std::function<void()>& canvas) {
        renderer->begin_frame(size);
        renderer->render_world(tree.ext<eng::RenderWorld>());
        if (canvas) canvas();
        renderer->end_frame();
    };

    if (mode == "table") {
        pf::MatchRender::of(tree).renderer = renderer.get();
        pf::ArenaOptions options;
        options.computer_only = true;
        options.seed = 2026;
        pf::register_match_screens(tree, options);
        pf::Hud::install(tree);
        auto* game = static_cast<pf::Game*>(tree.add_service(
            std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("hazard_shot"))));
        tree.advance(1.0 / 60);
        game->settings().show_fps = false;
        game->settings().quality = 2;  // the fuller look: more confetti, leaves and bubbles
        game->apply_settings();
        game->seed_random(2026);
        // The position in TABLES, counted from 0.
        game->setup().selected_table = int(it - pf::TABLES.begin());
        pf::start_quick_match(*game, renderer.get());
        auto canvas = eng::ui::ui_canvas(eng::ui::install_ui(tree), *renderer);
        const int frames = int(SHOT_AT * 60);
        for (int i = 0; i < frames; ++i) {
            // left falls from 9.0 to 1/60 and never reaches 0. Nudging before the advance lets the
            // same step act on it.
            stage(tree, double(frames - i) / 60.0);
            tree.advance(1.0 / 60);
            // The first 537 frames are only simulated; the last three are drawn too.
            if (i >= frames - 3) draw([&] { renderer->draw_canvas(canvas(size)); });
        }
    } else {
        build_stage(tree, renderer.get(), mode == "pickups");
        for (int i = 0; i < 3; ++i) {
            tree.advance(1.0 / 60);
            draw(nullptr);
        }
    }
    if (!shot::save(*renderer, width, height, out)) return 1;
    return 0;
}
