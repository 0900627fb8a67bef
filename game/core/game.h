// Game: the one global state service of Plofrand, a node named "Game" under the root. It holds typed
// parts, each in its own files: the settings, the player's record, the match set-up, the match state,
// the tournament, the controller layer and the touch state. Game itself runs start-up, the files, every
// change of screen, sound and progress events, vibration and the rules that join several parts (line-ups,
// teams, tournament points, challenges). Its operations are spread over game_*.cpp files by topic.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/input/input_event.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/core/catalog.h"
#include "game/core/controller_layer.h"
#include "game/core/device_ids.h"
#include "game/core/file_warnings.h"
#include "game/core/game_platform.h"
#include "game/core/match_event.h"
#include "game/core/match_setup.h"
#include "game/core/match_state.h"
#include "game/core/player_record.h"
#include "game/core/quality_rules.h"
#include "game/core/services.h"
#include "game/core/settings.h"
#include "game/core/touch_state.h"
#include "game/core/tournament.h"

namespace pf {

class PadCatcher;
class FrameCounter;

class Game : public eng::Node {
  public:
    static constexpr const char* NODE_NAME = "Game";
    static constexpr const char* SETTINGS_FILE = "settings.cfg";
    static constexpr const char* PROGRESS_FILE = "progress.cfg";
    static constexpr const char* MAIN_MENU = "main_menu";

    // The platform hooks are optional: without one Game uses the engine's own services.
    explicit Game(std::unique_ptr<GamePlatform> platform = nullptr);
    ~Game() override;

    // ---- The parts; each caller takes the one it needs ----
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    PlayerRecord& record() { return record_; }
    const PlayerRecord& record() const { return record_; }
    MatchSetup& setup() { return setup_; }
    const MatchSetup& setup() const { return setup_; }
    MatchState& match() { return match_; }
    const MatchState& match() const { return match_; }
    Tournament& tournament() { return tournament_; }
    const Tournament& tournament() const { return tournament_; }
    ControllerLayer& pads() { return pads_; }
    const ControllerLayer& pads() const { return pads_; }
    TouchState& touch() { return touch_; }
    const TouchState& touch() const { return touch_; }

    // The screen the name entry returns to.
    std::string name_return = MAIN_MENU;
    // A notice for the main menu after a LAN game ended.
    std::string net_message;
    // The garage's paint colours, installed by the car models when they exist (empty = absent).
    std::vector<eng::Color> paint_catalog;

    // ---- Signals ----
    eng::Signal<std::string, eng::Vec3, double> sfx_event;

    // ================= Catalogue look-ups =================
    int car_index(const std::string& id) const;
    std::string display_name(const std::string& car_id) const;
    double table_scale() const;
    eng::Dictionary race_custom(const std::string& car_id) const;

    // ================= Players =================
    std::string player_name_of(int index) const;
    std::string player_label(int index) const;
    std::string car_title(const std::string& car_id) const;
    void set_player_name(int index, const std::string& name);

    // ================= Teams =================
    int team_of(const std::string& car_id) const;
    bool same_team(const std::string& a, const std::string& b) const;
    std::vector<std::string> team_cars(int team) const;

    // ================= Match set-up =================
    void reset_match();
    int expected_car_count();
    int rounds_to_win() const;
    void restart_current_match();
    void set_quick_game();
    bool can_swap_teams() const;
    int next_team_of(const std::string& car_id) const;
    std::vector<std::string> swap_team(const std::string& car_id);
    void set_car_team(const std::string& car_id, int team);
    void apply_pending_teams();
    void start_tournament();
    void next_tournament_table();
    void start_challenge(const std::string& id, const std::string& car_id = "");
    const eng::Dictionary& challenge();
    eng::Variant challenge_mod(const std::string& key, const eng::Variant& fallback = {});
    int ai_difficulty();
    bool reward_unlocked(const std::string& reward_id) const;

    // The static challenge catalogue, installed by its room; absent means every look-up is empty.
    void set_challenge_catalog(std::unique_ptr<ChallengeCatalog> catalog);
    const ChallengeCatalog* challenge_catalog() const { return challenges_.get(); }

    // Seeds the line-up and tournament shuffles, so tests can repeat a draw.
    void seed_random(uint64_t seed) { rng_.seed(seed); }

    // ================= Records and unlocks =================
    std::vector<std::string> record_match(bool player_won, const std::string& table_id);
    void progress_event(const std::string& name, const eng::Dictionary& data = {});
    void progress_event(MatchEvent e, const eng::Dictionary& data = {});
    eng::Dictionary match_report(bool player_won, const std::string& table_id) const;

