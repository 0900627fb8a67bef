/*
 * Moves a wasp through resting, chasing, warning and fleeing, with one timer that each state
 * reloads on leaving. The physics tick flies the node itself, while _process only animates the
 * visual child, so wing beats and bobbing never affect distances. The target is a raw pointer
 * paired with a weak lifetime token, and chase and warning check it again on each step before
 * using it. A lost target or a chase that takes too long ends in give_up, a full warning in sting,
 * and both lead to FLEE.
 */
#include "game/world/hazards/wasp.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void Wasp::_setup() {
    _home = position();
    _goal = _home;
    // The extra delay lets the placer of the wasp hold back its first chase.
    _timer = rng().randf_range(3.0, 6.0) + start_delay_extra;
    visual_ = add<eng::Node3D>("Visual");
    if (auto model = load_model("wasp")) {
        eng::Node* m = visual_->add_child(std::move(model));
        for (const char* wing : {"WingL", "WingR"})
            if (auto* w = dynamic_cast<eng::Node3D*>(m->find_child(wing))) wings_.push_back(w);
    } else {
        eng::SphereShape s;
        s.radius = 0.3f;
        s.height = 0.9f;
        static const eng::MeshRef mesh = eng::make_mesh(eng::sphere_mesh(s));
        visual_->add<eng::MeshInstance3D>("Fallback", mesh, mat(eng::Color::hex(0xffd21f), 0.35f))
            ->set_rotation({eng::PI_F / 2, 0.0f, 0.0f});
    }
    visual_->set_scale(eng::Vec3(1.15f));
}

void Wasp::_process(double dt) {
    _flap += dt * (_state == WARN ? 70.0 : 45.0);
    const float w = float(0.6 * std::sin(_flap));
    // Wings are stored only if the model has nodes of those names; the fallback sphere has none,
    // hence the size checks. The two beat in opposite directions.
    if (wings_.size() > 0) wings_[0]->set_rotation({0.0f, 0.0f, w});
    if (wings_.size() > 1) wings_[1]->set_rotation({0.0f, 0.0f, -w});
    _bob += dt * 3.0;
    visual_->set_position({0.0f, float(0.12 * std::sin(_bob)), 0.0f});
    // While warning, the body pulses between 1.15 and 1.27 times its size; abs makes each half
    // wave a swelling.
    const float scale = _state == WARN ? float(1.15 + 0.12 * std::abs(std::sin(0.25 * _flap))) : 1.15f;
    visual_->set_scale(eng::Vec3(scale));
}

eng::RigidBody3D* Wasp::target() const {
    // The token expires with the body, so a freed car reads as nullptr and the stale pointer is
    // never handed out.
    return target_life_.expired() ? nullptr : target_;
}

void Wasp::set_target(eng::RigidBody3D* car) {
    target_ = car;
    target_life_ = car ? car->lifetime() : std::weak_ptr<void>();
}

// Stricter than target(): the car must also be in the tree, not queued for deletion, and alive as
// a hazard sees it.
bool Wasp::target_live() const {
    eng::RigidBody3D* t = target();
    if (!t || !t->is_inside_tree() || t->is_queued_for_deletion()) return false;
    auto* car = dynamic_cast<HazardCar*>(t);
    return car && car->hazard_alive();
}

void Wasp::fly_to(const eng::Vec3& point, float speed, double dt) {
    const eng::Vec3 here = global_position();
    const eng::Vec3 off = point - here;
    const float len = glm::length(off);
    const float step = speed * float(dt);
    // Landing exactly on the point when it is within one step prevents overshooting, and also
    // avoids dividing by zero when the wasp is already there.
    set_global_position(len <= step ? point : here + off / len * step);
    // Almost straight above or below the point there is no useful heading, so the old yaw stays.
    if (glm::length(eng::Vec3(off.x, 0.0f, off.z)) > 0.05f) {
        const double yaw = rotation().y;
        const double want = std::atan2(-off.x, -off.z);
        // wrap_angle picks the shorter way round: from 170 to -170 degrees it turns 20, not 340.
        // The factor is capped at 1, so a long step cannot turn past the wanted yaw.
        set_rotation({0.0f, float(yaw + eng::wrap_angle(want - yaw) * std::min(1.0, 8.0 * dt)), 0.0f});
    }
}

