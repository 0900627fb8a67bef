// Renders the menu screens headless and writes PNGs to docs/screenshots/: the splash, the name entry
// without and with its on-screen keys, the notification column over a screen, the table choice, the
// victory screen (quick win, team win, race, unlock notice, LAN game), the daily challenge (fresh and
// done) and the achievements, each at 1280x720 and at a phone-shaped 844x390, in Dutch unless "en" is
// asked for.   start_screens_screenshot [out_dir] [nl|en]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "game/core/frame_counter.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/match/match_render.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/progress/progress_screens.h"
#include "game/progress/toast_column.h"
#include "game/screens/name_entry.h"
#include "game/screens/play_screens.h"
#include "game/screens/splash.h"
#include "game/screens/start_screens.h"
#include "game/world/world_builders.h"
#include "shot_support.h"

namespace {

// Each picture is made by a child process: main without a size starts one for each size and shot,
// and the child turns its last argument into one of these values for render. There the game, its
// progress and the screens are set up with a fixed date, and one of three branches brings up the
// screen: tables, victories and progress together, then the splash, then the name entry with its
// variants. Victory shots get their match from set_up_victory first. Each branch steps enough
// frames for its screen to settle before the last frame is saved.
enum class Shot {
    Splash,
    Name,
    NameKeys,
    Toast,
    // The order counts: render sends this value and all later ones to its first branch with a >=
    // test, so a name entry or splash variant belongs above this line.
    Tables,
    VictoryQuick,
    VictoryTeams,
    VictoryRace,
    VictoryUnlock,
    VictoryLan,
    DailyFresh,
    DailyDone,
    Achievements
};
// In the order of Shot, because main uses one number both as index here and as the enum value.
// SHOTS is counted from this list, so a value added to the enum alone is never drawn.
const char* const NAMES[] = {"splash",         "name_entry",    "name_entry_keys", "toast",
                             "table_select",   "victory_quick", "victory_teams",   "victory_race",
                             "victory_unlock", "victory_lan",   "daily_fresh",     "daily_done",
                             "achievements"};
constexpr int SHOTS = int(std::size(NAMES));

// Dates whose daily task shows well: a seventh of March, and a day of "play three matches".
constexpr const char* FRESH_DATE = "2025-03-07";
constexpr const char* PLAY3_DATE = "2025-01-07";

// Without a team, as in entry(1, "taxi"), p.team keeps its default value; team 0 is a real team,
// hence -1 for none.
pf::PlayerEntry entry(int index, const char* car, int team = -1) {
    pf::PlayerEntry p;
    p.index = index;
    p.car = car;
    if (team >= 0) p.team = team;
    return p;
}

// The game state each victory shot shows.
void set_up_victory(pf::Game& g, Shot shot) {
    // A fixed seed makes whatever draws on the game's random numbers come out the same in every
    // run.
    g.seed_random(7);
    switch (shot) {
        case Shot::VictoryTeams:
            g.setup().mode = "multi";
            g.setup().multi_mode = "teams";
            // Cars 0 and 2 form team 0, cars 1 and 3 team 1, which fits the result below: team 0
            // wins 3 to 1, with its rally car as the winner.
            g.setup().players = {entry(0, "rally", 0), entry(1, "pickup", 1), entry(2, "monster", 0),
                                 entry(3, "buggy", 1)};
            g.record().player_name = "ANNA";
            // The order holds for every case here: the setup first, then reset_match, then the
            // result, so that the reset works from the new players and cannot wipe the result.
            g.reset_match();
            g.match().match_winner_team = 0;
            g.match().match_winner = "rally";
            g.match().team_scores = {3, 1};
            break;
        case Shot::VictoryRace:
            g.setup().mode = "multi";
            g.setup().multi_mode = "race";
            g.setup().players = {entry(0, "rally"), entry(1, "taxi")};
            g.reset_match();
            g.match().match_winner = "taxi";
            // Taken from the cars of the match that was just reset. With those in the players'
            // order, rally then taxi, the swap puts the taxi first, in line with match_winner. It
            // needs at least two cars.
            g.match().race_results = g.match().match_cars;
            std::swap(g.match().race_results[0], g.match().race_results[1]);
            break;
        case Shot::VictoryUnlock:
            g.set_quick_game();
            g.reset_match();
            g.match().match_winner = "rally";
            g.match().new_unlocks = {"monster", "icecream"};
            break;
        case Shot::VictoryLan:
            g.setup().mode = "multi";
            g.setup().multi_mode = "ffa";
            g.setup().players = {entry(0, "rally"), entry(1, "van")};
            g.setup().net_online = true;
            // Names go in after the player list is assigned, since that assignment replaces the
            // entries, and before the match is reset.
            g.setup().players[0].name = "ANNA";
            g.setup().players[1].name = "BRAM";
            g.reset_match();
            g.match().match_winner = "van";
            break;
        // Only VictoryQuick ends up here; render calls this function for the five victory shots
        // alone, and the other four have a case.
        default:
            g.set_quick_game();
            g.reset_match();
            g.match().match_winner = "rally";
            break;
    }
}

bool render(const std::string& out, int width, int height, Shot shot, const std::string& language) {
    std::string error;
    auto gl = eng::open_gl_context(eng::offscreen_window_config(width, height), &error);
    if (!gl) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto& renderer = gl->renderer;

    // Destroyed before gl, so whatever its nodes hold on the graphics card goes while the context
    // is still there.
    eng::SceneTree tree;
    eng::ui::UiRoot& ui = tree.ext<eng::ui::UiRoot>();
    ui.bind(&tree);
    auto* game = static_cast<pf::Game*>(tree.add_service(std::make_unique<pf::Game>()));
    pf::UiKit::attach(tree);
    // Both get the bare pointer, before any screen is shown; gl keeps the ownership and has to
    // outlive their use of it.
    pf::MatchRender::of(tree).renderer = renderer.get();
    pf::install_world_builders(renderer.get());
    pf::ProgressDeps deps = pf::progress_deps(*game);
    // Only DailyDone needs the day whose task is three matches, because the three reports sent
    // below complete it.
    const std::string date = shot == Shot::DailyDone ? PLAY3_DATE : FRESH_DATE;
    // Replaces the clock before Progress is built from deps, so the pictures don't depend on the
    // day they are made. The lambda holds its own copy of the date.
    deps.clock.today = [date] { return date; };
    auto* progress = static_cast<pf::Progress*>(tree.add_service(std::make_unique<pf::Progress>(deps)));
    pf::register_start_screens(tree, *game);
    pf::register_play_screens(tree, *game);
    pf::register_progress_screens(tree, *game, *progress);
    game->settings().language = language;
    game->apply_language();
    // A headless run has no real frame rate to show; the counter would read "0 FPS" over the picture.
    if (game->frame_counter()) game->frame_counter()->set_shown(false);
    tree.advance(1.0 / 60);
    ui.fit_to_window(eng::Vec2(float(width), float(height)));

    auto frame = [&] {
        tree.advance(1.0 / 60);
        renderer->begin_frame({width, height});
        renderer->render_world(tree.ext<eng::RenderWorld>());
        renderer->draw_canvas(ui.build_batches(renderer.get()));
        renderer->end_frame();
    };
    // Starting values for all shots; set_up_victory runs later and puts another name here for the
    // team win.
    game->record().player_name = "SPELER";
    game->record().name_asked = false;
    if (shot >= Shot::Tables) {
        if (shot == Shot::Tables) {
            game->setup().selected_table = 4;
            game->settings().table_size_idx = 1;
            tree.change_screen("table_select");
        } else if (shot == Shot::DailyFresh || shot == Shot::DailyDone || shot == Shot::Achievements) {
            // The data folder outlives the process, so progress left by an earlier run is cleared
            // before the matches below are counted.
            progress->reset_all();
            // DailyFresh stops at the reset and shows its task untouched; DailyDone and
            // Achievements go on to play.
            if (shot != Shot::DailyFresh) {
                // Three matches, one of them won quickly on the kitchen table.
                for (int i = 0; i < 3; ++i) {
                    // Only i == 0 is a win, so the three reports add up to one victory, two
                    // defeats and six knockouts.
                    eng::Dictionary report{
                        {"mode", "quick"}, {"table_id", "kitchen"}, {"won", i == 0},      {"knockouts", 2},
                        {"falls", 0},      {"duration", 95.0},      {"used_boost", true}, {"car_id", "rally"},
                        {"multi_mode", ""}};
                    progress->on_match_end(report);
                }
            }
            // Their notices are shown elsewhere; here they would hide the screen's title.
            progress->toasts()->visible = false;
            tree.change_screen(shot == Shot::Achievements ? "achievements" : "daily");
        } else {
            set_up_victory(*game, shot);
            tree.change_screen("victory");
        }
        // The cards and podium draw once their views are sized; the banner and notice grow in.
        for (int i = 0; i < 100; ++i) frame();
        // Focus waits until the screen has been built by the frames above. If the cell isn't
        // found, the picture is simply taken without focus.
        if (shot == Shot::Achievements)
            if (auto* cell = tree.current_screen()->find_child("Cell_wins10"))
                static_cast<eng::ui::Button*>(cell)->grab_focus();
        // Lets the focus set just above reach the saved picture.
        for (int i = 0; i < 5; ++i) frame();
    } else if (shot == Shot::Splash) {
        tree.change_screen(pf::Splash::SCREEN);
        for (int i = 0; i < 90; ++i) frame();  // faded in, zooming
    } else {
        if (shot == Shot::NameKeys) {
            // The block of keys shows with a controller connected (or in a browser); this run has none.
            tree.register_screen("name_keys", [game] {
                pf::NameEntry::Links links{
                    game->record().player_name, game->record().name_asked, game->name_return, {}, {}, {}};
                // The one link that differs from a plain run without a controller; the name and
                // the flags come from the game.
                links.pad_connected = true;
                return std::make_unique<pf::NameEntry>(std::move(links));
            });
            // A screen name of its own leaves the registered name entry as it is.
            tree.change_screen("name_keys");
        } else {
            tree.change_screen(pf::NameEntry::SCREEN);
        }
        // Gives the screen change a step to take effect before current_screen is asked for the new
        // screen.
        frame();
        // The toast shot leaves the field alone, as it only needs a screen behind the notice.
        // Caret column 4 is just past the last letter of "ANNA".
        if (auto* entry = dynamic_cast<pf::NameEntry*>(tree.current_screen()); entry && shot != Shot::Toast) {
            entry->field()->set_text("ANNA");
            entry->field()->set_caret_column(4);
            if (shot == Shot::NameKeys) entry->key("N")->grab_focus();
        }
        // Sent once the screen stands; the texts go through t, so they follow the chosen language.
        if (shot == Shot::Toast) {
            progress->toast(pf::UiKit::t("PRESTATIE") + ": " + pf::UiKit::t("EERSTE ZEGE"),
                            pf::UiKit::t("Win je eerste wedstrijd"), pf::COLOR_YELLOW, "star");
        }
        // Half a second of game time, in which the notice can come in and the focus can show.
        for (int i = 0; i < 30; ++i) frame();
    }
    return shot::save(*renderer, width, height, out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(PF_SOURCE_DIR) + "/docs/screenshots";
    shot::headless_env();
    // Has to come before render creates the game. Children run this main too, so each sets the
    // folder for itself.
    shot::private_data_dir("start_screens_screenshot");
    std::filesystem::create_directories(dir);
    // Anything but exactly "en" means Dutch, and only English adds a suffix, as in
    // start_daily_fresh_844x390_en.png.
    const std::string language = argc > 2 && std::string(argv[2]) == "en" ? "en" : "nl";
    const std::string suffix = language == "nl" ? "" : "_" + language;
    if (argc == 6) {
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]), n = std::atoi(argv[5]);
        // Checked before n is used as an index into NAMES and cast to Shot; a value outside the
        // list ends with exit code 2.
        if (!shot::valid_size(w, h) || n < 0 || n >= SHOTS) return 2;
        const std::string out = dir + "/start_" + NAMES[n] + "_" + shot::size_tag(w, h) + suffix + ".png";
        return render(out, w, h, Shot(n), language) ? 0 : 1;
    }
    bool ok = true;
    // Two sizes times thirteen shots make 26 children, one after another. Each call comes before
    // "&& ok", so the rest are still made after a failure and the exit code reports it.
    for (auto [w, h] : shot::SIZES)
        for (int n = 0; n < SHOTS; ++n)
            ok = shot::run_self({dir, language, std::to_string(w), std::to_string(h), std::to_string(n)}) && ok;
    return ok ? 0 : 1;
}
