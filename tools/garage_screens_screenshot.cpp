// Renders the garage (each tab, and a locked car), the update notice (normal and required) and the
// controller test (a card with its log, and the wizard) headless and writes PNGs to docs/screenshots/,
// each at 1280x720 and at a phone-shaped 844x390.   garage_screens_screenshot [out_dir]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/scratch_platform.h"
#include "game/core/ui_kit.h"
#include "game/match/match_render.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/screens/controller_test.h"
#include "game/screens/garage.h"
#include "game/screens/menu_screens.h"
#include "game/screens/update_notice.h"
#include "shot_support.h"

namespace {

// Two controllers, and the game's own translation.
struct ShotPlatform : pf::ScratchPlatform {
    ShotPlatform() : pf::ScratchPlatform("garage_screens_screenshot") {}
    // The qualified call runs GamePlatform's version directly, past any override in
    // ScratchPlatform.
    void set_locale(const std::string& language) override { pf::GamePlatform::set_locale(language); }
    std::vector<pf::ControllerInfo> controllers() const override {
        // Device 0 has to agree with controller_connected below and with the device number of the
        // joystick events that render sends.
        return {{0, "030000004c050000cc09000011810000", "Wireless Controller"}};
    }
    bool controller_connected(int device) const override { return device == 0; }
    pf::ControllerInfo controller_info(int device) const override {
        // The entry is copied out before the temporary list is destroyed. Another device number
        // comes back with that number and empty texts.
        return device == 0 ? controllers()[0] : pf::ControllerInfo{device, {}, {}};
    }
};

// The garage rewards at the stars the challenges give them.
struct Rewards : pf::ChallengeCatalog {
    eng::Dictionary get_data(const std::string&) const override { return {}; }
    int table_index(const eng::Dictionary&) const override { return 0; }
    // Looks the id up by its text; an unknown id gives an empty dictionary. The id also serves as
    // the name.
    eng::Dictionary reward(const std::string& id) const override {
        const std::pair<const char*, int> all[] = {{"paint_gold", 5},
                                                   {"sticker_crown", 10},
                                                   {"spoiler_rocket", 18},
                                                   {"paint_chrome", 26},
                                                   {"rims_neon", 36}};
        for (const auto& [rid, stars] : all)
            if (id == rid) return {{"id", rid}, {"stars", stars}, {"name", rid}};
        return {};
    }
};

// The position is the shot number that render branches on: 0 to 4 are the garage tabs, 5 the
// locked car, 6 and 7 the notice, 8 and 9 the controller test. A name added or moved here needs
// the same change in those branches.
const char* const NAMES[] = {"garage_kleur",    "garage_velgen",    "garage_wielen", "garage_stickers",
                             "garage_spoiler",  "garage_locked",    "update_notice", "update_required",
                             "controller_test", "controller_wizard"};
constexpr int SHOTS = int(std::size(NAMES));

// Makes one picture on a stage of its own, so no state carries over between shots. False when the
// stage does not open or the picture is not saved.
bool render(const std::string& out, int width, int height, int shot) {
    auto stage = shot::open_stage(width, height);
    if (!stage) return false;
    eng::SceneTree& tree = stage->tree;
    // The tree takes ownership; game and progress are borrowed pointers, which the screen
    // factories below capture, so they are valid only as long as the stage. Game comes first
    // because Progress is built from it.
    auto* game = static_cast<pf::Game*>(
        tree.add_service(std::make_unique<pf::Game>(std::make_unique<ShotPlatform>())));
    auto* progress = static_cast<pf::Progress*>(
        tree.add_service(std::make_unique<pf::Progress>(pf::progress_deps(*game))));
    pf::register_menu_screens(tree, *game);
    tree.register_screen(pf::Garage::SCREEN,
                         [game, progress] { return std::make_unique<pf::Garage>(*game, progress); });
    tree.register_screen(pf::ControllerTest::SCREEN,
                         [game] { return std::make_unique<pf::ControllerTest>(*game); });
    stage->fit();

    auto frame = [&] { stage->frame(); };
    game->settings().language = "nl";
    game->apply_language();
    game->record().player_name = "ANNA";
    game->settings().show_fps = false;
    game->apply_settings();
    game->set_challenge_catalog(std::make_unique<Rewards>());
    // Measured against Rewards, 7 stars reach only paint_gold (5), while the 12 of the spoiler tab
    // also reach sticker_crown (10) and stay short of spoiler_rocket (18).
    game->record().challenge_stars["c1"] = shot == 4 ? 12 : 7;
    game->record().stats["wins"] = 2;
    game->record().stats["matches"] = 9;
    game->record().stats["knockouts"] = 23;
    game->record().tables_won = {"kitchen", "pool"};
    game->record().custom.set("rally", eng::Dictionary{{"paint", eng::Color::hex(0xe9b526)},
                                              {"finish", "gold"},
                                              {"rims", 2},
                                              {"wheel_type", 1},
                                              {"sticker", 2}});
    eng::InputServer& input = eng::InputServer::of(tree);
    if (shot <= 5) {
        // Shot 5 differs from the others by its car, index 4, and keeps the tab the garage opens
        // with.
        game->setup().selected_car = shot == 5 ? 4 : 0;
        game->goto_screen(pf::Garage::SCREEN);
        frame();
        // The current screen is asked for after a frame has run on the goto_screen above. For
        // shots 0 to 4 the shot number is the tab number.
        if (auto* g = dynamic_cast<pf::Garage*>(tree.current_screen()); g && shot < 5) g->set_tab(shot);
    } else if (shot <= 7) {
        game->goto_screen("main_menu");
        frame();
        // Both notices share this content; only the last value differs, true for update_required.
        pf::UpdateNotice::Content content{
            "0.1", "0.2",
            "Nieuw: de garage, de controllertest en een melding als er een nieuwe "
            "versie is.",
            "https://plofrand.nl/download", shot == 7};
        // Added to the root instead of opened as a screen, so the main menu stays the current
        // screen behind it.
        tree.root()->add_child(std::make_unique<pf::UpdateNotice>(content, pf::UpdateNotice::Links{}));
    } else {
        game->goto_screen(pf::ControllerTest::SCREEN);
        frame();
        // Press and release go in before the same frame, and each button gets a frame of its own,
        // so the log receives them one after another.
        for (int b : {0, 1, 21, 9, 11}) {
            input.parse_input_event(eng::InputEvent::joy_button(0, b, true));
            input.parse_input_event(eng::InputEvent::joy_button(0, b, false));
            frame();
        }
        // No release follows for this key, nor a return to zero for the two axes, so they are
        // still held when the picture is taken.
        input.parse_input_event(eng::InputEvent::key(SDL_SCANCODE_K, true, 'k'));
        input.parse_input_event(eng::InputEvent::joy_axis(0, eng::JOY_AXIS_LEFT_X, 0.62f));
        input.parse_input_event(eng::InputEvent::joy_axis(0, eng::JOY_AXIS_TRIGGER_RIGHT, 1.0f));
        frame();
        if (shot == 9)
            if (auto* c = dynamic_cast<pf::ControllerTest*>(tree.current_screen())) {
                c->open_wizard();
                // Sent after open_wizard, so the wizard is already open when this press is handled
                // in the frames below.
                input.parse_input_event(eng::InputEvent::joy_button(0, 1, true));
            }
    }
    // Every shot gets the same 40 frames between its last input and the saved picture.
    for (int i = 0; i < 40; ++i) frame();
    return stage->save(out);
}

}  // namespace

// Works in two ways. With four arguments (folder, width, height, shot number) it renders that one
// picture; otherwise it starts itself with those four for each size and shot, giving each picture
// its own process. Exit code 2 means a refused size or shot number, 1 a failed picture.
int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    std::filesystem::create_directories(dir);
    if (argc == 5) {
        const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), n = std::atoi(argv[4]);
        // Guards the NAMES lookup below: with ten names, shot 9 is the last one accepted and 10 is
        // refused.
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        return render(dir + "/" + NAMES[n] + "_" + shot::size_tag(w, h) + ".png", w, h, n) ? 0 : 1;
    }
    bool ok = true;
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
