/*
 * Turns a disc with three dishes and carries along the cars that stand on it. _hazard_tick steps
 * through cruise, warning and spurt, choosing target speed and light level, while _always_tick
 * ramps omega to the target and turns the rig, so the disc also moves while the hazard is
 * inactive. The surface under the cars is a separate static body that never rotates, which is why
 * carry_cars has to move them itself. Rig and cars both turn by the negated angle, so a positive
 * omega is clockwise seen from above.
 */
#include "game/world/hazards/carousel.h"

#include <cmath>
#include <string>

#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void Carousel::_setup() {
    _timer = rng().randf_range(7.0, 10.0);
    surface_ = add<eng::StaticBody3D>("SusanSurface");
    surface_->add_to_group("tabletop");
    surface_->set_friction(1.0f);
    surface_->add_shape(eng::Shape::cylinder(RADIUS, 0.2f));

    rig_ = add<eng::AnimatableBody3D>("SusanRig");
    rig_->add_to_group("hazard");
    // Made before the model is tried, because _hazard_tick and lights_energy use it even when the
    // plain disc stands in.
    lights_ = mat(eng::Color::hex(0xffd25a));
    lights_->emission_enabled = true;
    lights_->emission = eng::Color::hex(0xffc94a);
    lights_->emission_energy = 1.2f;
    if (auto model = load_model("carousel_disc")) {
        model->visit_descendants(true, [this](eng::Node* n) {
            if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n);
                mi && n->name().find("RimLights") != std::string::npos)
                mi->set_material_override(lights_);
            return true;
        });
        rig_->add_child(std::move(model));
    } else {
        CarModels::cyl(rig_, RADIUS, RADIUS - 0.1f, 0.12f, {0.0f, 0.06f, 0.0f},
                       mat(eng::Color::hex(0xc98a4c), 0.4f), eng::Vec3(0.0f), 48)
            ->set_name("Disc");
    }
    for (const Dish& d : DISHES) {
        const eng::Vec3 at(d.distance * std::cos(d.angle), TOP, d.distance * std::sin(d.angle));
        eng::Transform local;
        // The shape is centred on its origin, so it is raised by half its height to stand on the
        // disc: the salad bowl's centre is at 0.1 + 0.45 = 0.55.
        local.origin = at + eng::Vec3(0.0f, d.height / 2.0f, 0.0f);
        rig_->add_shape(eng::Shape::cylinder(d.radius, d.height), local);
        if (auto model = load_model(d.model)) {
            model->set_position(at);
            rig_->add_child(std::move(model));
        } else {
            CarModels::cyl(rig_, d.radius, 0.7f * d.radius, d.height,
                           at + eng::Vec3(0.0f, d.height / 2.0f, 0.0f), mat(eng::Color::hex(0xfbfbf8), 0.25f),
                           eng::Vec3(0.0f), 24)
                ->set_name(d.model);
        }
    }
}

void Carousel::_always_tick(double dt) {
    // The target is left alone in the other two states: a warning keeps the cruise speed, and a
    // spurt keeps the speed drawn when it began.
    if (!is_active())
        _target = IDLE_SPEED;
    else if (_state == CRUISE)
        _target = BASE_SPEED;
    const double step = RAMP * dt;
    // The speed changes by at most 1.2 rad/s per second and cannot overshoot. Going from 0.5 to
    // 1.45 takes about 0.8 s, and reversing to -0.95 about 1.2 s, passing through a standstill.
    omega += std::clamp(_target - omega, -step, step);
    const double a = omega * dt;
    _angle = eng::wrap_angle(_angle + a);
    rig_->set_rotation({0.0f, float(-_angle), 0.0f});
    if (std::abs(a) >= 1e-6) carry_cars(a);
}

void Carousel::carry_cars(double a) {
    const eng::Vec3 centre = global_position();
    const eng::Quat turn = glm::angleAxis(float(-a), eng::Vec3(0.0f, 1.0f, 0.0f));
    const eng::Mat3 rot = glm::mat3_cast(turn);
    for (const HazardCarRef& c : all_cars()) {
        if (c.car->hazard_ground() != surface_) continue;
        eng::Transform xf = c.body->global_transform();
        // Position, orientation and velocity all get the same rotation. Leaving one out would make
        // the car slide, face the wrong way or drift off its course relative to the disc.
        xf.origin = centre + rot * (xf.origin - centre);
        xf.basis = rot * xf.basis;
        c.body->set_global_transform(xf);
        c.body->set_linear_velocity(rot * c.body->linear_velocity());
        const eng::Vec3 off = xf.origin - centre;
        const float dist = glm::length(eng::Vec3(off.x, 0.0f, off.z));
        // Half of omega² times distance: at 1.45 rad/s and 4 units out this is about 4.2. Cruising
        // at 0.5 stays under the 0.8 threshold, so only spurts fling cars.
        if (std::abs(omega) > 0.8 && dist > 0.5f)
            push_acceleration(*c.body, flat_dir(off) * float(omega * omega * dist * 0.5));
    }
}

void Carousel::_hazard_tick(double dt) {
    _timer -= dt;
    _t += dt;
    switch (_state) {
        case CRUISE:
            _creak_timer -= dt;
            if (_creak_timer <= 0.0) {
                _creak_timer = rng().randf_range(12.0, 20.0);
                send("carousel_creak", global_position(), 0.6);
            }
            lights_->emission_energy = 1.2f;
            if (_timer <= 0.0) {
                _state = WARNING;
                _t = 0.0;
                send("carousel_creak", global_position(), 1.0);
            }
            break;
        case WARNING:
            // Dim and bright alternate every 0.12 s, which gives about seven blinks in the 1.7 s
            // warning.
            lights_->emission_energy = std::fmod(_t, 0.24) < 0.12 ? 0.3f : 4.5f;
            if (_t >= WARN) {
                _state = SPURTING;
                _t = 0.0;
                _target = rng().randf() < 0.35 ? REVERSE_SPEED : FAST_SPEED;
            }
            break;
        case SPURTING:
            lights_->emission_energy = 3.0f;
            if (_t >= SPURT) {
                _state = CRUISE;
                _target = BASE_SPEED;
                _timer = rng().randf_range(9.0, 13.0);
            }
            break;
    }
}

}  // namespace pf
