// A headless game with every screen this room and its neighbours register, Progress running, its files in
// a fresh folder, and plain stand-ins for the menus built elsewhere (each only records that it was shown).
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
#include "game/match/hud.h"
#include "game/match/quick_match.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "game/progress/progress_screens.h"
#include "game/screens/play_screens.h"
#include "game/screens/start_screens.h"

namespace pf::test {

// Answers as a desktop set to Dutch with no controllers, and ignores sound, vibration and frame
// cap requests except for counting clicks. Its clock stands at 0, so time passes in a test only
// through the runner's steps and not through ticks_ms().
struct ScreensPlatform : GamePlatform {
    std::filesystem::path dir;
    int clicks = 0;
    ScreensPlatform() {
        // The process id keeps test programs running at the same time apart, and the counter does
        // the same for several platforms within one program: process 4711 gets pf_screens_4711_0,
        // then pf_screens_4711_1.
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("pf_screens_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process id can come round again, so a folder left by a run that ended early is emptied
        // before use. Otherwise old files would be read as this game's own.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScreensPlatform() override { std::filesystem::remove_all(dir); }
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
    void vibrate_handheld(int) override {}
    void set_locale(const std::string&) override {}
    void make_ui_sound_players() override {}
    void play_click() override { ++clicks; }
    void play_focus() override {}
};

// The LAN service as the victory screen sees it: it only counts how often the game was left.
struct FakeNet : eng::Node, NetService {
    int leaves = 0;
    // Points at a flag owned by the game's setup and stays null until add_fake_net() sets it;
    // leave() counts in both cases and clears the flag only when there is one.
    bool* online = nullptr;
    FakeNet() : eng::Node("Net") {}
    bool is_host() const override { return false; }
    NetHostApi* host() override { return nullptr; }
    void leave() override {
        ++leaves;
        if (online) *online = false;
    }
};

struct ScreensWorld {
    static constexpr const char* STAND_INS[] = {"main_menu", "car_select", "lobby", "online", "mode_select"};

    // Before the runner: the platform's folder outlives every node that may still write into it.
    ScreensPlatform* platform = nullptr;
    eng::HeadlessRunner run;
    Game* game = nullptr;
    Progress* progress = nullptr;
    std::vector<std::string> sounds;

    // The interface and the HUD are installed first, then the game is added, then Progress, which
    // is built from the game. The screens that take either of them are registered after both
    // exist. The one seed goes to the arena and to the game, so a run with the same input can be
    // repeated.
    explicit ScreensWorld(uint64_t seed = 20261231) {
        eng::ui::install_ui(run.tree);
        Hud::install(run.tree);
        ArenaOptions options;
        options.seed = seed;
        register_match_screens(run.tree, options);
        // The raw pointer is taken before the move, because the game owns the platform from then
        // on and the tests still need its folder and click count.
        auto p = std::make_unique<ScreensPlatform>();
        platform = p.get();
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        game->seed_random(seed);
        // Keeps only the name of each sound, in the order they come; the position and the number
        // are dropped.
        game->sfx_event.connect(game,
                                [this](std::string name, eng::Vec3, double) { sounds.push_back(name); });
        progress =
            static_cast<Progress*>(run.tree.add_service(std::make_unique<Progress>(progress_deps(*game))));
        register_start_screens(run.tree, *game);
        register_play_screens(run.tree, *game);
        register_progress_screens(run.tree, *game, *progress);
        for (const char* name : STAND_INS)
            run.tree.register_screen(name, [name] { return std::make_unique<eng::ui::CanvasLayer>(name); });
        run.step(1);
    }

    std::string screen() const { return run.tree.current_screen_name(); }
    template <class T>
    T* current() {
        // Gives null when another screen is showing, so a test can check the type and fetch the
        // screen in one step.
        return dynamic_cast<T*>(run.tree.current_screen());
    }
    void go(const std::string& name) {
        game->goto_screen(name);
        // Two frames, so that the requested screen has been entered when the test asks for it.
        run.step(2);
    }
    void press(const std::string& action) {
        eng::InputServer& input = eng::InputServer::of(run.tree);
        // Uses the first physical key bound to the action and returns after it, so an action with
        // several keys is still pressed once. Press and release fall in the same frame. An action
        // without such a key is reported as a failure and not passed over.
        for (const eng::ActionInput& in : input.map().action_get_events(action)) {
            if (in.kind != eng::ActionInput::Kind::PhysicalKey) continue;
            input.parse_input_event(eng::InputEvent::key(in.code, true));
            input.parse_input_event(eng::InputEvent::key(in.code, false));
            run.step(1);
            return;
        }
        ADD_FAILURE() << "no key for " << action;
    }
    // A press of a button as the pointer gives it.
    void click(eng::ui::Button& b) {
        run.step(1);
        b.pressed.emit();
        run.step(2);
    }
    eng::ui::Control* focus() { return run.tree.ext<eng::ui::UiRoot>().focus_owner(); }
    FakeNet* add_fake_net() {
        auto* net = static_cast<FakeNet*>(run.tree.add_service(std::make_unique<FakeNet>()));
        // Linked to the flag in the game's own setup, so leaving through this service also changes
        // what the game sees. The tree owns the service; the pointer returned is only for looking
        // at the count.
        net->online = &game->setup().net_online;
        return net;
    }
};

}  // namespace pf::test
