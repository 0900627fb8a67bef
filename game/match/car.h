// Car: the rigid-body toy car. One per car and round; each physics step it takes one command (steer,
// throttle, boost, horn) from its input source: a human's device or the computer driver. It rams, takes
// hits, falls into pockets, is eliminated below the table and can come back with respawn.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body_3d.h"
#include "game/core/catalog.h"
#include "game/core/device_ids.h"
#include "game/core/powerup_kinds.h"
#include "game/core/sound_player.h"
#include "game/match/car_command.h"
#include "game/match/car_stats.h"
#include "game/world/hazards/hazard_car.h"

namespace eng {
class RayCast3D;
class ParticleEmitter3D;
class Decal3D;
class MeshInstance3D;
class Node3D;
}  // namespace eng

namespace pf {

class Game;
class CarHornEmote;
class CarInputSource;

class Car : public eng::RigidBody3D, public SoundCar, public HazardCar {
  public:
    static constexpr double SCALE = 1.25;
    static constexpr double ELIMINATION_HEIGHT = -1.2;
    static constexpr double PARK_HEIGHT = -12.0;
    static constexpr double CREDIT_WINDOW = 3.0;
    static eng::Vec3 half_extents_default() { return eng::Vec3(0.48f, 0.3f, 0.82f) * float(SCALE); }
    // The shield's bubble of the given radius, as a car wears it; the match's loading builds its shaders
    // from one too.
    static std::unique_ptr<eng::MeshInstance3D> make_shield_bubble(float radius);

    Car();
    ~Car() override;

    // Called once before the car enters the scene. `difficulty` is the player's setting (computer cars only).
    void setup(const std::string& id, bool human, int difficulty = 1);

    // ---- identity ----
    std::string car_id = "rally";
    CarInfo stats{};
    CarStats figures;
    bool is_player = false;
    int player_index = -1;
    int team = -1;
    int device = DEVICE_ANY;

    // ---- state ----
    bool alive = true;
    bool controls_enabled = false;
    // The command being carried out: the source's of this step, neutral while controls are off, the last
    // one while in a pocket. A car without a source goes on with what is set here (neutral unless a test
    // rig or tool sets it).
    double steer_input = 0.0;
    double throttle_input = 0.0;
    bool boost_input = false;
    double boost = 1.0;
    bool boosting = false;
    bool sudden_death = false;
    double magnet_time = 0, heavy_time = 0, feather_time = 0, tires_time = 0, shield_time = 0, slip_time = 0;
    double hop_cooldown = 0;
    std::string active_powerup;
    double active_powerup_max = 1.0;
    double last_hit_time = -100.0;
    std::string last_hazard;
    double last_hazard_time = -100.0;
    double damage = 0.0;
    double knock_resist = 1.0;
    bool _in_pocket = false;
    eng::Node3D* model = nullptr;
    eng::RayCast3D* _ray = nullptr;
    eng::Node3D* _shield_mesh = nullptr;
    // Surface patches under the car this step (written by the patches, reset each step).
    double surface_grip = 1.0;
    double surface_drag = 0.0;

    // The car whose hit was last taken; nullptr when none or when that car is gone.
    Car* last_hit_by() const;
    void set_last_hit_by(Car* car);

    // ---- signals ----
    eng::Signal<Car*> eliminated;
    eng::Signal<Car*, Car*, double> hit;
    eng::Signal<eng::Node*> touched;
    eng::Signal<std::string> powerup_taken;

    // ---- who drives ----
    // A source the car owns (a human's device, later a LAN client); it replaces any earlier source.
    void set_input_source(std::unique_ptr<CarInputSource> source);
    // A source that lives elsewhere (the computer driver, a child node): `life` expires with it. A car
    // whose source goes away mid-match lets go of everything and coasts.
    void set_input_source(CarInputSource* source, std::weak_ptr<void> life);
    // nullptr when none. A human car that was handed none gets its device's source when it enters the
    // scene.
    CarInputSource* input_source() const;
    // The command now being carried out (no horn press).
    CarCommand current_command() const { return {steer_input, throttle_input, boost_input, false}; }

    // ---- operations ----
    void respawn(const eng::Transform& xf);
    void set_team(int t);
    bool is_rival(const Car* other) const;
    bool receive_hit(const eng::Vec3& impulse, Car* attacker);
    void add_damage(double amount);
    void fall_into_pocket(const eng::Vec3& pocket_pos);
    void explode();
    void rumble(double weak, double strong, double seconds, int phone_ms = 0);
    double powerup_fraction() const;
    // Takes a power-up of that kind (see Powerups); an unknown kind only signals and sounds.
    void apply_powerup(const std::string& kind);
    // What the sound player hears of the car: its engine and skid loops follow this.
    SoundCarState sound_state() const override;
    // A short toot, at most every HORN_COOLDOWN seconds, only while alive.
    void honk();
    static constexpr double HORN_COOLDOWN = 0.7;
    double horn_cooldown() const { return horn_cooldown_; }
    // The speech bubble of the last honk; nullptr before the first.
    CarHornEmote* emote() const { return emote_; }

