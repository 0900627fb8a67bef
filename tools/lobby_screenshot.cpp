// Renders the local lobby and the tournament standings headless and writes PNGs to docs/screenshots/:
// the empty lobby, three joined (one ready) in the team game, a name keyboard with a controller's cursor,
// the standings after the first table and the final standings, each at 1280x720 and at 844x390.
//   lobby_screenshot [out_dir]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/core/ui_kit.h"
#include "game/match/match_render.h"
#include "game/screens/lobby.h"
#include "game/screens/lobby_keys.h"
#include "game/screens/lobby_screens.h"
#include "game/world/world_builders.h"

namespace {

const char* const NAMES[] = {"lobby_empty", "lobby_teams", "lobby_keyboard", "standings", "standings_final"};
constexpr int SHOTS = int(std::size(NAMES));

bool render(const std::string& out, int width, int height, int shot) {
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto& renderer = gl->renderer;

    eng::SceneTree tree;
    pf::MatchRender::of(tree).renderer = renderer.get();
    pf::install_world_builders(renderer.get());
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("lobby_screenshot"))));
    pf::UiKit::attach(tree);
    pf::register_lobby_screens(tree, *game);
    tree.advance(1.0 / 60);
    ui.fit_to_window(eng::Vec2(float(width), float(height)));

    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    game->language = "nl";
    game->apply_language();
    game->show_fps = false;
    game->apply_settings();
    game->player_name = "ANNA";
    game->player_names = {"ANNA", "", "OPA", ""};
    if (shot <= 2) {
        game->mode = "multi";
        game->multi_mode = shot == 1 ? "teams" : "ffa";
        game->goto_screen("lobby");
    } else {
        game->mode = "tournament";
        game->players = {{0, 0, "rally", 0, -1, ""}, {1, 1, "buggy", 1, 4, ""}};
        game->start_tournament();
        const std::vector<std::string> cars = game->match_cars;
        for (size_t i = 0; i < cars.size(); ++i) game->scores[cars[i]] = int(cars.size() - i);
        game->award_tournament_points();
        if (shot == 4) {
            game->tour_index = 3;
            game->tour_points = {{cars[0], 14}, {cars[1], 17}, {cars[2], 6}, {cars[3], 7}};
            game->tour_gain = {{cars[0], 2}, {cars[1], 5}, {cars[2], 1}, {cars[3], 3}};
            game->tour_finished = true;
        }
        game->goto_screen("standings");
    }
    frame();
    if (auto* lobby = dynamic_cast<pf::Lobby*>(tree.current_screen())) {
        if (shot == 1) {
            lobby->join(0);
            lobby->join(pf::DEVICE_KEYBOARD);
            lobby->join(2);
            lobby->paint_step(1, 3);
            lobby->set_ready(0, true);
        } else if (shot == 2) {
            lobby->join(0);
            lobby->join(1);
            lobby->_open_kb(1);
            lobby->_kb_press(1, pf::kb_move(0, pf::KbMove::Down));
            for (auto move : {pf::KbMove::Right, pf::KbMove::Right, pf::KbMove::Down})
                lobby->_kb_button(1, move == pf::KbMove::Right ? pf::Lobby::RIGHT : pf::Lobby::DOWN);
        }
        // The flash of a refused change would cover the standing hint; these shots show the standing one.
    }
    for (int i = 0; i < 40; ++i) frame();
    if (!eng::save_frame_png(*renderer, width, height, out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("wrote %s\n", out.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::filesystem::create_directories(dir);
    if (argc == 5) {
        // One picture per process: the fonts' glyph pages belong to the first GL context of a run.
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), shot = std::atoi(argv[4]);
        if (w < 16 || h < 16 || w > 8192 || h > 8192 || shot < 0 || shot >= SHOTS) return 2;
        const std::string tag = w == 1280 && h == 720 ? "1280" : std::to_string(w) + "x" + std::to_string(h);
        return render(dir + "/" + NAMES[shot] + "_" + tag + ".png", w, h, shot) ? 0 : 1;
    }
    bool ok = true;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}})
        for (int shot = 0; shot < SHOTS; ++shot) {
            const std::string cmd = "\"" + std::string(argv[0]) + "\" \"" + dir + "\" " + std::to_string(w) +
                                    " " + std::to_string(h) + " " + std::to_string(shot);
            ok = std::system(cmd.c_str()) == 0 && ok;
        }
    return ok ? 0 : 1;
}