    // ================= Settings and progress files =================
    void load_settings();
    bool save_settings();
    void load_progress();
    bool save_progress();
    void apply_language();
    void apply_settings();
    bool is_xbox_browser() const;
    // Empty when there is no data folder: then nothing is read or written.
    std::string settings_path() const;
    std::string progress_path() const;
    // Builder values are remembered per node, so a change of quality always starts again from them.
    void apply_quality_rules(eng::Node* node);
    // Which node kinds the quality rules govern; the renderer's kinds are added at start-up.
    std::vector<QualityAdapter> quality_adapters;
    void apply_tv_border();
    void on_window_resized() { apply_tv_border(); }
    FrameCounter* frame_counter() const { return counter_; }

    // ================= Start-up and services =================
    void goto_screen(const std::string& scene_path);
    void event(const std::string& name, eng::Vec3 pos = eng::Vec3(0.0f), double strength = 1.0);
    void event(MatchEvent e, eng::Vec3 pos = eng::Vec3(0.0f), double strength = 1.0);
    void play_ui_click();
    void rumble(double weak, double strong, double seconds, int phone_ms = 0, int device = DEVICE_ANY);
    void ensure_focus();
    void handle_back_request();
    bool focus_sound_gate_open() const { return focus_gate_open_; }
    bool started() const { return started_; }
    // The order start-up ran its steps in, for checks of that order.
    const std::vector<std::string>& startup_log() const { return startup_log_; }
    GamePlatform& platform() { return *platform_; }
    // The LAN service "Net" under the root, nullptr when absent.
    NetService* net_service() const;

    // ================= Input actions =================
    void register_actions();
    bool handle_input(const eng::InputEvent& ev);  // Game's own stage of the pipeline; true: consumed
    bool is_remote_device(int device) const;

    // ================= Controller layer =================
    void apply_pad_maps();
    void set_pad_map(const std::string& guid, const std::string& name, const eng::Dictionary& raw);
    void begin_raw_capture(int device);
    void end_raw_capture(int device);
    std::map<int, int> pad_table(int device) const;
    bool pad_capture_active() const;
    int translate_button(int device, int idx) const { return (void)device, idx; }
    bool is_pad_pressed(int device, int logical) const;
    // Announced once per connection (a controller present at start-up is also announced by the platform).
    void on_controller_connected(int device);
    void on_controller_disconnected(int device) { announced_pads_.erase(device); }
    void open_pad_setup(int device);
    // A button of this controller was just pressed: when it has neither a table nor a skip mark, the
    // automatic check offers it the overlay. Controllers nobody presses are never asked.
    void note_pad_used(int device);
    bool pad_setup_wanted(int device) const;
    void pad_setup_skipped(const std::string& guid);
    // confirm and back are CapturedInput records: {"kind": "joy"/"key"/"back", "value": number}.
    void save_pad_setup(int device, const eng::Dictionary& confirm, const eng::Dictionary& back);
    const std::set<std::string>& pad_watch_list() const { return pad_watch_; }
    PadCatcher* pad_catcher() const { return catcher_; }

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;
    void _process(double dt) override;

  private:
    void startup();
    void startup_step(const char* name) { startup_log_.push_back(name); }
    void hook_node(eng::Node* node);
    void hook_button(eng::Node* node);
    void watch_playstation_layout(const eng::InputEvent& ev);
    void vibrate_controller(int device, double weak, double strong, double seconds);
    void refresh_frame_counter(double dt);
    void automatic_pad_setup_check(double dt);
    std::vector<std::string> shuffled_others(const std::vector<std::string>& humans);
    std::vector<std::string> challenge_opponents(const std::string& player_car,
                                                 std::vector<std::string> pool);
    void reset_team_and_king_state();
    void keep_catcher_last();
    bool quality_target(eng::Node* node) const;
    std::string base_bindings_for(const std::string& guid);

    ProgressService* progress_service() const;
    RemoteService* remote_service() const;

    std::unique_ptr<GamePlatform> platform_;
    Settings settings_;
    PlayerRecord record_;
    MatchSetup setup_;
    MatchState match_;
    Tournament tournament_;
    ControllerLayer pads_;
    TouchState touch_;
    FileWarnings file_warnings_;
    std::unique_ptr<ChallengeCatalog> challenges_;
    eng::Dictionary challenge_cache_;
    std::mt19937_64 rng_;

    bool started_ = false;
    std::vector<std::string> startup_log_;
    bool focus_gate_open_ = false;
    int focus_gate_generation_ = 0;
    int64_t last_back_request_ms_ = -1000000;
    double fps_refresh_left_ = 0.0;
    bool resize_subscribed_ = false;

    std::set<std::string> pad_watch_;
    std::vector<int> pad_setup_asking_;  // used unknown controllers, in the order they were first pressed
    bool pad_setup_was_paused_ = false;
    std::set<int> announced_pads_;
    std::map<std::string, std::string> sdl_base_;  // GUID -> the platform's own bindings, read before ours
    PadCatcher* catcher_ = nullptr;
    FrameCounter* counter_ = nullptr;
};

}  // namespace pf
