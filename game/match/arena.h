// Arena: the match scene. One scene plays exactly one round: it builds the table, the camera and the cars
// with their computer drivers, runs the countdown, keeps the clock, sudden death, slow motion and the
// camera going, and at the round's end scores it and moves on to the next round, the standings or the
// victory screen. The round walks through the phases of RoundPhase; what an elimination means and what the
// score row shows are the mode's RoundRules (match/modes/). Everything that lasts across rounds lives in
// Game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "game/match/hit_reports.h"
#include "game/match/round_phase.h"

namespace eng {
class Camera3D;
class Mesh;
struct Material;
}  // namespace eng

namespace pf {

class Car;
class Game;
struct MatchSetup;
struct MatchState;
class NetHostApi;
class PowerupPickup;
class RoundRules;

struct ArenaOptions {
    bool computer_only = false;    // every car is driven by the computer (demo and headless matches)
    std::optional<uint64_t> seed;  // a fixed seed makes the round repeatable
};

class Arena : public eng::Node3D {
  public:
    static constexpr const char* SCREEN = "arena";
    static constexpr double SUDDEN_DEATH_TIME = 45.0;
    // Sudden death does not force a decision: two cars that never meet, or a car parked where no computer
    // driver dares to go, would keep the round open for ever. This much scene clock ends it in a draw.
    static constexpr double ROUND_TIME_LIMIT = 90.0;
    static constexpr double POWERUP_INTERVAL = 7.0;
    static constexpr double HILL_MOVE_EVERY = 20.0;
    static constexpr int MAX_DEBRIS_LOW = 10;
    static constexpr int MAX_DEBRIS = 24;
    static constexpr double WAIT_BEFORE_SCORE = 0.6;
    static constexpr double WAIT_BEFORE_NEXT = 2.4;
    static constexpr double SLOWMO_TIME = 1.2;
    static constexpr double SLOWMO_SCALE = 0.3;
    static constexpr double CREDIT_WINDOW = 3.0;
    // The countdown: the intro banner, the first digit this much later, then a digit and at last "GO!"
    // every step.
    static constexpr double COUNTDOWN_FIRST = 1.1;
    static constexpr double COUNTDOWN_STEP = 0.65;

    explicit Arena(ArenaOptions options = {});
    ~Arena() override;

    std::vector<Car*> cars;
    Car* player = nullptr;
    std::vector<Car*> humans;
    eng::Node* hud = nullptr;
    eng::Camera3D* camera = nullptr;
    eng::Vec3 _cam_base{0.0f};
    double _ts = 1.0;
    double _time = 0.0;
    double _shake = 0.0;
    bool _round_over = false;
    eng::Node* mode_ctrl = nullptr;
    eng::Node* tracker = nullptr;
    std::vector<eng::Transform> _spawn_xforms;
    bool _sudden_death = false;
    eng::Node3D* _slow_focus = nullptr;
    double _slow_left = 0.0;
    double _powerup_timer = 4.0;
    int _debris = 0;

    // The longest the countdown waits for the clients of a LAN game to build their view of the round.
    static constexpr double CLIENTS_WAIT = 8.0;
    // The host of the LAN game this device runs, nullptr in any other match.
    NetHostApi* net_host() const;
    // Whether the countdown still waits for the clients of a LAN game.
    bool waiting_for_clients() const { return waiting_for_clients_; }

