// What the menus (main menu with its settings, mode choice, car choice, tutorial) read and change of the
// game: one narrow window on Game, the progress record and the mixer, so the screens never reach into the
// game state's fields themselves. A missing progress record counts as a tutorial seen and a daily done.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/core/catalog.h"

namespace eng {
class Node3D;
class Renderer;
class SceneTree;
}  // namespace eng

namespace pf {

class Game;
class Progress;

class MenuGame {
  public:
    explicit MenuGame(Game& game);

    // ---- changes of screen and sounds ----
    // To a screen by name; one that is not built in this game is refused (false) and the player stays.
    bool go(const std::string& screen);
    bool has_screen(const std::string& screen) const;
    void click();
    void vibrate_handheld(int ms);

    // ---- the build ----
    bool is_web() const;
    bool is_mobile() const;
    // "v" and the build's version; "" when the build has none.
    static std::string version_label();
    eng::Renderer* renderer() const;

    // ---- settings ----
    std::string player_name() const;
    void set_name_return(const std::string& screen);
    std::string language_name() const;
    void toggle_language();  // applied and saved
    bool take_reopen_settings();
    void set_reopen_settings();
    bool sound_on() const;
    void toggle_sound();
    int difficulty() const;
    void cycle_difficulty();  // saved in the progress file
    int quality() const;
    void cycle_quality();  // saved and applied
    // The switches by the settings' field names: "lock_60", "show_fps", "slowmo_enabled", "tv_safe".
    bool flag(const std::string& field) const;
    void toggle_flag(const std::string& field);
    void toggle_fullscreen();

    // ---- tutorial and daily ----
    bool tutorial_seen() const;
    std::string tutorial_return() const;
    void set_tutorial_return(const std::string& screen);
    // Marks the tutorial seen, saves the record, resets the return to the mode choice; the target.
    std::string finish_tutorial();
    bool daily_done() const;

    // ---- mode choice ----
    void set_quick_game();
    void set_mode(const std::string& mode);
    void clear_players();
    std::string mode() const;
    size_t player_count() const;

    // ---- car choice ----
    int selected_car() const;
    void set_selected_car(int index);
    bool is_unlocked(const std::string& car_id) const;
    std::pair<int, int> unlock_progress(const CarInfo& car) const;
    std::unique_ptr<eng::Node3D> car_model_custom(const std::string& car_id) const;

    Game& game() const { return game_; }

  private:
    Progress* progress() const;
    eng::SceneTree* tree() const;

    Game& game_;
};

// Clamped into the names' range before it names anything: a bad number in a file never reads past them.
template <class Names>
std::string_view level_name(const Names& names, int index) {
    const int last = int(std::size(names)) - 1;
    return names[size_t(index < 0 ? 0 : index > last ? last : index)];
}

}  // namespace pf
