// What a car does with the power-ups it takes and the patches it drives over.
#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/car.h"
#include "game/match/powerups.h"
#include "game/match/surface_zone.h"

namespace pf {

namespace {

// The pull works only strictly between the two distances. The lower one keeps the division by
// distance in magnet_pull away from zero. MAGNET_FORCE is multiplied by the target's mass, so it
// acts as an acceleration.
constexpr double MAGNET_MIN = 0.5, MAGNET_MAX = 9.0, MAGNET_FORCE = 30.0;
constexpr double FAN_RANGE = 10.0, FAN_STRENGTH = 7.0;
// Cosine of the half angle of the fan's cone. Comparing it with the dot product of two unit
// directions tests the angle without an arc cosine; a smaller dot product lies outside.
const double FAN_COS = std::cos(38.0 * eng::DEG);
constexpr double HONEY_BEHIND = 2.2, HONEY_RADIUS = 1.7, HONEY_LIFE = 7.0;

// Gives an empty list outside a match, so the loops over it simply do nothing. The calling car may
// be in the list, which is why callers skip themselves.
std::vector<Car*> cars_of(const eng::Node& node) {
    std::vector<Car*> out;
    MatchContext* match = MatchContext::of(node);
    if (!match) return out;
    for (eng::Node* n : match->cars())
        if (auto* c = dynamic_cast<Car*>(n)) out.push_back(c);
    return out;
}

}  // namespace

// An unknown kind still emits the signal and plays the general power-up sound, but has no effect.
void Car::apply_powerup(const std::string& kind) {
    const PowerupInfo* info = find_powerup(kind);
    powerup_taken.emit(kind);
    if (Game* g = game()) g->event(info ? info->sound : MatchEvent::Powerup, global_position());
    if (info) run_powerup(*info);
}

// Timed kinds set their timer instead of adding to it, so taking the same one again restarts it.
void Car::run_powerup(const PowerupInfo& p) {
    switch (p.kind) {
        case PowerupKind::Battery:
            boost = 1.0;
            break;
        case PowerupKind::Magnet:
            magnet_time = p.duration;
            break;
        case PowerupKind::Ice:
            // Ice acts on the rivals: the slip time is written to their cars, and the taker's own
            // stays as it was.
            for (Car* c : cars_of(*this))
                if (c != this && c->alive && is_rival(c)) c->slip_time = p.duration;
            break;
        case PowerupKind::Bubble:
            shield_time = p.duration;
            raise_shield();
            break;
        case PowerupKind::Honey: {
            // The third basis column points backwards. Flattened, it nearly vanishes when the car
            // stands on its nose or tail, so the length test falls back to a fixed direction.
            eng::Vec3 back = eng::safe_normalize(eng::flat(global_transform().basis[2]));
            if (glm::length(back) < 0.5f) back = eng::Vec3(0, 0, 1);
            // The patch hangs on the car's parent so that it stays on the table while the car
            // drives on.
            eng::Node* at = parent() ? parent() : static_cast<eng::Node*>(this);
            Powerups::spawn_zone(*at, "honey", global_position() + back * float(HONEY_BEHIND), HONEY_RADIUS,
                                 HONEY_LIFE, this);
            break;
        }
        case PowerupKind::Fan:
            fan_blast();
            break;
        case PowerupKind::Feather:
            feather_time = p.duration;
            set_gravity_scale(0.45f);
            // Scaled by the mass, the impulse adds 4 units per second upwards to a light and a
            // heavy car alike.
            apply_central_impulse(eng::Vec3(0, 4.0f, 0) * float(current_mass()));
            hop_cooldown = 0.5;
            break;
        case PowerupKind::Tires:
            tires_time = p.duration;
            break;
    }
    // Only the latest timed power-up is recorded here, while an earlier one of another kind keeps
    // its own timer running. The entry is kept by pointer, so it must outlive that use.
    if (is_timed(p)) {
        active_powerup = p.id;
        active_powerup_max = p.duration;
        active_info_ = &p;
    }
}

// Ice shows on the other cars, so the time left is the longest slip time among those alive: with
// 1.2 and 3.0 it is 3.0, with none 0.
double Car::ice_time_left() const {
    double left = 0.0;
    for (Car* c : cars_of(*this))
        if (c != this && c->alive) left = std::max(left, c->slip_time);
    return left;
}

void Car::read_surface() {
    SurfaceEffect e;
    if (tree()) e = surface_under(*tree(), global_position(), this);
    surface_grip = e.grip;
    surface_drag = e.drag;
}

// The timer runs down only while the car drives forward on the ground, and drops a patch every
// 0.35 seconds. At speed 10 the patches lie about 3.5 apart.
void Car::ice_trail(double dt) {
    if (!grounded_ || !controls_enabled || forward_speed_ <= 2.5) return;
    ice_trail_timer_ -= dt;
    if (ice_trail_timer_ > 0) return;
    ice_trail_timer_ = 0.35;
    eng::Vec3 back = eng::safe_normalize(eng::flat(global_transform().basis[2]));
    eng::Node* at = parent() ? parent() : static_cast<eng::Node*>(this);
    Powerups::spawn_zone(*at, "ice", global_position() + back * float(1.3 * half_.z), 0.75, 3.5, this);
}

void Car::magnet_pull() {
    eng::Vec3 me = global_position();
    for (Car* c : cars_of(*this)) {
        if (c == this || !c->alive || !is_rival(c)) continue;
        eng::Vec3 off = eng::flat(me - c->global_position());
        double d = glm::length(off);
        if (d <= MAGNET_MIN || d >= MAGNET_MAX) continue;
        c->apply_central_force(off / float(d) * float(MAGNET_FORCE * c->current_mass()));
    }
}

void Car::fan_blast() {
    eng::Vec3 fwd = eng::safe_normalize(eng::flat(-global_transform().basis[2]));
    if (glm::length(fwd) < 0.5f) fwd = eng::Vec3(0, 0, -1);
    eng::Vec3 me = global_position();
    for (Car* c : cars_of(*this)) {
        if (c == this || !c->alive || !is_rival(c)) continue;
        eng::Vec3 off = eng::flat(c->global_position() - me);
        double d = glm::length(off);
        if (d < 0.1 || d > FAN_RANGE) continue;
        eng::Vec3 dir = off / float(d);
        if (glm::dot(dir, fwd) < FAN_COS) continue;
        // Strength falls from 1.0 close by to 0.3 at full range. At distance 5 it is 0.65, so a
        // rival dead ahead gets 1.2 * 0.65 * 7 = 5.46 times its mass forwards.
        double power = 0.3 + 0.7 * (1.0 - d / FAN_RANGE);
        eng::Vec3 push = (0.8f * fwd + 0.4f * dir + eng::Vec3(0, 0.15f, 0)) *
                         float(power * c->current_mass() * FAN_STRENGTH);
        c->receive_hit(push, this);
    }
    if (Game* g = game()) g->event(MatchEvent::Wind, me);
    fan_burst();
}

void Car::fan_burst() {
    eng::EmitterParams p;
    p.amount = 18;
    p.lifetime = 0.5;
    p.one_shot = true;
    p.explosiveness = 0.9f;
    p.direction = eng::Vec3(0, 0, -1);
    p.spread = 30;
    p.initial_velocity_min = 10;
    p.initial_velocity_max = 16;
    p.gravity = eng::Vec3(0.0f);
    p.align_y_to_velocity = true;
    p.color = eng::Color(1, 1, 1, 0.8f);
    p.local_coords = false;
    p.seed = tree_serial();
    // One streak mesh is built on first use and shared by all later bursts.
    static const auto streak = std::make_shared<const eng::MeshData>(eng::box_mesh({0.05f, 0.6f, 0.05f}));
    auto* burst = add<eng::ParticleEmitter3D>("FanBurst", p);
    burst->set_position({0, 0.5f, -half_.z});
    burst->mesh = streak;
    if (tree())
        tree()->create_timer(burst, 1.0, eng::SceneTree::TimerKind::Pausable,
                             [burst] { burst->queue_free(); });
}

}  // namespace pf
