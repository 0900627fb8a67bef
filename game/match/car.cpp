/*
 * Runs a toy car through its physics step: timers count down first, then one command is taken from
 * the input source, the surface is read, and forces, wheels and effects follow. Contacts arrive
 * separately through a signal and may turn into rams, which push the other car and note who did
 * it. Falling into a pocket or exploding only switches off control and collision; the car stays
 * alive until it drops below the elimination height, where the step eliminates it and tells the
 * listeners. Setup has to come before the car enters the scene, because mass, ride height and
 * shape are taken from it there.
 */
#include "game/match/car.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/random.h"
#include "engine/physics/ray_cast_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/car_body.h"
#include "game/match/car_horn_emote.h"
#include "game/match/car_input_source.h"
#include "game/match/car_specials.h"
#include "game/match/car_support.h"
#include "game/match/drive_model.h"
#include "game/match/human_car_input.h"
#include "game/match/net_car_input.h"
#include "game/match/ram_rule.h"

namespace pf {

namespace {

constexpr uint32_t LAYER_CARS = 2;  // what the blob shadows never darken
constexpr uint32_t LAYER_TABLE = 1;
constexpr float GRAVITY_SCALE = 1.6f;
constexpr float FEATHER_GRAVITY = 0.45f;

// Stops at exactly zero, so timers can be tested with "> 0" and "<= 0" without ever drifting
// negative.
void countdown(double& t, double dt) {
    t = std::max(0.0, t - dt);
}

// The three vectors are columns: a quarter turn takes +Y to +Z.
eng::Mat3 rot_x(float a) {
    float c = std::cos(a), s = std::sin(a);
    return eng::Mat3(eng::Vec3(1, 0, 0), eng::Vec3(0, c, s), eng::Vec3(0, -s, c));
}
// Also given by columns: a quarter turn takes +Z to +X.
eng::Mat3 rot_y(float a) {
    float c = std::cos(a), s = std::sin(a);
    return eng::Mat3(eng::Vec3(c, 0, -s), eng::Vec3(0, 1, 0), eng::Vec3(s, 0, c));
}

// An unknown id gets the first row of the catalogue instead of failing, while the car itself keeps
// the id it was given.
const CarInfo& row_for(const std::string& id) {
    for (const CarInfo& c : CARS)
        if (c.id == id) return c;
    return CARS[0];
}

}  // namespace

Car::Car() : eng::RigidBody3D("Car") {}
Car::~Car() = default;

Game* Car::game() const {
    return MatchContext::game_of(*this);
}
double Car::now() const {
    return tree() ? tree()->monotonic_seconds() : 0.0;
}

// The raw pointer may outlive the car it names, so it is handed out only while the weak pointer
// beside it is alive.
Car* Car::last_hit_by() const {
    return last_hit_life_.expired() ? nullptr : last_hit_by_;
}
void Car::set_last_hit_by(Car* car) {
    last_hit_by_ = car;
    last_hit_life_ = car ? car->lifetime() : std::weak_ptr<void>();
}

// The new source is stored before the weak pointer is taken from it. Replacing it later destroys
// the old one, and input_life_ then follows the new owner.
void Car::set_input_source(std::unique_ptr<CarInputSource> source) {
    owned_input_ = std::move(source);
    input_ = owned_input_.get();
    input_life_ = owned_input_;
}

// Drops an owned source first. A null source also clears the life, so input_source() returns
// nullptr whatever life was passed in.
void Car::set_input_source(CarInputSource* source, std::weak_ptr<void> life) {
    owned_input_.reset();
    input_ = source;
    input_life_ = source ? std::move(life) : std::weak_ptr<void>();
}

CarInputSource* Car::input_source() const {
    return input_life_.expired() ? nullptr : input_;
}

void Car::setup(const std::string& id, bool human, int difficulty) {
    car_id = id;
    stats = row_for(id);
    is_player = human;
    figures = derive_car_stats(stats, id, human, difficulty);
    knock_resist = figures.knock_resist;
    ride_ = figures.ride_height;
}

// Three times the base mass while heavy_time runs: a car of 10 weighs 30. drive() carries the
// change over to the physics body.
double Car::current_mass() const {
    return heavy_time > 0 ? figures.base_mass * 3.0 : figures.base_mass;
}

// With 2 seconds of magnet left out of a maximum of 8 this gives 0.25. Kinds without a timer of
// their own give 0, which makes the physics step clear them as the active power-up.
double Car::powerup_fraction() const {
    if (!active_info_ || active_powerup_max <= 0) return 0.0;
    double left = 0.0;
    switch (active_info_->kind) {
        case PowerupKind::Magnet:
            left = magnet_time;
            break;
        case PowerupKind::Feather:
            left = feather_time;
            break;
        case PowerupKind::Tires:
            left = tires_time;
            break;
        case PowerupKind::Bubble:
            left = shield_time;
            break;
        case PowerupKind::Ice:
            left = ice_time_left();
            break;
        default:
            break;
    }
    return std::clamp(left / active_powerup_max, 0.0, 1.0);
}

// ---------------------------------------------------------------- entering the scene

void Car::_enter_tree() {
    MatchContext::of(*this)->car_entered(this);
    // Entering the scene again registers the car once more, but the shape, ray and signal
    // connection must not be built twice.
    if (entered_) return;
    entered_ = true;
    set_mass(float(figures.base_mass));
    set_gravity_scale(GRAVITY_SCALE);
    set_ccd(true);
    set_contact_monitor(true);
    set_max_contacts_reported(6);
    set_linear_damping(0.15f);
    set_angular_damping(2.5f);
    set_center_of_mass(eng::Vec3(0, -0.12f, 0));
    set_friction(0.35f);
    set_bounce(car_id == "monster" ? 0.1f : 0.25f);
    set_can_sleep(false);
    set_collision_layer(1);
    set_collision_mask(1);

    build_body();
    // The box sits above the car's origin: with a half height of 0.375 and no ride height its
    // centre is at 0.525 and its underside at 0.15.
    add_shape(
        eng::Shape::box(half_ * 2.0f),
        eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, half_.y + 0.15f + float(ride_), float(box_offset_z_))});

    _ray = add<eng::RayCast3D>("GroundRay");
    _ray->set_position(eng::Vec3(0, 0.35f + float(ride_), 0));
    // The ray reaches further for a higher car. Without ride height it runs from 0.35 above the
    // origin to 0.35 below; at 0.5 it runs from 0.85 above to 0.65 below.
    _ray->target_position = eng::Vec3(0, -(0.7f + 1.6f * float(ride_)), 0);
    _ray->collision_mask = 1;
    _ray->exclude_parent = true;

    add_to_group("cars");
    // A human car drives through its device (a LAN player's car through what that player sends) unless it
    // was handed another source first. Presses of the touch horn made before the car existed never honk it.
    if (is_player && !input_source() && !net_puppet) {
        Game* g = game();
        if (device == DEVICE_NET)
            set_input_source(std::make_unique<NetCarInput>());
        else
            set_input_source(std::make_unique<HumanCarInput>(g ? g->touch().touch_horn : 0));
    }
    build_effects();
    build_marker();
    if (team >= 0) make_team_ring();
    body_entered.connect(this, [this](eng::Node* other) { handle_contact(other); });
    // Comes last, because a display copy must not keep the collision layers a simulated car was
    // given above.
    if (net_puppet) make_puppet();
}

