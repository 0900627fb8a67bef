/*
 * Keeps a set of light balloons drifting over the table and replaces those that are lost. Each
 * balloon is either in balloons_ or, once gone, a countdown in _respawn, and retire() is the step
 * from one to the other. The tick runs the countdowns, drops in new balloons and nudges low ones
 * upward, while contacts from fast or boosting cars lead to pop(), which pushes the cars around
 * it.
 */
#include "game/world/hazards/balloons.h"

#include <algorithm>

#include "engine/mesh/primitives.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/hazards/confetti.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void Balloons::_setup() {
    for (const eng::Vec3& p : START_SPOTS) spawn_balloon(p);
}

eng::RigidBody3D* Balloons::spawn_balloon(const eng::Vec3& table_point) {
    auto* b = add<eng::RigidBody3D>("Balloon");
    const eng::Color color = eng::Color::hex(COLORS[rng().below(uint32_t(COLORS.size()))]);
    b->set_meta(META, true);
    b->add_to_group("hazard");
    b->add_to_group("hazard_body");
    b->set_mass(0.3f);
    b->set_gravity_scale(0.14f);
    b->set_linear_damping(0.9f);
    b->set_angular_damping(3.0f);
    b->set_contact_monitor(true);
    b->set_max_contacts_reported(4);
    b->set_bounce(0.85f);
    b->set_friction(0.2f);
    eng::Transform up;
    // The collision sphere spans -0.65 to 1.05 in height and covers the skin's main body only. The
    // knot and string hang below it as pure visuals and touch nothing.
    up.origin = eng::Vec3(0.0f, 0.2f, 0.0f);
    b->add_shape(eng::Shape::sphere(0.85f), up);

    eng::SphereShape s;
    s.radius = 0.85f;
    s.height = 2.05f;
    s.radial_segments = 28;
    s.rings = 14;
    static const eng::MeshRef skin = eng::make_mesh(eng::sphere_mesh(s));
    static const eng::MeshRef knot = eng::make_mesh(eng::cylinder_mesh(0.14f, 0.0f, 0.2f, 10));
    static const eng::MeshRef string = eng::make_mesh(eng::cylinder_mesh(0.015f, 0.015f, 1.1f, 4));
    auto m = mat(color, 0.18f);
    m->rim_enabled = true;
    m->rim = 0.35f;
    b->add<eng::MeshInstance3D>("Skin", skin, m)->set_position({0.0f, 0.25f, 0.0f});
    b->add<eng::MeshInstance3D>("Knot", knot, m)->set_position({0.0f, -0.83f, 0.0f});
    auto* str = b->add<eng::MeshInstance3D>("String", string, mat(eng::Color::hex(0xf6efe2), 0.8f));
    str->set_position({0.0f, -1.45f, 0.0f});
    str->set_cast_shadows(false);
    // Kept as text on the node so that pop() can give the confetti the balloon's colour.
    b->set_meta("color", color.to_html());

    b->set_position(table_point);
    b->body_entered.connect(b, [this, b](eng::Node* other) { on_balloon_contact(b, other); });
    balloons_.push_back(b);
    return b;
}

// Returns false for a balloon that is no longer listed, so one balloon cannot start two
// countdowns. The node is only queued for freeing, so the pointer may still turn up in a contact
// after this.
bool Balloons::retire(eng::RigidBody3D* balloon, double countdown) {
    auto it = std::find(balloons_.begin(), balloons_.end(), balloon);
    if (it == balloons_.end()) return false;
    balloons_.erase(it);
    balloon->queue_free();
    _respawn.push_back(countdown);
    return true;
}

void Balloons::_hazard_tick(double dt) {
    for (double& c : _respawn) c -= dt;
    const size_t before = _respawn.size();
    std::erase_if(_respawn, [](double c) { return c <= 0.0; });
    // Runs once for each countdown that just ended: three before and one left gives two passes.
    // Every spawn adds to balloons_, so the test against COUNT is made afresh each time.
    for (size_t i = _respawn.size(); i < before; ++i)
        if (int(balloons_.size() + _respawn.size()) < COUNT)
            spawn_balloon(
                eng::Vec3(float(rng().randf_range(-8.5, 8.5)), 7.0f, float(rng().randf_range(-4.5, 4.5))));

    // Walks a copy because retire() erases from balloons_ during the loop.
    for (eng::RigidBody3D* b : std::vector<eng::RigidBody3D*>(balloons_)) {
        const eng::Vec3 p = b->global_position();
        if (p.y < -10.0f) {
            // A balloon already rising at 0.2 or more is left alone, so the upward pushes do not
            // pile up tick after tick.
            retire(b, rng().randf_range(6.0, 9.0));
        } else if (p.y < 1.0f && b->linear_velocity().y < 0.2f) {
            const float x = float(rng().randf_range(-0.3, 0.3));
            const float y = float(rng().randf_range(0.9, 1.3));
            const float z = float(rng().randf_range(-0.3, 0.3));
            push_velocity(*b, {x, y, z});
        }
    }
}

void Balloons::on_balloon_contact(eng::RigidBody3D* balloon, eng::Node* other) {
    // The list check drops contacts from a balloon that was retired but not yet freed.
    if (!is_active() || !other || std::find(balloons_.begin(), balloons_.end(), balloon) == balloons_.end())
        return;
    auto* car = dynamic_cast<HazardCar*>(other);
    auto* body = dynamic_cast<eng::RigidBody3D*>(other);
    if (!car || !body || !other->is_in_group("cars") || !car->hazard_alive()) return;
    // Uses the velocities from before the physics step, as the collision itself has already
    // changed the current ones. It is the relative speed that counts: a car at 6 behind a balloon
    // moving the same way at 5 gives only 1. A boosting car pops it at any speed.
    const float rel = glm::length(body->pre_step_linear_velocity() - balloon->pre_step_linear_velocity());
    if (rel < POP_SPEED && !car->hazard_boosting()) return;
    pop(balloon);
}

void Balloons::pop(eng::RigidBody3D* balloon) {
    // The position and colour are read before retire() queues the node for freeing; if retire()
    // refuses, there is no push, sound or confetti.
    const eng::Vec3 centre = balloon->global_position();
    eng::Color color;
    eng::Color::from_html(balloon->get_meta("color").as_string(), color);
    if (!retire(balloon, rng().randf_range(7.0, 10.0))) return;
    for (const HazardCarRef& c : alive_cars()) {
        const eng::Vec3 off = c.body->global_position() - centre;
        const float d = glm::length(eng::Vec3(off.x, 0.0f, off.z));
        if (d >= PUSH_R) continue;
        // Falls in a straight line from 9 at the centre toward 2 at PUSH_R, with 5.5 halfway. The
        // distance is flat, so a car's height makes no difference.
        const float push = (1.0f - d / PUSH_R) * 7.0f + 2.0f;
        // Almost directly below or above the centre the offset is too short to give a useful
        // direction, so a random one is taken.
        const eng::Vec3 dir = d <= 0.05f ? random_flat_dir() : flat_dir(off);
        push_velocity(*c.body, dir * push + eng::Vec3(0.0f, 1.8f, 0.0f));
    }
    send("balloon_pop", centre, 1.0);
    burst_confetti(*this, centre, balloon_confetti(low_quality(), color), {0.18f, 0.02f, 0.1f}, false);
}

}  // namespace pf