    // The HUD call: the display's operation of that name with the arguments, skipped when it has none; a LAN
    // host also passes it to its clients.
    void _hud_call(const std::string& method, const eng::Array& args = {});
    void _refresh_scores();
    void _setup_graphics();
    // Every shader variant the round can meet, built before its first frame is drawn.
    void _prewarm_graphics();
    // The quality the last prewarm built for (-1 before it): another one, picked in the pause menu, brings
    // other shader variants (shadow filter, effects), all built as play resumes rather than one stall each
    // as play meets them (and not at each pick while the menu cycles through them).
    int _prewarmed_quality = -1;
    void _prewarm_if_quality_changed();
    // The table `table_id` (a furnished one when the game builds it, else the plain table), scaled by _ts,
    // as the scene's first child; unknown ids get the plain table.
    void _build_table(const std::string& table_id);
    // The display with the round, the scores of the mode and a full boost meter.
    void _setup_hud();
    void slowmo(eng::Node3D* focus);
    void _end_round(Car* winner);
    void _end_round_teams(int team);
    void _after_match_or_next_round();
    void stop_round();
    void apply_team_swap(const std::string& car_id);
    void _on_car_eliminated(Car* car);
    // Hit effects (hit_effects.cpp): `a` rammed `b` and the hit was taken.
    void _on_car_hit(Car* a, Car* b, double strength);
    // The cars' hit reports of this frame, one contact each, become their effects.
    void _flush_hits();
    void _spawn_impact(const eng::Vec3& position, double strength);
    void _spawn_debris(Car* car, const eng::Vec3& position, double strength);
    // One try at placing a pickup (powerup_pickup.cpp); nothing with two on the table.
    void _spawn_powerup();
    // A pickup of `kind` at `position`, announced when taken.
    PowerupPickup* _add_powerup(const std::string& kind, const eng::Vec3& position);
    void _on_powerup_taken(Car* car, const std::string& kind);
    // The pickups still on the table.
    std::vector<PowerupPickup*> live_powerups() const;

    // Where the round stands; the scene moves it on from the countdown to the change of screen.
    RoundPhase phase() const { return round_.phase(); }
    // Sent on entering each phase after the countdown (which is where every round starts).
    eng::Signal<RoundPhase> round_phase_entered;
    // The rules of this round's mode (made when the scene enters the tree).
    RoundRules* rules() const { return rules_.get(); }
    // Whether the scene's sudden death may come: the mode's rules have it and no controller takes it over.
    bool sudden_death_on() const;
    // The id of the table played.
    std::string table_id() const;

    Game* game() const;
    // The game's parts a mode's rules read and score into; the scene plays only inside a game.
    MatchState& state() const;
    const MatchSetup& setup() const;
    std::string tr(const std::string& text) const;
    void show_banner(const std::string& text, double seconds);

    eng::Node3D* table() const { return table_; }
    const ArenaOptions& options() const { return options_; }
    eng::Random& rng() { return rng_; }
    // Texts of the banners shown so far this round, in order (what the display was asked to show).
    const std::vector<std::string>& banners() const { return banners_; }

  protected:
    void _enter_tree() override;
    void _process(double dt) override;
    void setup_camera();
    void make_rules();

  private:
    // What a decided round scores once the pause before scoring is over: a car (or nobody), or a team.
    struct RoundOutcome {
        bool by_team = false;
        Car* winner = nullptr;
        std::weak_ptr<void> winner_life;
        int team = -1;
    };

    void spawn_cars();
    void setup_pockets();
    void setup_mode_and_tracker();
    void start_countdown();
    void countdown_digit(int digit);
    void go();
    void enter_phase(RoundPhase phase);
    // Runs while paused too: the round's waits are moments of its phase clock.
    void advance_round(double dt);
    void score_winner(Car* winner);
    void score_team(int team);
    void leave_round();
    void check_sudden_death();
    void check_round_time_limit();
    void update_display();
    void update_camera(double dt);
    std::vector<eng::Transform> spawn_list();
    bool pushed_by_human(Car* car) const;

    ArenaOptions options_;
    eng::Random rng_;
    eng::Node3D* table_ = nullptr;
    std::vector<std::string> banners_;
    bool set_up_ = false;
    bool waiting_for_clients_ = false;
    double clients_waited_ = 0.0;
    std::unique_ptr<RoundRules> rules_;
    RoundTimeline round_;
    std::optional<RoundOutcome> outcome_;
    struct LivePickup {
        PowerupPickup* node;
        std::weak_ptr<void> life;
    };
    std::vector<LivePickup> _powerups;
    HitReports hit_reports_;
    std::shared_ptr<eng::Mesh> star_mesh_;  // built at the first hit, shared by every star of the scene
    std::shared_ptr<const eng::Material> star_material_;
};

}  // namespace pf
