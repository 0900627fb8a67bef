/*
 * Runs a repeating timer that opens one or two warnings at a time, each a growing shadow on the
 * table. Every tick ages the warnings in _pending, drops one acorn per warning when its time is
 * up, and later removes the shadow and the entry. From then on the acorn is on its own, and its
 * contact callback decides which touch counts as the landing.
 */
#include "game/world/hazards/acorn_drop.h"

#include <algorithm>

#include "engine/mesh/primitives.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/hazards/hazard_car.h"
#include "game/world/hazards/loose_body.h"

namespace pf {

void AcornDrop::_setup() {
    _timer = rng().randf_range(2.0, 4.0);
}

void AcornDrop::_hazard_tick(double dt) {
    _timer -= dt;
    if (_timer <= 0.0) {
        _timer = rng().randf_range(5.5, 9.0);
        // One acorn in 60 % of the waves, two in the rest; each picks its own spot.
        const int count = rng().randf() < 0.6 ? 1 : 2;
        for (int i = 0; i < count; ++i) open_warning(choose_spot());
    }
    for (Warning& w : _pending) {
        w.elapsed += dt;
        // The shadow grows from a quarter to full size over the warning: at 0.65 s the scale is
        // 0.25 + 0.75 * 0.5 = 0.625. The min holds it at 1 until it is removed.
        if (w.shadow)
            w.shadow->set_scale(eng::Vec3(float(0.25 + 0.75 * std::min(1.0, w.elapsed / WARN_TIME))));
        // The entry outlives the drop by 0.7 s to keep its shadow, so the flag is what stops a new
        // acorn on each tick in between.
        if (w.elapsed >= WARN_TIME && !w.dropped) {
            w.dropped = true;
            drop(w.spot);
        }
        if (w.elapsed >= SHADOW_TIME && w.shadow) {
            w.shadow->queue_free();
            w.shadow = nullptr;
        }
    }
    // Erased after the loop, since erasing inside it would invalidate the iteration. The limit is
    // the same as for freeing the shadow, so no entry goes while its shadow still stands.
    std::erase_if(_pending, [](const Warning& w) { return w.elapsed >= SHADOW_TIME; });
}

eng::Vec3 AcornDrop::choose_spot() {
    eng::Vec3 spot(float(rng().randf_range(-HALF_X, HALF_X)), 0.0f,
                   float(rng().randf_range(-HALF_Z, HALF_Z)));
    const auto cars = alive_cars();
    if (!cars.empty() && rng().randf() < 0.65) {
        const HazardCarRef& c = cars[rng().below(uint32_t(cars.size()))];
        const eng::Vec3 v = c.body->linear_velocity();
        // Leads the car by one second of its flat velocity: from x 4 at 3 m/s the aim is 7, give
        // or take 1.5. The clamp below pulls a spot past the edge back in, so 12 becomes 10.2.
        spot = c.body->global_position() + eng::Vec3(v.x, 0.0f, v.z) * 1.0f +
               eng::Vec3(float(rng().randf_range(-1.5, 1.5)), 0.0f, float(rng().randf_range(-1.5, 1.5)));
    }
    return {std::clamp(spot.x, -HALF_X, HALF_X), 0.0f, std::clamp(spot.z, -HALF_Z, HALF_Z)};
}

void AcornDrop::open_warning(const eng::Vec3& spot) {
    auto* shadow = static_cast<eng::Node3D*>(add_child(shadow_disc(0.55f)));
    shadow->set_name("AcornShadow");
    // Matches the scale the tick gives at elapsed 0, so the shadow does not jump in size.
    shadow->set_scale(eng::Vec3(0.25f));
    shadow->set_global_position(spot + eng::Vec3(0.0f, 0.03f, 0.0f));
    _pending.push_back({spot, 0.0, shadow, false});
}

LooseBody* AcornDrop::drop(const eng::Vec3& spot) {
    auto* acorn = add<LooseBody>("Acorn", LooseBody::Life{1.0, 9.0, 0.4});
    acorn->set_mass(0.9f);
    acorn->set_friction(0.6f);
    acorn->set_bounce(0.45f);
    acorn->add_shape(eng::Shape::sphere(0.42f));
    acorn->set_contact_monitor(true);
    acorn->set_max_contacts_reported(2);
    if (auto model = load_model("acorn")) {
        acorn->visual()->add_child(std::move(model));
    } else {
        eng::SphereShape s;
        s.radius = 0.4f;
        s.height = 0.9f;
        static const eng::MeshRef mesh = eng::make_mesh(eng::sphere_mesh(s));
        acorn->visual()->add<eng::MeshInstance3D>("Fallback", mesh, mat(eng::Color::hex(0xc07a3a), 0.4f));
    }
    const double tau = eng::TAU;
    acorn->set_rotation(
        eng::Vec3(float(rng().randf_range(0.0, tau)), float(rng().randf_range(0.0, tau)), 0.0f));
    acorn->set_global_position(spot + eng::Vec3(0.0f, DROP_HEIGHT, 0.0f));
    // Starting at 13 m/s, the 7 m take about half a second, so the acorn lands while the shadow is
    // still shown.
    acorn->set_linear_velocity(eng::Vec3(0.0f, -DROP_SPEED, 0.0f));
    acorn->set_angular_velocity(
        eng::Vec3(float(rng().randf_range(-6.0, 6.0)), 0.0f, float(rng().randf_range(-6.0, 6.0))));
    acorn->body_entered.connect(acorn, [this, acorn](eng::Node* other) { on_acorn_contact(acorn, other); });
    return acorn;
}

// Only a live car or the table top marks the acorn as landed. Other contacts return before the
// mark, so an acorn that glances off something else can still kick a car, while one that touched
// the table first cannot.
void AcornDrop::on_acorn_contact(LooseBody* acorn, eng::Node* other) {
    if (acorn->has_meta("landed") || !other) return;
    auto* car = dynamic_cast<HazardCar*>(other);
    auto* body = dynamic_cast<eng::RigidBody3D*>(other);
    if (car && body && other->is_in_group("cars") && car->hazard_alive()) {
        push_velocity(*body, random_flat_dir() * KICK_SIDE + eng::Vec3(0.0f, KICK_UP, 0.0f));
        send("hit", acorn->global_position(), 0.5);
    } else if (other->is_in_group("tabletop")) {
        send("hit", acorn->global_position(), 0.25);
    } else {
        return;
    }
    acorn->set_meta("landed", true);
}

}  // namespace pf