void Wasp::give_up() {
    _state = FLEE;
    _timer = 4.0;
    _goal = _home + eng::Vec3(float(rng().randf_range(-2.0, 2.0)), 0.0f, float(rng().randf_range(-1.0, 1.0)));
}

void Wasp::_hazard_tick(double dt) {
    _timer -= dt;
    switch (_state) {
        case REST:
            fly_to(_goal, REST_SPEED, dt);
            if (_timer <= 0.0) {
                const auto cars = alive_cars();
                if (cars.empty()) {
                    // With no live car to chase, it looks again in 2 s.
                    _timer = 2.0;
                } else {
                    set_target(cars[rng().below(uint32_t(cars.size()))].body);
                    _state = CHASE;
                    _timer = 6.0;
                    send("wasp", global_position(), 0.6);
                }
            }
            break;
        case CHASE: {
            if (!target_live()) {
                give_up();
                break;
            }
            const eng::Vec3 over = target()->global_position() + eng::Vec3(0.0f, FLY_H, 0.0f);
            fly_to(over, SPEED, dt);
            const eng::Vec3 off = over - global_position();
            // Only the horizontal distance counts, measured after this step's move. Being close
            // enough wins over a timer that runs out on the same step.
            if (glm::length(eng::Vec3(off.x, 0.0f, off.z)) <= 0.9f) {
                _state = WARN;
                _timer = 0.75;
                send("wasp", global_position(), 1.0);
            } else if (_timer <= 0.0) {
                give_up();
            }
            break;
        }
        case WARN:
            if (!target_live()) {
                give_up();
                break;
            }
            // Follows faster than in the chase, so a moving car is harder to shake off during the
            // 0.75 s warning.
            fly_to(target()->global_position() + eng::Vec3(0.0f, WARN_H, 0.0f), SPEED * 1.6f, dt);
            if (_timer <= 0.0) sting();
            break;
        case FLEE:
            fly_to(_goal, SPEED * 1.2f, dt);
            // The timer ends the flight after 4 s even if the goal was not reached. REST then
            // keeps flying to the same goal.
            if (glm::length(_goal - global_position()) <= 0.5f || _timer <= 0.0) {
                _state = REST;
                _timer = rng().randf_range(6.0, 10.0);
            }
            break;
    }
}

void Wasp::sting() {
    eng::RigidBody3D* t = target();
    if (t) {
        // The car's own x axis, flattened to the ground, gives the sideways direction; a coin toss
        // picks left or right. A car standing on its side can yield zero here, which leaves only
        // the upward push.
        eng::Vec3 side = flat_dir(t->global_transform().basis[0]);
        if (rng().randf() < 0.5) side = -side;
        push_velocity(*t, side * STING_SIDE + eng::Vec3(0.0f, STING_UP, 0.0f));
        // Scaled by mass like the pushes, with a random sign, so the car may spin either way by up
        // to 2 times its mass.
        const eng::Vec3 spin(0.0f, float(2.0 * t->mass() * rng().randf_range(-1.0, 1.0)), 0.0f);
        t->apply_torque_impulse(spin);
        send("wasp", global_position(), 1.2);
        send("hit", t->global_position(), 0.4);
    }
    // Runs even without a target, so the wasp always leaves WARN.
    _state = FLEE;
    _timer = 4.0;
    _goal = eng::Vec3(float(rng().randf_range(-9.0, 9.0)), FLY_H + 2.0f, float(rng().randf_range(-5.0, 5.0)));
}

}  // namespace pf