void Car::_exit_tree() {
    MatchContext::of(*this)->car_left(this);
}

bool Car::is_rival(const Car* other) const {
    if (!other || other == this) return false;
    Game* g = game();
    if (g) return !g->same_team(car_id, other->car_id);
    // Without a game the team numbers decide. The -1 of a car without a team never matches, so two
    // such cars are rivals.
    return !(team >= 0 && team == other->team);
}

// ---------------------------------------------------------------- hits

void Car::handle_contact(eng::Node* other) {
    if (!alive || !other) return;
    touched.emit(other);
    // Checked again because a listener to the signal may have eliminated this car.
    if (!alive) return;
    auto* body = dynamic_cast<eng::RigidBody3D*>(other);
    if (body && body->is_in_group("soccer_ball")) return;
    if (body && body->is_in_group("billiard_ball")) {
        double rel = glm::length(linear_velocity() - body->linear_velocity());
        // The quarter-second pause and the minimum speed keep a ball that rolls along the car from
        // sending an event at every touch.
        if (ball_cooldown_ <= 0 && rel > 1.5) {
            ball_cooldown_ = 0.25;
            if (Game* g = game()) g->event(MatchEvent::BallHit, body->global_position(), rel);
        }
        return;
    }
    auto* o = dynamic_cast<Car*>(other);
    if (!o || o == this) return;
    // The cool-down belongs to the pair, so ramming one car does not stop a ram on another right
    // after.
    if (hit_cooldowns_.count(o->tree_serial())) return;
    if (!is_rival(o)) return;
    RamHit h = ram_contact(global_position(), pre_step_linear_velocity(), o->global_position(),
                           o->pre_step_linear_velocity());
    if (!h.hit) return;
    // Set before the hit is delivered, so a ram that a shield absorbs uses up the cool-down too.
    hit_cooldowns_[o->tree_serial()] = RAM_COOLDOWN;
    double punch = ram_punch(car_id, boosting, sudden_death);
    double strength = h.closing * punch;
    if (o->receive_hit(ram_impulse(h, punch, current_mass()), this)) hit.emit(this, o, strength);
}

