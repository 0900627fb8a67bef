// Renders the in-match display headless over a running match and writes PNGs to docs/screenshots/:
// the match with its display, the pause menu with a focused button, the touch controls and the panels of
// four local players and the widest winner banner, each at
// 1280x720 and at a phone-shaped 844x390.   hud_screenshot [out_dir]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/arena.h"
#include "game/match/hud.h"
#include "game/match/hud_format.h"
#include "game/match/pause_menu.h"
#include "game/match/quick_match.h"
#include "game/match/touch_controls.h"
#include "shot_support.h"

namespace {

enum class Shot { Match, Pause, Touch, Players, Banner };

bool render(const std::string& out, int width, int height, Shot shot) {
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto& renderer = gl->renderer;

    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);

    auto* game = static_cast<pf::Game*>(tree.add_service(std::make_unique<pf::Game>()));
    pf::Hud::install(tree);
    pf::register_match_screens(tree);
    tree.advance(1.0 / 60);
    // The interface is laid out for 1280 x 720 and scaled to the window, as in the game.
    ui.fit_to_window(eng::Vec2(float(width), float(height)));
    game->setup().players.clear();
    game->setup().mode = "quick";
    pf::start_quick_match(*game, renderer.get());

    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    for (int i = 0; i < 20; ++i) frame();
    auto* arena = dynamic_cast<pf::Arena*>(tree.current_screen());
    auto* hud = arena ? dynamic_cast<pf::Hud*>(arena->hud) : nullptr;
    if (!hud) {
        std::fprintf(stderr, "the match has no display\n");
        return false;
    }
    game->match().scores[game->match().match_cars.empty() ? "rally" : game->match().match_cars[0]] = 2;
    hud->set_scores(game->match().scores);
    hud->set_boost(0.62);
    hud->set_powerup("magnet", 0.7);
    hud->show_toast(
        pf::format_text(pf::UiKit::t("%s IS WEG: DE COMPUTER RIJDT"), {std::string("SPRINKHAAN")}),
        pf::COLOR_YELLOW);
    if (shot == Shot::Banner) {
        // The widest message of a match: the round winner with the longest car name in the catalogue.
        std::string longest;
        for (const pf::CarInfo& car : pf::CARS)
            if (game->car_title(std::string(car.id)).size() > longest.size())
                longest = game->car_title(std::string(car.id));
        hud->show_banner(pf::format_text(pf::UiKit::t("%s WINT DE RONDE!"), {longest}), 3.0);
        for (int i = 0; i < 24; ++i) frame();
    } else if (shot == Shot::Match) {
        hud->show_banner(pf::format_text(pf::UiKit::t("RONDE %d"), {int64_t(2)}), 3.0);
        for (int i = 0; i < 24; ++i) frame();  // the banner has grown to full size
    } else if (shot == Shot::Pause) {
        hud->set_paused(true);
        for (int i = 0; i < 3; ++i) frame();
        hud->pause_menu()->restart_button()->grab_focus();
    } else if (shot == Shot::Players) {
        // Four local players: their panels replace the single boost and power-up panels.
        std::vector<pf::HudPlayerInfo> info;
        for (int i = 0; i < 4; ++i) {
            pf::PlayerEntry p;
            p.index = i;
            p.car =
                game->match().match_cars.size() > size_t(i) ? game->match().match_cars[size_t(i)] : "rally";
            game->setup().players.push_back(p);
            info.push_back({i, p.car});
        }
        hud->setup_players(info, false);
        hud->set_player_state(1, 0.4, "magnet", 0.6, true);
        hud->set_player_state(2, 0.8, "", 0.0, false);
        tree.paused = true;  // keeps the match from writing its own values over these
        for (int i = 0; i < 3; ++i) frame();
    } else {
        pf::TouchControls* touch = hud->touch();
        touch->set_on(true);
        frame();
        touch->press(0, touch->steer_rest());
        touch->drag(0, touch->steer_rest() + eng::Vec2(90, 0));
        touch->press(1, touch->pads()[0].centre);
        hud->press_horn();
    }
    for (int i = 0; i < 2; ++i) frame();

    return shot::save(*renderer, width, height, out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    shot::private_data_dir("hud_screenshot");
    std::filesystem::create_directories(dir);
    const char* names[] = {"match", "pause", "touch", "players", "banner"};
    if (argc == 5) {
        // One picture: out_dir width height shot.
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        if (!shot::valid_size(w, h) || n < 0 || n > 4) return 2;
        return render(dir + "/hud_" + names[n] + "_" + shot::size_tag(w, h) + ".png", w, h, Shot(n)) ? 0 : 1;
    }
    bool ok = true;
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < 5; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
