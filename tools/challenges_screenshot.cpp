// Renders the challenge screens headless and writes PNGs to docs/screenshots/: the challenges menu at 0 and
// at 14 stars, a locked challenge's details, the goal panel in a challenge round, and the result screen
// after a success with a reward and after a failure, each at 1280x720 and at a phone-shaped 844x390.
//   challenges_screenshot [out_dir]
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
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/match_render.h"
#include "game/progress/challenge_tracker.h"
#include "game/progress/challenges.h"
#include "game/progress/challenges_menu.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/screens/game_screens.h"
#include "game/world/world_builders.h"

namespace {

// The scratch platform, but with the game's own translation, so an English run shows English.
struct ShotPlatform : pf::ScratchPlatform {
    ShotPlatform() : pf::ScratchPlatform("challenges_screenshot") {}
    void set_locale(const std::string& language) override { pf::GamePlatform::set_locale(language); }
};

const char* const NAMES[] = {"menu_0", "menu_14", "locked", "goal_panel", "result_success", "result_failure"};
constexpr int SHOTS = int(std::size(NAMES));

void set_stars(pf::Game& game, int total) {
    game.record().challenge_stars.clear();
    for (int i = 0; i < pf::Challenges::count() && total > 0; ++i) {
        const int s = std::min(3, total);
        game.record().challenge_stars[pf::Challenges::LIST()[size_t(i)].get_string("id")] = s;
        total -= s;
    }
}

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
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    auto* progress = static_cast<pf::Progress*>(
        tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*game))));
    pf::Hud::install(tree);
    pf::register_game_screens(tree, *game, *progress);
    tree.advance(1.0 / 60);
    ui.fit_to_window(eng::Vec2(float(width), float(height)));
    // PF_SHOT_LANGUAGE=en renders the English texts (to check they fit); the saved shots are Dutch.
    const char* language = std::getenv("PF_SHOT_LANGUAGE");
    game->settings().language = language ? language : "nl";
    game->apply_language();
    game->settings().show_fps = false;
    game->apply_settings();
    game->seed_random(7);

    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    int frames = 40;
    if (shot <= 2) {
        set_stars(*game, shot == 1 ? 14 : 0);
        game->setup().challenge_id = shot == 2 ? "overleven" : "";
        game->goto_screen(pf::ChallengesMenu::SCREEN);
        frame();
        if (shot == 2)
            if (auto* menu = dynamic_cast<pf::ChallengesMenu*>(tree.current_screen())) menu->_press_card(6);
    } else if (shot == 3) {
        // Just after "GO!", with a rule under the goal.
        game->start_challenge("zonder_turbo", "rally");
        game->goto_screen(pf::Arena::SCREEN);
        frames = 60 * 4;
    } else {
        const bool success = shot == 4;
        set_stars(*game, success ? 6 : 0);
        if (success) game->record().challenge_stars["zonder_turbo"] = 2;
        game->setup().challenge_id = success ? "zonder_turbo" : "snelle_tijd";
        eng::Array goal{eng::Dictionary{{"text", "Win de ronde"}, {"ok", success}},
                        eng::Dictionary{{"text", success ? "Geen turbo gebruiken" : "Binnen 25 seconden"},
                                        {"ok", success}}};
        eng::Array stars{eng::Dictionary{{"text", success ? "Geen power-ups pakken" : "Binnen 18 seconden"},
                                         {"ok", success}},
                         eng::Dictionary{{"text", success ? "Binnen 45 seconden" : "Duw 2 auto's plofrand"},
                                         {"ok", false}}};
        game->match().challenge_result =
            eng::Dictionary{{"id", game->setup().challenge_id},
                            {"success", success},
                            {"stars", success ? 2 : 0},
                            {"best", success ? 2 : 1},
                            {"goal", goal},
                            {"star_conds", stars},
                            {"reason", success ? "" : "De tijd is om"},
                            {"time", success ? 51.4 : 25.1},
                            {"rewards", success ? eng::Array{"GOUDLAK"} : eng::Array{}},
                            {"new_group", success}};
        game->goto_screen(pf::ChallengeTracker::RESULT_SCENE);
        frames = 90;
    }
    for (int i = 0; i < frames; ++i) frame();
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
        return render(dir + "/challenge_" + NAMES[shot] + "_" + tag + ".png", w, h, shot) ? 0 : 1;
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