// Returns true when the hit landed. A shield swallows it, bursts and throws the attacker back; no
// hitter is recorded then, so credit for a later fall stays with whoever hit before.
bool Car::receive_hit(const eng::Vec3& impulse, Car* attacker) {
    if (shield_time > 0) {
        drop_shield(true, true);
        if (attacker) {
            eng::Vec3 dir = eng::safe_normalize(impulse);
            // Scaling by the attacker's mass makes the recoil a change of 3 units of speed for a
            // light and a heavy car alike.
            attacker->apply_central_impulse(-dir * float(attacker->current_mass() * 3.0));
        }
        return false;
    }
    // A factor on the push: at 0.8 the car takes 80 percent of it, so a smaller number means a
    // steadier car.
    apply_central_impulse(impulse * float(knock_resist));
    if (attacker) {
        set_last_hit_by(attacker);
        last_hit_time = now();
    }
    return true;
}

void Car::add_damage(double amount) {
    if (damage >= 1.0 || !model) return;
    damage = std::min(1.0, damage + amount);
    // A repeatable wobble per car: the same crash bends the same way.
    uint64_t seed = std::hash<std::string>{}(car_id) ^ uint64_t(damage * 1e6);
    auto rnd = [&seed](double lo, double hi) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Dropping 11 of the 64 bits leaves 53, which a double holds exactly; the division gives a
        // fraction from 0 up to but not including 1.
        return lo + (hi - lo) * double(seed >> 11) / double(1ULL << 53);
    };
    const double deg = eng::DEG;
    if (auto* details = dynamic_cast<eng::Node3D*>(model->find_child("Details"))) {
        eng::Vec3 r = details->rotation() / float(deg);
        r += eng::Vec3(rnd(-3, 3), rnd(-4, 4), rnd(-3, 3)) * float(amount * 2);
        // Limits the total tilt and not the single step, so the bodywork stays within 7, 9 and 7
        // degrees after any number of crashes.
        r = glm::clamp(r, eng::Vec3(-7, -9, -7), eng::Vec3(7, 9, 7));
        details->set_rotation(r * float(deg));
        details->set_position(details->position() +
                              eng::Vec3(rnd(-0.03, 0.03), 0, rnd(-0.03, 0.03)) * float(amount * 2));
    } else {
        eng::Vec3 r = model->rotation();
        r.z = float(std::clamp(r.z / deg + rnd(-2, 2), -4.0, 4.0) * deg);
        model->set_rotation(r);
    }
}

// The car stays alive while it sinks. With collision off it passes through the table, and the
// physics step eliminates it once it is low enough.
void Car::fall_into_pocket(const eng::Vec3& p) {
    if (!alive || _in_pocket) return;
    _in_pocket = true;
    controls_enabled = false;
    if (Game* g = game()) g->event(MatchEvent::Pocket, p);
    set_collision_layer(0);
    set_collision_mask(0);
    eng::Vec3 v = linear_velocity();
    eng::Vec3 pos = global_position();
    // Keeps 30 percent of the sideways speed, sinks at 2 and adds a pull of 3 per unit of distance
    // to the pocket: from 0.4 away that is 1.2 towards it.
    set_linear_velocity(eng::Vec3(0.3f * v.x, -2.0f, 0.3f * v.z) + 3.0f * eng::flat(p - pos));
    set_effects(false, false);
}

