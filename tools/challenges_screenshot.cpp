// Renders the challenge screens headless and writes PNGs to docs/screenshots/: the challenges menu at 0 and
// at 14 stars, a locked challenge's details, the goal panel in a challenge round, and the result screen
// after a success with a reward and after a failure, each at 1280x720 and at a phone-shaped 844x390.
//   challenges_screenshot [out_dir]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/scene/scene_tree.h"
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
#include "shot_support.h"

namespace {

// The scratch platform, but with the game's own translation, so an English run shows English.
struct ShotPlatform : pf::ScratchPlatform {
    ShotPlatform() : pf::ScratchPlatform("challenges_screenshot") {}
    // The qualified call goes straight to GamePlatform's version, passing over the scratch
    // platform and avoiding a virtual call back into this override.
    void set_locale(const std::string& language) override { pf::GamePlatform::set_locale(language); }
};

// A name's position is the shot number that render() branches on: 0 to 2 are the menu, 3 is the
// round, 4 and 5 are the results. Reordering the names without changing those branches would save
// pictures under the wrong names.
const char* const NAMES[] = {"menu_0", "menu_14", "locked", "goal_panel", "result_success", "result_failure"};
constexpr int SHOTS = int(std::size(NAMES));

// Replaces all recorded stars, handing out up to three per challenge in list order until the total
// is used up. A total of 14 becomes 3, 3, 3, 3, 2; whatever exceeds three per challenge is
// dropped.
void set_stars(pf::Game& game, int total) {
    game.record().challenge_stars.clear();
    for (int i = 0; i < pf::Challenges::count() && total > 0; ++i) {
        const int s = std::min(3, total);
        game.record().challenge_stars[pf::Challenges::LIST()[size_t(i)].get_string("id")] = s;
        total -= s;
    }
}

// Makes one picture from a fresh stage and game: services and screens first, then settings, then
// the state for the chosen shot, then enough frames to reach the moment wanted. Returns false when
// the stage does not open or the picture is not saved.
bool render(const std::string& out, int width, int height, int shot) {
    auto stage = shot::open_stage(width, height);
    if (!stage) return false;
    eng::SceneTree& tree = stage->tree;
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    // Progress is built from the game, so the game must be added first. Both are handed to the
    // tree as unique pointers; the raw pointers here only borrow them.
    auto* progress = static_cast<pf::Progress*>(
        tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*game))));
    pf::Hud::install(tree);
    pf::register_game_screens(tree, *game, *progress);
    stage->fit();
    // PF_SHOT_LANGUAGE=en renders the English texts (to check they fit); the saved shots are Dutch.
    const char* language = std::getenv("PF_SHOT_LANGUAGE");
    game->settings().language = language ? language : "nl";
    game->apply_language();
    game->settings().show_fps = false;
    game->apply_settings();
    game->seed_random(7);

    auto frame = [&] { stage->frame(); };
    int frames = 40;
    if (shot <= 2) {
        set_stars(*game, shot == 1 ? 14 : 0);
        game->setup().challenge_id = shot == 2 ? "overleven" : "";
        game->goto_screen(pf::ChallengesMenu::SCREEN);
        // Gives the screen change a frame before the current screen is asked for. If that is not
        // the menu by then, the cast yields null and no card is pressed.
        frame();
        if (shot == 2)
            if (auto* menu = dynamic_cast<pf::ChallengesMenu*>(tree.current_screen())) menu->_press_card(6);
    } else if (shot == 3) {
        // Just after "GO!", with a rule under the goal.
        game->start_challenge("zonder_turbo", "rally");
        game->goto_screen(pf::Arena::SCREEN);
        // The round needs 240 frames, far more than the 40 of the menu, to get past the start
        // countdown.
        frames = 60 * 4;
    } else {
        const bool success = shot == 4;
        set_stars(*game, success ? 6 : 0);
        // Overrides one entry after the six stars are dealt, so it must follow set_stars. The
        // total then depends on the list: 5 if this challenge was among the two that got three
        // stars, otherwise 8.
        if (success) game->record().challenge_stars["zonder_turbo"] = 2;
        game->setup().challenge_id = success ? "zonder_turbo" : "snelle_tijd";
        eng::Array goal{eng::Dictionary{{"text", "Win de ronde"}, {"ok", success}},
                        eng::Dictionary{{"text", success ? "Geen turbo gebruiken" : "Binnen 25 seconden"},
                                        {"ok", success}}};
        eng::Array stars{eng::Dictionary{{"text", success ? "Geen power-ups pakken" : "Binnen 18 seconden"},
                                         {"ok", success}},
                         eng::Dictionary{{"text", success ? "Binnen 45 seconden" : "Duw 2 auto's plofrand"},
                                         {"ok", false}}};
        // The result is filled in by hand instead of being played, and it is set before the result
        // screen is opened. The times agree with the texts above: 51.4 misses the 45-second star,
        // and 25.1 just misses the 25-second goal.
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
    return stage->save(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    std::filesystem::create_directories(dir);
    // Exactly four arguments (folder, width, height, shot number) select the mode that renders one
    // picture in this process. Any other count falls through to the loop that makes them all.
    if (argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        return render(dir + "/challenge_" + NAMES[n] + "_" + shot::size_tag(w, h) + ".png", w, h, n) ? 0 : 1;
    }
    bool ok = true;
    // Each picture gets its own run of this program, called with the four arguments handled above,
    // so no game state carries over between shots. Two sizes times six shots make twelve runs.
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
