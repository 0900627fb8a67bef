#include "game/match/ai_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/contact_point.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/car.h"

namespace pf {

namespace {
float flat_dist(const eng::Vec3& a, const eng::Vec3& b) {
    return glm::length(eng::flat(a - b));
}
}  // namespace

AiDriver::AiDriver(Car* car, int difficulty, double table_scale, uint64_t seed)
    : eng::Node("AiDriver"),
      car_(car),
      profile_(ai_profile(difficulty)),
      edge_x_(AI_EDGE_X * table_scale),
      edge_z_(AI_EDGE_Z * table_scale),
      rng_(seed) {
    aggression_ = rng_.randf_range(profile_.aggression_min, profile_.aggression_max);
    if (car_) car_->set_input_source(this, lifetime());
}

CarCommand AiDriver::next_command(const Car& car) {
    // The car is about to stand still with its controls off (out of a pocket, where it keeps its last
    // command); when they come back it starts from standing until the next decision, not from an old one.
    if (!car.controls_enabled && !car._in_pocket) command_ = {};
    return command_;
}

Game* AiDriver::game() const {
    return MatchContext::game_of(*this);
}

Car* AiDriver::target() const {
    return target_life_.expired() ? nullptr : target_;
}
eng::Node* AiDriver::goal_pickup() const {
    return goal_pu_life_.expired() ? nullptr : goal_pu_;
}

void AiDriver::_physics_process(double dt) {
    think(dt);
}

void AiDriver::pick_target() {
    target_ = nullptr;
    target_life_.reset();
    if (!tree()) return;
    Game* g = game();
    std::vector<eng::Node*> cars = MatchContext::of(*this)->cars();
    auto same_team = [&](const Car* a, const Car* b) {
        return g ? g->same_team(a->car_id, b->car_id) : (a->team >= 0 && a->team == b->team);
    };
    if (g && g->setup().mode == "challenge" && g->challenge_mod("hunt_player", false).as_bool()) {
        for (eng::Node* n : cars) {
            auto* c = dynamic_cast<Car*>(n);
            if (c && c != car_ && c->alive && c->is_player) {
                target_ = c;
                target_life_ = c->lifetime();
                return;
            }
        }
    }
    const eng::Vec3 pos = car_->global_position();
    double best = std::numeric_limits<double>::infinity();
    for (eng::Node* n : cars) {
        auto* c = dynamic_cast<Car*>(n);
        if (!c || c == car_ || !c->alive || same_team(car_, c)) continue;
        bool near_mate = false;
        if (car_->team >= 0) {
            for (eng::Node* m : cars) {
                auto* mate = dynamic_cast<Car*>(m);
                if (mate && mate != car_ && mate != c && mate->alive && same_team(car_, mate) &&
                    flat_dist(mate->global_position(), c->global_position()) < 4.0f) {
                    near_mate = true;
                    break;
                }
            }
        }
        double score = ai_target_score(glm::length(c->global_position() - pos), c->global_position(), edge_x_,
                                       edge_z_, c->is_player, near_mate);
        if (score < best) {
            best = score;
            target_ = c;
        }
    }
    if (target_) target_life_ = target_->lifetime();
}

void AiDriver::pick_powerup() {
    goal_pu_ = nullptr;
    goal_pu_life_.reset();
    if (rng_.randf() >= profile_.pickup_chance || !tree()) return;
    const eng::Vec3 pos = car_->global_position();
    float best = 7.0f;
    for (eng::Node* n : tree()->group("powerup")) {
        auto* p = dynamic_cast<eng::Node3D*>(n);
        if (!p) continue;
        eng::Vec3 pp = p->global_position();
        if (std::fabs(pp.x) > 0.85 * edge_x_ || std::fabs(pp.z) > 0.85 * edge_z_) continue;
        const PowerupInfo* kind = find_powerup(p->get_meta("kind").as_string());
        if (kind && kind->kind == PowerupKind::Battery && car_->boost > 0.8) continue;
        float d = glm::length(pp - pos);
        if (d < best) {
            best = d;
            goal_pu_ = p;
        }
    }
    if (goal_pu_) goal_pu_life_ = goal_pu_->lifetime();
}

// king_goal lives with the rest of the driver's play for the circle in ai_king.cpp.

AiRecoverySense AiDriver::sense_blocking(const eng::Vec3& pos, const eng::Vec3& fwd, bool contacts) const {
    AiRecoverySense s;
    s.pos = pos;
    s.fwd = fwd;
    const double ts = edge_x_ / AI_EDGE_X;
    s.half_x = AI_TABLE_HALF_X * ts;
    s.half_z = AI_TABLE_HALF_Z * ts;
    // Something pressing on an end of the car from the side (not the top under it or a roof above it).
    if (!contacts) return s;
    const float reach = 0.5f * float(car_->half_size().z);
    for (const eng::ContactPoint& c : car_->get_contacts()) {
        if (std::fabs(c.normal.y) > 0.6f) continue;
        const float along = glm::dot(eng::flat(c.position - pos), fwd);
        const float push = glm::dot(eng::flat(c.normal), fwd);
        if (along > reach && push < -0.3f) s.front_blocked = true;
        if (along < -reach && push > 0.3f) s.rear_blocked = true;
    }
    return s;
}

void AiDriver::think(double dt) {
    if (!car_ || !car_->alive || !car_->controls_enabled || !tree()) return;
    Game* g = game();
    const eng::Vec3 pos = car_->global_position();
    const eng::Transform& xf = car_->global_transform();
    const eng::Vec3 fwd = eng::safe_normalize(eng::flat(-xf.basis[2]));
    const eng::Vec3 vel = car_->linear_velocity();
    const eng::Vec3 hvel = eng::flat(vel);
    const double ts = edge_x_ / AI_EDGE_X;

    retarget_ -= dt;
    Car* tgt = target();
    if (retarget_ <= 0 || !tgt || !tgt->alive) {
        retarget_ = rng_.randf_range(profile_.retarget_min, profile_.retarget_max);
        pick_target();
        wander_ =
            eng::Vec3(float(rng_.randf_range(-4, 4)), 0, float(rng_.randf_range(-2.5, 2.5))) * float(ts);
        pick_powerup();
        tgt = target();
    }

    eng::Vec3 goal = wander_;
    eng::Node* pu = goal_pickup();
    auto* pu3d = dynamic_cast<eng::Node3D*>(pu);
    if (pu3d && pu3d->is_inside_tree() && !pu3d->is_queued_for_deletion()) {
        goal = pu3d->global_position();
    } else if (tgt) {
        eng::Vec3 out = eng::safe_normalize(eng::flat(tgt->global_position()));
        goal = tgt->global_position() + out * float(0.6 * aggression_);
    }
    if (g && g->setup().is_king() && g->match().hill_active) goal = king_goal(pos);
    const bool has_mode_goal = car_->has_meta("mode_goal");
    if (has_mode_goal) goal = car_->get_meta("mode_goal").as_vec3();
    const bool no_edge = car_->get_meta("no_edge", false).as_bool();

    eng::Vec3 desired = recovery_.detour(eng::flat(goal - pos));
    double danger = no_edge ? 0.0 : ai_edge_danger(pos, fwd, edge_x_, edge_z_);
    desired = ai_blend_to_centre(desired, pos, danger);

    const eng::Vec3 look = eng::flat(pos + 0.6f * hvel + 0.8f * fwd);
    bool pocket_ahead = false;
    bool pocket_near = false;
    bool pocket_creep = false;
    for (eng::Node* n : tree()->group("pocket")) {
        auto* p = dynamic_cast<eng::Node3D*>(n);
        if (!p) continue;
        const eng::Vec3 centre = eng::flat(p->global_position());
        // The look-ahead point sees half a second ahead; a car that needs longer to stop sees the pocket
        // late.
        if (ai_pocket_stop(pos, hvel, centre, p->get_meta("radius", 1.3).as_real() * ts, ts))
            pocket_ahead = true;
        eng::Vec3 away = look - centre;
        float d = glm::length(away);
        if (d >= 2.6f) continue;
        desired =
            eng::safe_normalize(eng::safe_normalize(desired) + eng::safe_normalize(away) * (2.6f - d) * 1.6f);
        if (d < 1.6f) danger = std::max(danger, 0.7);
        // Near a pocket the push away from it picks the side of a turn round to a goal behind (below): the
        // side kept from before took cars round through the middle pockets of the pool table.
        pocket_near = true;
        // Swerving alone cannot miss a pocket that the car will roll into within about half a second: a
        // heavy car at speed (in a wide turn round to a goal behind it) went in with its wheel on full lock.
        if (d < 1.6f && glm::dot(hvel, centre - eng::flat(pos)) > 0.0f) {
            if (glm::length(hvel) > AI_POCKET_BRAKE_SPEED)
                pocket_ahead = true;
            else
                pocket_creep = true;  // slow: no gathering speed on the way in either
        }
    }
    for (eng::Node* n : tree()->group("surface_zone")) {
        auto* z = dynamic_cast<eng::Node3D*>(n);
        if (!z || z->get_meta("owner").as_string() == car_->name()) continue;
        float r = z->get_meta("radius", 1.0).as_float() + 1.0f;
        eng::Vec3 away = look - eng::flat(z->global_position());
        float dz = glm::length(away);
        if (dz < r)
            desired = eng::safe_normalize(eng::safe_normalize(desired) +
                                          eng::safe_normalize(away) * (r - dz) * 0.8f);
    }

    AiSteer st = ai_steer_towards(fwd, desired);
    // A goal straight behind flips the full lock from side to side with every wobble, and the car, which
    // then neither turns nor goes, creeps about where it stands (backing into whatever is behind it at the
    // edge). Keep the side once chosen until the goal is clearly on the other.
    if (st.dot < 0) {
        const double side = glm::cross(fwd, eng::safe_normalize(desired)).y;
        if (behind_lock_ != 0 && std::fabs(side) < 0.5 && !pocket_near) st.steer = behind_lock_;
        behind_lock_ = st.steer;
    } else {
        behind_lock_ = 0.0;
    }
    double steer = st.steer;
    double throttle = 1.0;
    if (danger > 0.6 && st.dot < 0.3) throttle = 0.3;
    if (pocket_creep) throttle = std::min(throttle, 0.3);
    if (pocket_ahead || (!no_edge && ai_edge_brake(pos, vel, edge_x_, edge_z_))) {
        // The steer is not mirrored while braking: the car still rolls forwards and turns as a car going
        // forwards does, so a mirrored steer would swing its nose out over the edge it is braking for.
        throttle = glm::dot(vel, fwd) > 0 ? -1.0 : 1.0;
    }
    double cap = profile_.speed_cap * aggression_ * (car_->sudden_death ? 1.3 : 1.0) *
                 car_->get_meta("mode_speed", 1.0).as_real();
    if (glm::length(hvel) > cap && !recovery_.active()) throttle = std::min(throttle, 0.2);

    AiRecoverySense sense = sense_blocking(pos, fwd, recovery_.wants_contacts(dt));
    if (no_edge) {
        // A boarded field: the boards, not the edge, stop the car, and they show as contacts.
        sense.half_x = sense.half_z = std::numeric_limits<double>::infinity();
    }
    sense.vel = vel;
    sense.desired = desired;
    AiRecoveryDrive manoeuvre;
    const bool recovering = recovery_.step(sense, dt, manoeuvre);
    if (recovering) {
        throttle = manoeuvre.throttle;
        steer = manoeuvre.steer;
    }

    bool boost = false;
    if (recovering) {
        // No boosting while backing off or turning on the spot.
    } else if (has_mode_goal) {
        boost = car_->get_meta("mode_boost", false).as_bool() && danger < 0.3 &&
                ai_boost_meter_ok(car_->boost, profile_.boost_min / 2, car_->boosting);
    } else if (tgt && danger < 0.3) {
        double need = car_->sudden_death ? 0.15 : profile_.boost_min;
        boost = st.dot > 0.92 && glm::length(tgt->global_position() - pos) < 7.0f &&
                ai_boost_meter_ok(car_->boost, need, car_->boosting);
    }

    smooth_steer_ += (steer - smooth_steer_) * std::min(1.0, profile_.reaction * dt);
    command_.steer = std::clamp(smooth_steer_, -1.0, 1.0);
    command_.throttle = std::clamp(throttle, -1.0, 1.0);
    command_.boost = boost;
}

}  // namespace pf
