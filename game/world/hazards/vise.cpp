/*
 * Runs the jaw as a cycle of five timed states: idle, warning, strike, open and return.
 * _hazard_tick lowers the shared timer, and each state places the jaw, sets the lamp and loads the
 * timer for the next one when it runs out. During the strike shove() runs on every step, and _hit
 * remembers which cars were already pushed.
 */
#include "game/world/hazards/vise.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void Vise::_setup() {
    _timer = rng().randf_range(4.0, 7.0);
    jaw_ = add<eng::AnimatableBody3D>("ViseJaw");
    jaw_->add_to_group("hazard");
    eng::Transform box_at;
    box_at.origin = eng::Vec3(0.05f, 0.7f, 0.0f);
    jaw_->add_shape(eng::Shape::box({1.3f, 1.4f, 3.0f}), box_at);
    if (auto model = load_model("vise_jaw"))
        jaw_->add_child(std::move(model));
    else
        CarModels::box(jaw_, {1.3f, 1.4f, 3.0f}, box_at.origin, mat(eng::Color::hex(0x2f6fb8), 0.4f))
            ->set_name("Fallback");
    jaw_->set_position({CLOSED_X, 0.0f, 0.0f});

    lamp_ = mat(eng::Color::hex(0x5a1010), 0.3f);
    // The lamp mesh uses this same material, so the tick can change the glow through lamp_ alone.
    // It starts dark.
    lamp_->emission_enabled = true;
    lamp_->emission = eng::Color::hex(0xff2a1a);
    lamp_->emission_energy = 0.0f;
    eng::SphereShape s;
    s.radius = 0.22f;
    s.height = 0.44f;
    add<eng::MeshInstance3D>("Lamp", eng::make_mesh(eng::sphere_mesh(s)), lamp_)
        ->set_position({11.3f, 1.75f, 0.0f});
}

void Vise::set_jaw_x(double x) {
    jaw_->set_position({float(x), 0.0f, 0.0f});
}

void Vise::_hazard_tick(double dt) {
    _timer -= dt;
    _t += dt;
    switch (_state) {
        case IDLE:
            if (_timer <= 0.0) {
                _state = WARNING;
                _timer = WARN_TIME;
                send("vise", jaw_->global_position(), 0.5);
            }
            break;
        case WARNING:
            // Shakes the jaw between 9.24 and 9.36 around its closed position.
            set_jaw_x(CLOSED_X + 0.06 * std::sin(70.0 * _t));
            // Blinks with a period of 0.3 s: bright for the first half, dim for the second.
            lamp_->emission_energy = std::fmod(_t, 0.3) < 0.15 ? 3.0f : 0.2f;
            if (_timer <= 0.0) {
                _state = STRIKE;
                _timer = STRIKE_TIME;
                // Cleared once per strike, so a car hit last time can be hit again.
                _hit.clear();
                send("vise", jaw_->global_position(), 1.2);
            }
            break;
        case STRIKE: {
            // k runs from 0 to 1 as the timer runs down, and squaring it makes the jaw accelerate.
            // Halfway through the time k is 0.5, so the jaw has covered a quarter of its 3.7
            // travel and stands at 8.375.
            const double k = 1.0 - std::clamp(_timer / STRIKE_TIME, 0.0, 1.0);
            set_jaw_x(CLOSED_X + (OPEN_X - CLOSED_X) * k * k);
            lamp_->emission_energy = 3.0f;
            // Called after the move, so the test uses the jaw's position for this step.
            shove();
            if (_timer <= 0.0) {
                _state = OPEN;
                _timer = OPEN_TIME;
            }
            break;
        }
        case OPEN:
            set_jaw_x(OPEN_X);
            lamp_->emission_energy = 0.0f;
            if (_timer <= 0.0) {
                _state = RETURN;
                _timer = RETURN_TIME;
            }
            break;
        case RETURN: {
            // The way back uses k unsquared and so runs at constant speed.
            const double k = 1.0 - std::clamp(_timer / RETURN_TIME, 0.0, 1.0);
            set_jaw_x(OPEN_X + (CLOSED_X - OPEN_X) * k);
            if (_timer <= 0.0) {
                set_jaw_x(CLOSED_X);
                _state = IDLE;
                _timer = rng().randf_range(6.0, 9.0);
            }
            break;
        }
    }
}

void Vise::shove() {
    const eng::Vec3 jaw = jaw_->global_position();
    // The zone is measured from this face. With the jaw at world x 9.3 the face is 8.55, and cars
    // between 7.25 and 9.15 are hit if they are also within 2.3 in z and below 1.5 in height.
    const float face = jaw.x - 0.75f;
    for (const HazardCarRef& c : alive_cars()) {
        if (_hit.count(c.body)) continue;
        const eng::Vec3 p = c.body->global_position();
        if (std::abs(p.z - jaw.z) >= 2.3f || p.x <= face - 1.3f || p.x >= face + 0.6f || p.y >= 1.5f)
            continue;
        // The strike spans several steps; without this entry a car would get the full velocity
        // change on each of them.
        _hit.insert(c.body);
        push_velocity(*c.body, SHOVE);
        mark(c, "vise");
        send("hit_heavy", p, 1.0);
    }
}

}  // namespace pf
