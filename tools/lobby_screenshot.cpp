// Renders the local lobby and the tournament standings headless and writes PNGs to docs/screenshots/:
// the empty lobby, three joined (one ready) in the team game, a name keyboard with a controller's cursor,
// the standings after the first table and the final standings, each at 1280x720 and at 844x390.
//   lobby_screenshot [out_dir]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/core/ui_kit.h"
#include "game/match/match_render.h"
#include "game/screens/lobby.h"
#include "game/screens/lobby_keys.h"
#include "game/screens/lobby_screens.h"
#include "shot_support.h"

namespace {

const char* const NAMES[] = {"lobby_empty", "lobby_teams", "lobby_keyboard", "standings", "standings_final"};
constexpr int SHOTS = int(std::size(NAMES));

bool render(const std::string& out, int width, int height, int shot) {
    auto stage = shot::open_stage(width, height);
    if (!stage) return false;
    eng::SceneTree& tree = stage->tree;
    auto* game = static_cast<pf::Game*>(tree.add_service(
        std::make_unique<pf::Game>(std::make_unique<pf::ScratchPlatform>("lobby_screenshot"))));
    pf::UiKit::attach(tree);
    pf::register_lobby_screens(tree, *game);
    stage->fit();

    auto frame = [&] { stage->frame(); };
    game->seed_random(20261231);  // the same tables and computer cars in every run
    game->settings().language = "nl";
    game->apply_language();
    game->settings().show_fps = false;
    game->apply_settings();
    game->record().player_name = "ANNA";
    game->record().player_names = {"ANNA", "", "OPA", ""};
    if (shot <= 2) {
        game->setup().mode = "multi";
        game->setup().multi_mode = shot == 1 ? "teams" : "ffa";
        game->goto_screen("lobby");
    } else {
        game->setup().mode = "tournament";
        game->setup().players = {{0, 0, "rally", 0, -1, ""}, {1, 1, "buggy", 1, 4, ""}};
        game->start_tournament();
        const std::vector<std::string> cars = game->match().match_cars;
        for (size_t i = 0; i < cars.size(); ++i) game->match().scores[cars[i]] = int(cars.size() - i);
        game->tournament().award_tournament_points(game->match());
        if (shot == 4) {
            game->tournament().tour_index = 3;
            game->tournament().tour_points = {{cars[0], 14}, {cars[1], 17}, {cars[2], 6}, {cars[3], 7}};
            game->tournament().tour_gain = {{cars[0], 2}, {cars[1], 5}, {cars[2], 1}, {cars[3], 3}};
            game->tournament().tour_finished = true;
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
    return stage->save(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    // The shots set names and paints, which the game saves: never into the player's own files.
    shot::private_data_dir("lobby_screenshot");
    std::filesystem::create_directories(dir);
    if (argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        return render(dir + "/" + NAMES[n] + "_" + shot::size_tag(w, h) + ".png", w, h, n) ? 0 : 1;
    }
    bool ok = true;
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
