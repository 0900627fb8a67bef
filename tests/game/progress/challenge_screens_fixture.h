// A headless game in Dutch with the challenge screens, the match scene and its tracker registered, its
// files in a fresh folder, and a stand-in for the mode choice that only records that it was shown.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"
#include "game/match/arena.h"
#include "game/match/quick_match.h"
#include "game/progress/challenge_screens.h"
#include "game/progress/challenges.h"

namespace pf::test {

// Answers the game's platform calls with fixed values and does nothing for sound, vibration motors
// or locale, except that clicks and handheld buzzes are recorded for the tests. It owns a folder
// that lives exactly as long as the object. The clock stands at 0, so time passes only through the
// runner's steps.
struct DutchPlatform : GamePlatform {
    std::filesystem::path dir;
    int clicks = 0;
    std::vector<int> buzzes;
    DutchPlatform() {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does so
        // for several games within one test.
        dir = std::filesystem::temp_directory_path() /
              ("pf_challenges_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an interrupted run is emptied
        // first; an old record would change the star totals.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~DutchPlatform() override { std::filesystem::remove_all(dir); }
    bool is_web() const override { return false; }
    bool is_desktop() const override { return true; }
    std::string system_language() const override { return "nl"; }
    std::string data_dir() const override { return dir.string(); }
    int64_t ticks_ms() const override { return 0; }
    void set_frame_cap(int) override {}
    std::vector<ControllerInfo> controllers() const override { return {}; }
    bool controller_connected(int) const override { return false; }
    void install_mapping(const std::string&) override {}
    void start_vibration(int, double, double, double) override {}
    void vibrate_handheld(int ms) override { buzzes.push_back(ms); }
    void set_locale(const std::string&) override {}
    void make_ui_sound_players() override {}
    void play_click() override { ++clicks; }
    void play_focus() override {}
};

// The game and its platform belong to the tree in run, so both plain pointers are valid only as
// long as this object. Tests set the match result, setup or record first, then call open and look
// at the screen it returns.
struct ChallengeScreens {
    DutchPlatform* platform = nullptr;
    eng::HeadlessRunner run;
    Game* game = nullptr;
    std::vector<std::string> sounds;

    ChallengeScreens() {
        eng::ui::install_ui(run.tree);
        ArenaOptions options;
        // A fixed seed here and for the game below makes every run draw the same random numbers.
        options.seed = 20261231;
        register_match_screens(run.tree, options);
        auto p = std::make_unique<DutchPlatform>();
        // Taken before the platform is handed over to the game. Moving the unique_ptr doesn't move
        // the object, so the pointer stays good.
        platform = p.get();
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        game->seed_random(20261231);
        game->sfx_event.connect(game, [this](std::string n, eng::Vec3, double) { sounds.push_back(n); });
        // Needs the game, so it has to come after the service has been added.
        register_challenge_screens(run.tree, *game);
        run.tree.register_screen("mode_select",
                                 [] { return std::make_unique<eng::ui::CanvasLayer>("ModeStandIn"); });
        run.step(1);
    }
    std::string screen() const { return run.tree.current_screen_name(); }
    template <class T>
    T* open(const std::string& name) {
        game->goto_screen(name);
        // Two steps let the change of screen take effect; tests that measure time count them as
        // already passed.
        run.step(2);
        // Null when another kind of screen is showing, so a wrong turn shows up as a null pointer.
        return dynamic_cast<T*>(run.tree.current_screen());
    }
    template <class T>
    T* current() {
        return dynamic_cast<T*>(run.tree.current_screen());
    }
    void key(int scancode) {
        eng::InputServer& input = eng::InputServer::of(run.tree);
        // Press and release both go in before the step, so no key is still held when the next one
        // is sent.
        input.parse_input_event(eng::InputEvent::key(scancode, true));
        input.parse_input_event(eng::InputEvent::key(scancode, false));
        run.step(1);
    }
    void cancel() { key(41 /* Escape */); }
    void stick_x(float value) {
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::joy_axis(0, 0, value));
        // Back to the centre at once, so that the stick doesn't stay pushed in later steps.
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::joy_axis(0, 0, 0.0f));
        run.step(1);
    }
    eng::ui::Control* focus() { return run.tree.ext<eng::ui::UiRoot>().focus_owner(); }
    int count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
    // Best stars spread over the first challenges, three each, to make up that total.
    void set_total(int total) {
        // Clears earlier stars first, so a second call replaces the total.
        game->record().challenge_stars.clear();
        for (int i = 0; i < Challenges::count() && total > 0; ++i) {
            // A total of 5 gives the first challenge 3 stars and the second 2. When the list runs
            // out the rest is dropped, so three times the number of challenges is the highest
            // total that can be reached.
            const int s = std::min(3, total);
            game->record().challenge_stars[Challenges::LIST()[size_t(i)].get_string("id")] = s;
            total -= s;
        }
    }
};

}  // namespace pf::test
