/*
 * Drives a duck around a closed figure eight at a nearly even speed and squeaks when a live car
 * comes close. path turns a phase into a table point and heading derives the yaw from it;
 * _hazard_tick advances _phase and moves the body with both. _always_tick rocks only the visual
 * child, so the collision shape does not bob.
 */
#include "game/world/hazards/duck.h"

#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

eng::Vec3 Duck::path(double u) {
    return {float(SIZE_X * std::sin(u)), 0.0f, float(OFFSET_Z + SIZE_Z * std::sin(2.0 * u))};
}

float Duck::heading(double u) {
    // The direction comes from a small step ahead on the path. Yaw 0 faces -z, hence the minus
    // signs: moving along +x gives -90 degrees.
    const eng::Vec3 d = path(u + 0.01) - path(u);
    return std::atan2(-d.x, -d.z);
}

void Duck::_setup() {
    body_ = add<eng::AnimatableBody3D>("Duck");
    body_->add_to_group("hazard");
    eng::Transform up;
    up.origin = eng::Vec3(0.0f, 0.75f, 0.0f);
    body_->add_shape(eng::Shape::cylinder(0.9f, 1.5f), up);
    visual_ = body_->add<eng::Node3D>("Visual");
    if (auto model = load_model("rubber_duck")) {
        visual_->add_child(std::move(model));
    } else {
        eng::SphereShape s;
        s.radius = 0.9f;
        s.height = 1.4f;
        static const eng::MeshRef mesh = eng::make_mesh(eng::sphere_mesh(s));
        // The bob sets the visual's height for a model standing on its base; the sphere sits on it too.
        visual_->add<eng::MeshInstance3D>("Fallback", mesh, mat(eng::Color::hex(0xffd23a), 0.3f))
            ->set_position({0.0f, 0.7f, 0.0f});
    }
    body_->set_position(path(0.0));
    body_->set_rotation({0.0f, heading(0.0), 0.0f});
}

void Duck::_always_tick(double dt) {
    _bob += dt;
    visual_->set_rotation({0.0f, 0.0f, float(0.06 * std::sin(2.2 * _bob))});
    visual_->set_position({0.0f, float(0.04 + 0.03 * std::sin(3.1 * _bob)), 0.0f});
}

void Duck::_hazard_tick(double dt) {
    // L is the path length per unit of phase. Dividing by it evens out the speed along the curve,
    // and the floor of 0.5 limits the phase step.
    const double L = glm::length(path(_phase + 0.01) - path(_phase)) / 0.01;
    _phase += SPEED * dt / std::max(L, 0.5);
    body_->set_position(path(_phase));
    const double yaw = body_->rotation().y;
    // Wrapping picks the short way round: from 3.0 to -3.0 the turn is about 0.28, not -6. A tick
    // of 0.05 s closes 20% of the gap, and the cap of 1 prevents overshoot.
    const double turned = yaw + eng::wrap_angle(heading(_phase) - yaw) * std::min(1.0, 4.0 * dt);
    body_->set_rotation({0.0f, float(turned), 0.0f});

    _squeak_cool -= dt;
    if (_squeak_cool > 0.0) return;
    const eng::Vec3 at = body_->global_position();
    const float reach = SQUEAK_R * world_scale();
    for (const HazardCarRef& c : alive_cars()) {
        if (glm::length(c.body->global_position() - at) >= reach) continue;
        _squeak_cool = SQUEAK_COOL;
        send("duck_squeak", at, 1.0);
        mark(c, "duck");
        // Only the first car found in reach is marked, with one squeak per cooldown.
        break;
    }
}

}  // namespace pf
