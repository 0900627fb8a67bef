// Renders a match in progress headless and writes a PNG:
//   match_screenshot [--effects] [--dressed] [--table <id>] [--mode <mode>] [--human] [--quality 0..3]
//                    [out.png] [width] [height] [seconds]
// Computer cars on the chosen table (the first one unless given) with a fixed seed, in a quick game or in
// one of the modes (ffa, teams, duel, king, soccer, soccer1, bomb, race); the picture is taken `seconds`
// after the scene starts. With --human player 1's car is a human's (never driven), so the display shows its
// panels. With --effects the last frames are staged so a ram's star and debris, a
// honey patch and the cars' horn bubbles show.
// With --dressed every car wears a customisation of its own. --quality picks the graphics quality (the
// desktop's default, 1, unless given).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/match/powerup_pickup.h"
#include "game/match/quick_match.h"
#include "game/world/car_models.h"
#include "shot_support.h"

namespace {

std::vector<pf::Car*> live_cars(eng::SceneTree& tree) {
    std::vector<pf::Car*> alive;
    if (auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen()))
        for (pf::Car* c : arena->cars)
            if (c->alive) alive.push_back(c);
    return alive;
}

// A few frames before the picture: every car honks, then the first two live cars crash and the last one
// drives into a honey pickup.
void stage_effects(eng::SceneTree& tree, int frames_left) {
    if (frames_left == 20)
        for (pf::Car* c : live_cars(tree)) c->honk();
    if (frames_left != 6) return;
    auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen());
    std::vector<pf::Car*> alive = live_cars(tree);
    if (!arena || alive.empty()) return;
    if (alive.size() >= 2) arena->_on_car_hit(alive[0], alive[1], 14.0);
    arena->_add_powerup("honey", {0, 20, 0})->on_body_entered(alive.back());
}

}  // namespace

int main(int argc, char** argv) {
    bool effects = false;
    bool dressed = false;
    int table = 0;
    std::string mode;
    bool human = false;  // player 1's car is a human's (never driven), so the display shows its panels
    int quality = -1;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--effects") == 0) {
            effects = true;
        } else if (std::strcmp(argv[i], "--human") == 0) {
            human = true;
        } else if (std::strcmp(argv[i], "--dressed") == 0) {
            dressed = true;
        } else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc) {
            quality = std::atoi(argv[++i]);
            if (quality < 0 || quality > 3) {
                std::fprintf(stderr, "quality is 0..3\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc) {
            std::string id = argv[++i];
            std::optional<int> found = pf::table_index(id);
            if (!found) {
                std::fprintf(stderr, "unknown table %s\n", id.c_str());
                return 2;
            }
            table = *found;
        } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            mode = argv[++i];
            if (!pf::is_match_mode(mode)) {
                std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
                return 2;
            }
        } else {
            args.emplace_back(argv[i]);
        }
    }
    const std::string shots = std::string(PF_SOURCE_DIR) + "/docs/screenshots/";
    std::string out = args.size() > 0 ? args[0] : shots + (effects ? "powerups.png" : "match.png");
    int width = args.size() > 1 ? std::atoi(args[1].c_str()) : 1280;
    int height = args.size() > 2 ? std::atoi(args[2].c_str()) : 720;
    double seconds = args.size() > 3 ? std::atof(args[3].c_str()) : (effects ? 11.5 : 3.6);
    if (width < 16 || height < 16 || width > 8192 || height > 8192 || !(seconds >= 0.5 && seconds < 600)) {
        std::fprintf(
            stderr,
            "usage: match_screenshot [--effects] [--dressed] [--table id] [--mode m] [--human] [--quality q] "
            "[out.png] "
            "[width 16..8192] [height 16..8192] "
            "[seconds 0.5..600]\n");
        return 2;
    }
    shot::headless_env();

    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& renderer = gl->renderer;

    eng::SceneTree tree;
    pf::MatchRender::of(tree).renderer = renderer.get();
    pf::ArenaOptions options;
    options.computer_only = !human;
    options.seed = 2026;
    pf::register_match_screens(tree, options);
    pf::Hud::install(tree);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("match_shot"))));
    tree.advance(1.0 / 60);
    game->settings().show_fps = false;  // the frame counter is for players, not for pictures
    if (quality >= 0) game->settings().quality = quality;
    game->apply_settings();
    game->seed_random(2026);
    game->setup().selected_table = table;
    // Every car in a customisation of its own: paints, rims, wheels, stickers and add-ons all differ.
    if (dressed)
        for (int i = 0; i < int(pf::CARS.size()); ++i)
            game->record().custom.set(pf::CARS[i].id,
                                      eng::Dictionary{{"paint", pf::CarModels::PAINTS[(i * 3) % 11].color},
                                                      {"rims", i % 5},
                                                      {"wheel_type", i % 5},
                                                      {"wheel_size", (i + 2) % 4},
                                                      {"sticker", 1 + i % 5},
                                                      {"spoiler", i % 5}});
    if (mode.empty())
        pf::start_quick_match(*game, renderer.get());
    else
        pf::start_mode_match(*game, mode, renderer.get());

    auto canvas = eng::ui::ui_canvas(eng::ui::install_ui(tree), *renderer);
    eng::FrameSize size{width, height};
    const int frames = int(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (effects) stage_effects(tree, frames - i);
        tree.advance(1.0 / 60);
        if (i >= frames - 3) {
            renderer->begin_frame(size);
            renderer->render_world(tree.ext<eng::RenderWorld>());
            renderer->draw_canvas(canvas(size));
            renderer->end_frame();
        }
    }
    if (!shot::save(*renderer, width, height, out)) return 1;
    return 0;
}
