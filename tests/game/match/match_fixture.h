// A headless tree with Game as a service (its files in a fresh folder) and the match screens registered.
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input_map.h"
#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "game/core/game_platform.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/quick_match.h"

namespace pf::test {

struct QuietPlatform : GamePlatform {
    std::filesystem::path dir;
    eng::InputMap map;
    QuietPlatform() {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("pf_match_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~QuietPlatform() override { std::filesystem::remove_all(dir); }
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
    eng::InputMap* action_map() override { return &map; }
    void set_locale(const std::string&) override {}
    void make_ui_sound_players() override {}
    void play_click() override {}
    void play_focus() override {}
};

struct MatchWorld {
    eng::HeadlessRunner run;
    Game* game = nullptr;

    explicit MatchWorld(ArenaOptions options = {}) {
        // Seeded unless a test chooses its own seed: the same rounds every run.
        if (!options.seed) options.seed = 20261231;
        register_match_screens(run.tree, options);
        game = static_cast<Game*>(
            run.tree.add_service(std::make_unique<Game>(std::make_unique<QuietPlatform>())));
        // The game's own draws (spawn order, power-ups) are seeded too, so a test sees the same match each
        // run.
        game->seed_random(*options.seed);
        run.step(1);
    }
    Arena* arena() { return dynamic_cast<Arena*>(run.tree.current_screen()); }
    void start() {
        game->set_quick_game();
        game->reset_match();
        game->goto_screen(Arena::SCREEN);
        run.step(1);
    }
};

inline bool finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace pf::test
