// Game: the one global state service of Plofrand, a node named "Game" under the root. It holds the
// catalogue look-ups, the players of a match, match/tournament/challenge state, the lasting record, the
// settings and progress files, the input actions, the controller layer, vibration and every change of
// screen. Its operations are spread over game_*.cpp files by topic.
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
#include "game/core/device_ids.h"
#include "game/core/file_warnings.h"
#include "game/core/game_platform.h"
#include "game/core/match_event.h"
#include "game/core/player_entry.h"
#include "game/core/quality_rules.h"
#include "game/core/services.h"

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

    // ---- Current choices (Part: catalogues and players) ----
    std::string mode = "quick";  // "quick", "multi", "tournament", "challenge"
    std::string multi_mode = "ffa";
    int selected_car = 0;
    int selected_table = 0;
    std::vector<PlayerEntry> players;
    std::string name_return = MAIN_MENU;
    bool net_online = false;
    eng::Dictionary net_customs;  // car id -> CarCustom
    std::string net_message;

    // ---- The lasting player record (progress.cfg) ----
    std::map<std::string, int64_t> stats;
    std::vector<std::string> tables_won;
    eng::Dictionary custom;  // car id -> CarCustom
    std::string player_name = "SPELER";
    bool name_asked = false;
    std::array<std::string, 4> player_names{};
    std::array<int, 4> slot_paints{-1, -1, -1, -1};
    int difficulty = 1;
    std::map<std::string, int> challenge_stars;

    // The garage's paint colours, installed by the car models when they exist (empty = absent).
    std::vector<eng::Color> paint_catalog;

    // ---- Match state ----
    int round_number = 1;
    std::map<std::string, int> scores;
    std::array<int, 2> team_scores{0, 0};
    std::vector<std::string> match_cars;
    std::map<std::string, int> car_teams;
    std::map<std::string, int> pending_teams;
    std::string match_winner;
    int match_winner_team = -1;
    std::string last_round_winner;
    std::vector<std::string> round_out_order;
    std::vector<std::string> race_results;
    std::map<std::string, double> king_points;
    eng::Vec3 hill_pos{0.0f};
    double hill_radius = 2.3;
    bool hill_active = false;

    // Per-match counters, zeroed by reset_match.
    double match_elapsed = 0.0;
    int match_knockouts = 0;
    int match_falls = 0;
    bool match_used_boost = false;
    std::vector<std::string> new_unlocks;
    std::vector<std::string> unlock_snapshot;

    // ---- Tournament ----
    std::vector<int> tour_tables;
    int tour_index = 0;
    std::map<std::string, int> tour_points;
    std::map<std::string, int> tour_gain;
    bool tour_finished = false;

    // ---- Challenge ----
    std::string challenge_id;
    eng::Dictionary challenge_result;

    // ---- Settings (settings.cfg) ----
    int quality = 1;
    bool lock_60 = true;
    bool show_fps = true;
    int table_size_idx = 0;
    bool slowmo_enabled = true;
    bool tv_safe = false;
    std::string language;
    bool reopen_settings = false;
    eng::Dictionary pad_maps;  // GUID -> PadMapEntry {"name", "raw": {"a","b","x","y"}}
    eng::Dictionary pad_keys;  // "a" / "b" -> key code
    eng::Dictionary pad_skip;  // GUID -> true

    // ---- Touch values, written by the touch controls ----
    double touch_steer = 0.0;
    int touch_throttle = 0;
    bool touch_boost = false;
    int touch_horn = 0;

    // ---- Last controller used ----
    int last_joy_device = -1;
    int64_t last_joy_time_ms = 0;

    // ---- Controller set-up overlay (built in its own file; Game opens it through this factory) ----
    bool pad_setup_open = false;
    double pad_setup_countdown = 0.0;
    // Makes the overlay for a device; the overlay calls `finished` once when it closes.
    std::function<std::unique_ptr<eng::Node>(int device, std::function<void()> finished)> pad_setup_factory;

    // ---- Signals ----
    eng::Signal<std::string, eng::Vec3, double> sfx_event;
    eng::Signal<std::string> pad_layout_changed;

    // ================= Catalogue look-ups =================
    int car_index(const std::string& id) const;
    std::string display_name(const std::string& car_id) const;
    bool is_unlocked(const std::string& car_id) const;
    std::vector<CarInfo> unlocked_cars() const;
    const ModeInfo& multi_mode_info() const;
    double table_scale() const;
    std::string table_size_text() const;
    eng::Dictionary car_custom(const std::string& car_id) const;
    eng::Dictionary race_custom(const std::string& car_id) const;

    // ================= Mode tests =================
    bool is_teams() const;
    bool is_soccer() const;
    bool is_two_car() const;
    bool is_duel() const;
    bool is_king() const;
    bool is_bomb() const;
    bool is_race() const;
    bool is_special_mode() const;

    // ================= Players =================
    bool is_multi() const { return players.size() > 1; }
    int human_count() const { return players.empty() ? 1 : int(players.size()); }
    std::vector<std::string> human_car_ids() const;
    std::string player_car_id() const;
    int player_index_of(const std::string& car_id) const;
    int player_device(int index) const;
    eng::Color player_color(int index) const;
    std::string player_tag(int index) const;
    std::string player_name_of(int index) const;
    std::string player_label(int index) const;
    std::string car_title(const std::string& car_id) const;
    bool has_touch_player() const;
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
    std::vector<std::string> match_placement() const;
    void award_tournament_points();
    std::vector<std::string> tournament_standings() const;
    void start_challenge(const std::string& id, const std::string& car_id = "");
    const eng::Dictionary& challenge();
    eng::Variant challenge_mod(const std::string& key, const eng::Variant& fallback = {});
    int ai_difficulty();
    int total_stars() const;
    bool reward_unlocked(const std::string& reward_id) const;

    // The static challenge catalogue, installed by its room; absent means every look-up is empty.
    void set_challenge_catalog(std::unique_ptr<ChallengeCatalog> catalog);
    const ChallengeCatalog* challenge_catalog() const { return challenges_.get(); }

    // Seeds the line-up and tournament shuffles, so tests can repeat a draw.
    void seed_random(uint64_t seed) { rng_.seed(seed); }

    // ================= Records and unlocks =================
    void add_stat(const std::string& key, int64_t amount = 1);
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
    std::string language_name() const;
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