void Car::explode() {
    if (!alive) return;
    set_meta("exploded", true);
    controls_enabled = false;
    // Forgets the last hitter, so an earlier push earns nobody a knockout for this car.
    set_last_hit_by(nullptr);
    drop_shield(false, false);
    set_collision_layer(0);
    set_collision_mask(0);
    eng::Random rng(std::hash<std::string>{}(car_id) ^ (tree_serial() * 0x9E3779B97F4A7C15ULL));
    eng::Vec3 out = eng::flat(global_position());
    // Close to the middle there is no clear outward direction, so a random angle is drawn instead
    // of normalizing a near-zero vector.
    if (glm::length(out) < 0.5f) {
        double a = rng.randf_range(0.0, eng::TAU);
        out = eng::Vec3(float(std::cos(a)), 0, float(std::sin(a)));
    }
    out = eng::safe_normalize(out);
    set_linear_velocity(out * 7.0f + eng::Vec3(0, 10, 0));
    set_angular_velocity(eng::Vec3(float(rng.randf_range(-8, 8)), float(rng.randf_range(-6, 6)),
                                   float(rng.randf_range(-8, 8))));
    if (Game* g = game()) g->event(MatchEvent::BombExplode, global_position());
    add_damage(0.6);
    rumble(1.0, 1.0, 0.6, 300);
}

void Car::eliminate() {
    alive = false;
    controls_enabled = false;
    // fall_into_pocket has already sent the Pocket event, so a second one for the fall is left
    // out.
    if (!_in_pocket)
        if (Game* g = game()) g->event(MatchEvent::Fall, global_position());
    drop_shield(false, false);
    set_effects(false, false);
    if (marker_) marker_->hide();
    if (shadow_) shadow_->hide();
    if (emote_) emote_->hide();
    // Sent last, so listeners find the car already dead, without controls and with its effects
    // off.
    eliminated.emit(this);
}

void Car::respawn(const eng::Transform& xf) {
    set_freeze(false);
    frozen_ = false;
    show();
    set_collision_layer(1);
    set_collision_mask(1);
    _in_pocket = false;
    teleport(xf);
    set_linear_velocity(eng::Vec3(0.0f));
    set_angular_velocity(eng::Vec3(0.0f));
    // Without this the car could be drawn sliding from where it fell to its new place.
    reset_physics_interpolation();
    alive = true;
    controls_enabled = true;
    // An emptier boost meter is filled to half; a fuller one is kept.
    boost = std::max(boost, 0.5);
    if (marker_) marker_->show();
    if (shadow_) shadow_->show();
    // If the mark stayed, the car's next ordinary fall would show no banner.
    remove_meta("exploded");
    shield_time = 2.0;
    raise_shield();
}

void Car::rumble(double weak, double strong, double seconds, int phone_ms) {
    if (!is_player) return;
    Game* g = game();
    if (!g) return;
    g->rumble(weak, strong, seconds, phone_ms, g->setup().players.size() > 1 ? device : DEVICE_ANY);
}

// ---------------------------------------------------------------- the physics step

void Car::_physics_process(double dt) {
    // A copy is moved and dressed by its match view, once per frame (car_puppet.cpp).
    if (net_puppet) return;
    if (!alive) {
        // An eliminated car keeps falling in view until PARK_HEIGHT, then is frozen and hidden
        // once. Respawn clears frozen_ so this can happen again.
        if (!frozen_ && global_position().y < PARK_HEIGHT) {
            frozen_ = true;
            set_freeze(true);
            hide();
        }
        return;
    }
    if (global_position().y < ELIMINATION_HEIGHT) {
        eliminate();
        return;
    }
    countdown(hop_cooldown, dt);
    countdown(heavy_time, dt);
    countdown(magnet_time, dt);
    countdown(slip_time, dt);
    countdown(tires_time, dt);
    countdown(ball_cooldown_, dt);
    if (shield_time > 0) {
        // Counted by hand, because the step in which the shield runs out must also remove it.
        shield_time -= dt;
        if (shield_time <= 0) drop_shield(true, false);
    }
    if (feather_time > 0) {
        feather_time -= dt;
        set_gravity_scale(FEATHER_GRAVITY);
        if (feather_time <= 0) {
            feather_time = 0;
            set_gravity_scale(GRAVITY_SCALE);
        }
    }
    // Comes after the timers, so a power-up that ran out in this step is cleared in this step.
    if (active_info_ && powerup_fraction() <= 0) {
        active_powerup.clear();
        active_info_ = nullptr;
    }
    for (auto it = hit_cooldowns_.begin(); it != hit_cooldowns_.end();) {
        it->second -= dt;
        // erase returns the following entry, which keeps the loop valid while entries are removed.
        it = it->second <= 0 ? hit_cooldowns_.erase(it) : std::next(it);
    }
    countdown(horn_cooldown_, dt);
    // Taken before the pocket and control checks, so the horn still works in a pocket or while
    // controls are off.
    const std::optional<CarCommand> cmd = take_command();
    if (cmd && cmd->horn) honk();
    if (_in_pocket) {
        feed_skid_marks(false, false);
        place_decorations();
        return;
    }
    read_surface();
    if (magnet_time > 0) magnet_pull();
    // Controls off means a neutral command at every step. With controls on and no source, the
    // inputs stay as they were set.
    if (!controls_enabled)
        apply_command({});
    else if (cmd)
        apply_command(*cmd);
    drive(dt);
    if (car_id == "icecream") ice_trail(dt);
    CarSpecials::on_physics(*this, dt, grounded_);
    self_right(dt);
    animate_wheels(dt);
    place_decorations();
}

