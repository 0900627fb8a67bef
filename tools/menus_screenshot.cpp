// Renders the menus headless and writes PNGs to docs/screenshots/: the main menu, its settings panel in
// Dutch and in English, the mode choice, the car choice on a free and on a locked car, and the six
// tutorial pages, each at 1280x720 and at a phone-shaped 844x390.   menus_screenshot [out_dir]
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
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/screens/car_select.h"
#include "game/screens/menu_screens.h"
#include "game/screens/tutorial.h"
#include "shot_support.h"

namespace {

// The scratch platform, but with the game's own translation, so the English shots show English.
struct ShotPlatform : pf::ScratchPlatform {
    ShotPlatform() : pf::ScratchPlatform("menus_screenshot") {}
    void set_locale(const std::string& language) override { pf::GamePlatform::set_locale(language); }
};

const char* const NAMES[] = {"main_menu",  "settings",   "settings_en", "mode_select",
                             "car_free",   "car_locked", "tutorial_1",  "tutorial_2",
                             "tutorial_3", "tutorial_4", "tutorial_5",  "tutorial_6"};
constexpr int SHOTS = int(std::size(NAMES));

bool render(const std::string& out, int width, int height, int shot) {
    auto stage = shot::open_stage(width, height);
    if (!stage) return false;
    eng::SceneTree& tree = stage->tree;
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    auto* progress = static_cast<pf::Progress*>(
        tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*game))));
    pf::register_menu_screens(tree, *game);
    stage->fit();

    auto frame = [&] { stage->frame(); };
    game->settings().language = shot == 2 ? "en" : "nl";
    game->apply_language();
    game->record().player_name = "ANNA";
    // The frame counter reads 0 in a run that draws off-screen; it would only show that.
    game->settings().show_fps = false;
    game->apply_settings();
    game->record().stats["wins"] = 1;
    int frames = 40;
    if (shot == 0) {
        game->goto_screen("main_menu");
    } else if (shot <= 2) {
        game->settings().reopen_settings = true;
        game->goto_screen("main_menu");
    } else if (shot == 3) {
        game->goto_screen("mode_select");
    } else if (shot <= 5) {
        game->setup().selected_car = shot == 4 ? 2 : 0;
        game->goto_screen("car_select");
    } else {
        (void)progress;
        game->goto_screen("tutorial");
    }
    frame();
    if (shot == 5)
        if (auto* cars = dynamic_cast<pf::CarSelect*>(tree.current_screen())) cars->show_car(4);
    if (shot >= 6)
        if (auto* tut = dynamic_cast<pf::Tutorial*>(tree.current_screen())) tut->show_page(shot - 6);
    for (int i = 0; i < frames; ++i) frame();
    return stage->save(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    std::filesystem::create_directories(dir);
    if (argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        return render(dir + "/menu_" + NAMES[n] + "_" + shot::size_tag(w, h) + ".png", w, h, n) ? 0 : 1;
    }
    bool ok = true;
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
