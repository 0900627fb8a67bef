/*
 * Brakes cars inside a round puddle. The area's enter and exit signals keep the list _inside, and
 * _hazard_tick removes stale entries from it before applying drag to the rest. Entering also sends
 * a splat sound, limited for each car by a cooldown in _cool that the same tick counts down.
 */
#include "game/world/hazards/cream_patch.h"

#include <algorithm>

#include "engine/mesh/primitives.h"
#include "engine/physics/area_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void CreamPatch::_setup() {
    volume_ = add<eng::Area3D>("CreamVolume");
    eng::Transform up;
    // Raised by half its height, the 0.8 high volume reaches from the table's surface upward.
    up.origin = eng::Vec3(0.0f, 0.4f, 0.0f);
    volume_->add_shape(eng::Shape::cylinder(RADIUS, 0.8f), up);
    volume_->set_collision_layer(0);
    volume_->set_collision_mask(1);
    volume_->set_monitorable(false);
    volume_->set_monitoring(true);
    volume_->body_entered.connect(this, [this](eng::Node* b) { on_body_entered(b); });
    volume_->body_exited.connect(this, [this](eng::Node* b) { on_body_exited(b); });

    auto* puddle = CarModels::cyl(this, RADIUS, RADIUS, 0.03f, {0.0f, 0.015f, 0.0f},
                                  mat(eng::Color::hex(0xe8607e), 0.18f), eng::Vec3(0.0f), 32);
    puddle->set_name("Puddle");
    puddle->set_cast_shadows(false);
    if (auto model = load_model("cream_splat")) {
        model->set_scale({0.85f, 1.0f, 0.85f});
        model->set_position({0.0f, 0.02f, 0.0f});
        add_child(std::move(model));
    } else {
        eng::SphereShape s;
        s.radius = RADIUS;
        s.height = 0.4f;
        s.radial_segments = 32;
        s.rings = 8;
        static const eng::MeshRef mesh = eng::make_mesh(eng::sphere_mesh(s));
        add<eng::MeshInstance3D>("Cream", mesh, mat(eng::Color::hex(0xfffaf0), 0.35f))
            ->set_cast_shadows(false);
    }
}

void CreamPatch::on_body_entered(eng::Node* node) {
    auto* body = dynamic_cast<eng::RigidBody3D*>(node);
    if (!body || !dynamic_cast<HazardCar*>(node) || !node->is_in_group("cars")) return;
    // A repeated enter signal must not add a second entry, since each entry applies the full drag.
    if (std::none_of(_inside.begin(), _inside.end(), [&](const Inside& i) { return i.body == body; }))
        _inside.push_back({body, body->lifetime()});
    // A car not seen before starts at 0.0, so its first entry splats at once, while coming back
    // within 1.2 s is silent. The car is listed for braking either way.
    double& cool = _cool[node];
    if (is_active() && cool <= 0.0) {
        cool = SPLAT_COOL;
        send("cream_splat", body->global_position(), 1.0);
    }
}

void CreamPatch::on_body_exited(eng::Node* node) {
    std::erase_if(_inside, [&](const Inside& i) { return i.body == node; });
}

void CreamPatch::_hazard_tick(double dt) {
    for (auto& [car, cool] : _cool) cool -= dt;
    std::erase_if(_inside, [](const Inside& i) {
        // The expired check has to come first: it stops the evaluation before a body that no
        // longer exists is touched.
        if (i.life.expired() || !i.body->is_inside_tree() || i.body->is_queued_for_deletion()) return true;
        auto* car = dynamic_cast<HazardCar*>(i.body);
        return !car || !car->hazard_alive();
    });
    for (const Inside& i : _inside) {
        const eng::Vec3 v = i.body->linear_velocity();
        // Drag grows with speed: a velocity of (3, 0, 4) gives an acceleration of (-18, 0, -24).
        // Leaving y out keeps falls and jumps unbraked.
        push_acceleration(*i.body, eng::Vec3(v.x, 0.0f, v.z) * -DRAG);
    }
}

}  // namespace pf