std::optional<CarCommand> Car::take_command() {
    if (CarInputSource* source = input_source()) return source->next_command(*this);
    // A leftover pointer here means the source has just expired. The inputs are released once and
    // the pointer cleared, so values set by hand afterwards are not overwritten.
    if (input_) {
        input_ = nullptr;
        apply_command({});
    }
    return std::nullopt;
}

void Car::apply_command(const CarCommand& cmd) {
    steer_input = cmd.steer;
    throttle_input = cmd.throttle;
    boost_input = cmd.boost;
}

void Car::honk() {
    if (horn_cooldown_ > 0 || !alive) return;
    horn_cooldown_ = HORN_COOLDOWN;
    Game* g = game();
    if (g) g->event(MatchEvent::Horn, global_position());
    if (NetService* net = g && g->setup().net_online ? g->net_service() : nullptr; net && net->is_host())
        if (NetHostApi* host = net->host()) host->forward_fx({{"k", "horn"}, {"car", car_id}});
    if (!emote_) emote_ = add<CarHornEmote>();
    int face = 0;
    if (is_player) {
        // A human steps through the four faces in turn, 3 going back to 0; for a computer car the
        // rising honk count varies the draw.
        face = (emote_->face() + 1) % 4;
    } else {
        eng::Random rng(std::hash<std::string>{}(car_id) ^ (tree_serial() << 20) ^ ++honks_);
        face = int(rng.randi_range(0, 3));
    }
    eng::Color tint = COLOR_YELLOW;
    // The player's own colour comes before the team colour when several people play.
    if (player_index >= 0 && g && g->setup().players.size() > 1)
        tint = g->setup().player_color(player_index);
    else if (team >= 0 && team < int(TEAM_COLORS.size()))
        tint = TEAM_COLORS[size_t(team)];
    emote_->pop(face, tint);
}