    // Derived sizes, after entering the scene.
    eng::Vec3 half_size() const { return half_; }
    double ride_height() const { return ride_; }
    bool grounded() const { return grounded_; }
    double forward_speed() const { return forward_speed_; }
    double current_mass() const;
    double upside_time() const { return upside_time_; }

    // What the table hazards read and write (car_hazard.cpp).
    bool hazard_alive() const override { return alive; }
    bool hazard_boosting() const override { return boosting; }
    double hazard_slip_time() const override { return slip_time; }
    void hazard_set_slip_time(double seconds) override { slip_time = seconds; }
    void hazard_mark(const std::string& hazard, double time) override;
    eng::Node* hazard_ground() const override;

    // The contact rule, public so a test can hand it a contact directly.
    void handle_contact(eng::Node* other);

    // ---- display-only copies (a LAN client's cars, moved from the host's snapshots) ----
    // The bits of the flags a copy is shown with (the same numbers travel in LAN snapshots).
    static constexpr int PUPPET_ALIVE = 1;
    static constexpr int PUPPET_VISIBLE = 2;
    static constexpr int PUPPET_BOOST = 4;
    static constexpr int PUPPET_SHIELD = 8;
    static constexpr int PUPPET_POCKET = 16;
    // Set before the car enters the scene: the body is frozen and collides with nothing, the physics step
    // does nothing, no controls are read.
    bool net_puppet = false;
    // The copy's velocity for wheels, dust and skid marks, written before each puppet_update.
    eng::Vec3 net_vel{0.0f};
    // Once per frame after the transform was set: alive and shown state, dust, marks, flame, shield bubble,
    // shadow, wheels, marker and the horn's cool-down, all derived from the host's sample.
    void puppet_update(double delta, int flags, double steer);
    bool dust_emitting() const;
    bool flame_emitting() const;
    eng::Node3D* marker() const { return marker_; }
    eng::Node3D* blob_shadow() const { return shadow_; }
    eng::Node* skid_marks() const { return skids_; }

  protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _physics_process(double dt) override;

  private:
    Game* game() const;
    double now() const;
    void build_body();
    void build_effects();
    void build_marker();
    void make_puppet();
    void make_team_ring();
    void raise_shield();
    void drop_shield(bool pop, bool with_sound);
    void eliminate();
    // This step's command from the source; none without one.
    std::optional<CarCommand> take_command();
    void apply_command(const CarCommand& cmd);
    void drive(double dt);
    void self_right(double dt);
    void animate_wheels(double dt);
    // The shield bubble pulses on a simulated car only.
    void place_decorations(bool pulse = true);
    void set_effects(bool dust, bool flame);
    void feed_skid_marks(bool grounded, bool marking);
    // Power-ups and patches (car_powerups.cpp).
    void read_surface();
    void magnet_pull();
    void fan_blast();
    void fan_burst();
    double ice_time_left() const;
    void run_powerup(const PowerupInfo& p);
    void ice_trail(double dt);

    eng::Vec3 half_ = half_extents_default();
    double ride_ = 0.0;
    double box_offset_z_ = 0.0;
    double upside_time_ = 0.0;
    bool was_boosting_ = false;
    bool grounded_ = false;
    bool frozen_ = false;
    bool entered_ = false;
    double forward_speed_ = 0.0;
    double ball_cooldown_ = 0.0;
    std::map<uint64_t, double> hit_cooldowns_;  // other car's tree serial -> seconds left
    Car* last_hit_by_ = nullptr;
    std::weak_ptr<void> last_hit_life_;

    struct Wheel {
        eng::Node3D* node;
        eng::Mat3 base;
        bool front;
    };
    std::vector<Wheel> wheels_;
    // Spin angles of the front and rear wheels, apart because their radii differ (the tractor's).
    double wheel_spin_ = 0.0;
    double rear_wheel_spin_ = 0.0;
    float front_wheel_radius_ = 0.27f;
    float rear_wheel_radius_ = 0.27f;
    double wheel_steer_ = 0.0;

    eng::Node* world_fx_ = nullptr;  // parent of the decorations kept in world space
    eng::Node* skids_ = nullptr;     // the SkidMarks ribbons
    eng::Node3D* shadow_ = nullptr;  // the blob shadow decal
    eng::Node3D* marker_ = nullptr;
    bool marker_is_label_ = false;
    eng::ParticleEmitter3D* dust_ = nullptr;
    eng::ParticleEmitter3D* flame_ = nullptr;
    double horn_cooldown_ = 0.0;
    // An owned source is held by a shared pointer only so that both kinds expire through `input_life_`.
    std::shared_ptr<CarInputSource> owned_input_;
    CarInputSource* input_ = nullptr;  // kept after its source expires, to notice that once
    std::weak_ptr<void> input_life_;
    CarHornEmote* emote_ = nullptr;
    uint64_t honks_ = 0;
    const PowerupInfo* active_info_ = nullptr;  // the row of active_powerup
    double ice_trail_timer_ =
        0.0;  // the ice-cream car's next patch; 0 at the start, so the first comes at once
};

}  // namespace pf