void Car::drive(double dt) {
    const eng::Transform& xf = global_transform();
    eng::Vec3 fwd = eng::safe_normalize(-xf.basis[2]);
    // The ray alone can miss when the car hangs over an edge, so resting contacts count as ground
    // too.
    grounded_ = (_ray && _ray->is_colliding()) || rests_across_support(get_contacts(), xf.origin, fwd);
    eng::Vec3 right = eng::safe_normalize(xf.basis[0]);

    BoostStep b = step_boost(boost, boost_input, controls_enabled, was_boosting_, sudden_death, dt);
    boost = b.meter;
    boosting = b.boosting;
    was_boosting_ = b.boosting;
    if (b.started) {
        if (Game* g = game()) {
            g->event(MatchEvent::Boost, global_position(), 1.0);
            if (is_player) g->match().match_used_boost = true;
        }
        rumble(0.3, 0, 0.15);
    }
    if (boosting) {
        if (car_id == "van") {
            // Renewed at every boosting step, so the van stays heavy for up to a quarter of a
            // second after the boost ends. It has to be set before the mass is read below.
            heavy_time = 0.25;
        } else if (car_id == "buggy" && grounded_ && hop_cooldown <= 0) {
            apply_central_impulse((eng::Vec3(0, 4.6f, 0) + fwd * 0.5f) * float(figures.base_mass));
            hop_cooldown = 1.2;
        } else {
            CarSpecials::on_boost(*this, dt, grounded_);
        }
    }
    float mass = float(current_mass());
    if (std::fabs(this->mass() - mass) > 1e-4f) set_mass(mass);

    // The hop cool-down is shared, so a buggy that has just hopped from its boost does not get
    // this hop on top.
    if (feather_time > 0 && grounded_ && hop_cooldown <= 0) {
        apply_central_impulse(eng::Vec3(0, 3.2f, 0) * mass);
        hop_cooldown = 0.55;
    }

    DriveState s;
    s.forward = fwd;
    s.right = right;
    s.velocity = linear_velocity();
    s.angular_velocity = angular_velocity();
    s.grounded = grounded_;
    s.human = is_player;
    s.boosting = boosting;
    s.steer = steer_input;
    s.throttle = throttle_input;
    s.mass = mass;
    s.slip_time = slip_time;
    s.tires_time = tires_time;
    s.surface_grip = surface_grip;
    s.surface_drag = surface_drag;
    DriveResult r = compute_drive(figures, car_id, s, dt);
    forward_speed_ = r.forward_speed;
    // In the air the computed force and spin are dropped and the body follows its own momentum,
    // but forward_speed_ is still updated for the wheels.
    if (grounded_) {
        apply_central_force(r.force);
        set_angular_velocity(r.angular_velocity);
    }
    set_effects(grounded_ && r.dust, boosting && car_id != "van");
    feed_skid_marks(grounded_, r.skid);
}

void Car::self_right(double dt) {
    const eng::Transform& xf = global_transform();
    double up_y = eng::safe_normalize(xf.basis[1]).y;
    RightingStep r = step_righting(upside_time_, up_y, xf.origin.y, dt);
    upside_time_ = r.upside_time;
    if (!r.right_now) return;
    eng::Vec3 facing = -xf.basis[2];
    if (glm::length(eng::flat(facing)) < 0.1f)
        facing = xf.basis[1];  // nose straight down: the roof shows the way
    // Puts the car back upright on the same spot, slightly raised and facing the way it did. The
    // speeds are cleared next, so it does not tumble straight over again.
    teleport(eng::Transform{eng::basis_facing(facing), xf.origin + eng::Vec3(0, float(RIGHTING_LIFT), 0)});
    set_linear_velocity(eng::Vec3(0.0f));
    set_angular_velocity(eng::Vec3(0.0f));
}

void Car::animate_wheels(double dt) {
    const double two_pi = eng::TAU;
    // Each wheel rolls without slipping: the angle it turns is the distance over its own radius.
    auto roll = [&](double& angle, float radius) {
        // A radius of 0.27 at a scale of 1.25 is 0.3375, so a speed of 3.375 turns the wheel 10
        // radians per second. The lower limit on the radius prevents a division by zero.
        angle -= forward_speed_ * dt / (std::max(radius, 0.05f) * SCALE);
        angle = std::fmod(angle, two_pi);
        if (angle < 0) angle += two_pi;
    };
    roll(wheel_spin_, front_wheel_radius_);
    roll(rear_wheel_spin_, rear_wheel_radius_);
    // Eases towards the steering angle, at most 0.45 radians for full steer. At 60 steps per
    // second a fifth of the gap closes each step, and the clamp stops a long step from
    // overshooting.
    wheel_steer_ += (-steer_input * 0.45 - wheel_steer_) * std::clamp(12.0 * dt, 0.0, 1.0);
    const eng::Mat3 front_spin = rot_x(float(wheel_spin_)), rear_spin = rot_x(float(rear_wheel_spin_));
    const eng::Mat3 steer = rot_y(float(wheel_steer_));
    for (const Wheel& w : wheels_) {
        eng::Mat3 b = w.base * (w.front ? front_spin : rear_spin);
        // Steering is multiplied from the left, so it turns the wheel that is already spinning
        // about the car's upright axis; the other way round the steering axis would roll along
        // with the wheel.
        if (w.front) b = steer * b;
        w.node->set_basis(b);
    }
}

SoundCarState Car::sound_state() const {
    SoundCarState s;
    s.car_id = car_id;
    s.alive = alive;
    s.throttle_input = throttle_input;
    s.boosting = boosting;
    s.controls_enabled = controls_enabled;
    s.velocity = linear_velocity();
    s.right = eng::safe_normalize(global_transform().basis[0]);
    return s;
}

}  // namespace pf
