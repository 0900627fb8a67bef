/*
 * Runs a cycle of waiting, warning and bursting, in which a foam ring swells at a chosen spot and
 * then lifts and pushes the cars inside it. start_warning moves the single spot node that foam,
 * push zone and bubble starts all share, so it has to run before a burst. _timer counts down the
 * wait, while _t counts up from zero within the warning and again within the burst. Bubbles never
 * touch the cars: _always_tick moves and expires them apart from the state, so late ones outlive
 * the burst.
 */
#include "game/world/hazards/bubbles.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

namespace {

const eng::MeshRef& bubble_mesh() {
    eng::SphereShape s;
    s.radius = 0.5f;
    s.height = 1.0f;
    s.radial_segments = 12;
    s.rings = 6;
    static const eng::MeshRef mesh = eng::make_mesh(eng::sphere_mesh(s));
    return mesh;
}

const eng::MaterialRef& bubble_material() {
    static const eng::MaterialRef m = [] {
        auto b = HazardBase::mat(eng::Color(0.85f, 0.95f, 1.0f, 0.28f), 0.05f);
        b->specular = 1.0f;
        b->rim_enabled = true;
        b->rim = 1.0f;
        b->emission_enabled = true;
        b->emission = eng::Color(0.55f, 0.75f, 1.0f);
        b->emission_energy = 0.25f;
        return eng::MaterialRef(b);
    }();
    return m;
}

}  // namespace

void Bubbles::_setup() {
    _timer = rng().randf_range(1.5, 3.0);
    spot_ = add<eng::Node3D>("BubbleSpot");
    spot_->hide();
    eng::SphereShape s;
    s.radius = 0.22f;
    s.height = 0.3f;
    s.radial_segments = 8;
    s.rings = 4;
    static const eng::MeshRef foam = eng::make_mesh(eng::sphere_mesh(s));
    const auto foam_mat = mat(eng::Color(1.0f, 1.0f, 1.0f, 0.9f), 0.5f);
    const int n = low_quality() ? 10 : 16;
    // The pieces split the full circle evenly: with 16 of them, piece 4 sits at a quarter turn, at
    // x = 0 and z = 1.7.
    for (int i = 0; i < n; ++i) {
        const float a = eng::TAU_F * float(i) / float(n);
        auto* f = spot_->add<eng::MeshInstance3D>("Foam", foam, foam_mat);
        f->set_position({RADIUS * std::cos(a), 0.05f, RADIUS * std::sin(a)});
        f->set_cast_shadows(false);
        foam_.push_back(f);
    }
    auto puddle = shadow_disc(RADIUS);
    puddle->set_name("Puddle");
    puddle->set_material_override(mat(eng::Color(0.75f, 0.92f, 1.0f, 0.45f), 0.05f, true));
    spot_->add_child(std::move(puddle));
}

void Bubbles::start_warning() {
    // This point in table coordinates stands unless the 60% draw below picks a car. Cars are in
    // world space, so theirs is converted to local first.
    eng::Vec3 p(float(rng().randf_range(-8.5, 8.5)), 0.0f, float(rng().randf_range(-4.5, 4.5)));
    const auto cars = alive_cars();
    if (!cars.empty() && rng().randf() < 0.6) {
        const HazardCarRef& c = cars[rng().below(uint32_t(cars.size()))];
        const eng::Vec3 local = to_local(c.body->global_position());
        // The clamp keeps the ring near the table's middle area: a car at x = 8.5 with an offset
        // of 1.2 would give 9.7 and ends at 9.0.
        p = {std::clamp(local.x + float(rng().randf_range(-2.0, 2.0)), -9.0f, 9.0f), 0.0f,
             std::clamp(local.z + float(rng().randf_range(-1.5, 1.5)), -5.0f, 5.0f)};
    }
    spot_->set_position(p);
    spot_->show();
    _state = WARNING;
    _t = 0.0;
    send("bubble", spot_->global_position(), 0.4);
}

void Bubbles::_hazard_tick(double dt) {
    _timer -= dt;
    _t += dt;
    switch (_state) {
        case WAIT:
            if (_timer <= 0.0) start_warning();
            break;
        case WARNING:
            // The base scale grows from 0.4 to 1.3 over the warning. Using the index as a phase
            // makes the pieces swell one after another, and the 0.25 ripple is smaller than 0.4,
            // so the scale stays positive.
            for (size_t i = 0; i < foam_.size(); ++i)
                foam_[i]->set_scale(
                    eng::Vec3(float(0.4 + 0.9 * _t / WARN + 0.25 * std::sin(12.0 * _t + double(i)))));
            if (_t >= WARN) {
                _state = BURSTING;
                _t = 0.0;
                send("bubble", spot_->global_position(), 1.0);
            }
            break;
        case BURSTING:
            push_cars();
            // _t already includes dt, so a remainder below dt means that a multiple of 0.12 s was
            // passed in this tick. A 1.6 s burst gives about 13 releases, and a tick longer than
            // 0.12 s still gives one.
            if (std::fmod(_t, RELEASE_EVERY) < dt) release_bubble();
            if (_t >= BURST) {
                spot_->hide();
                _state = WAIT;
                _timer = rng().randf_range(3.0, 5.5);
            }
            break;
    }
}

void Bubbles::push_cars() {
    const eng::Vec3 c0 = spot_->global_position();
    // RADIUS is in table units, while the offsets below are measured in world space.
    const float r = RADIUS * world_scale();
    for (const HazardCarRef& c : alive_cars()) {
        const eng::Vec3 off = c.body->global_position() - c0;
        const float d = glm::length(eng::Vec3(off.x, 0.0f, off.z));
        if (off.y < -0.5f || off.y > 2.5f || d > r) continue;
        // Almost at the centre there is no usable outward direction, so +x stands in for it.
        const eng::Vec3 out = d <= 0.05f ? eng::Vec3(1.0f, 0.0f, 0.0f) : flat_dir(off);
        // Lift fades with height, so cars are not carried up without end: 15 at the spot's level,
        // 7.5 at 1.25 above it and none at 2.5.
        const float lift = LIFT * std::clamp(1.0f - off.y / 2.5f, 0.0f, 1.0f);
        push_acceleration(*c.body, out * PUSH + eng::Vec3(0.0f, lift, 0.0f));
        mark(c, "bubbles");
    }
}

void Bubbles::release_bubble() {
    // Bubbles left from an earlier burst count too. At the cap the release is dropped, not
    // postponed.
    if (int(_bubbles.size()) >= max_bubbles()) return;
    auto* b = add<eng::MeshInstance3D>("Bubble", bubble_mesh(), bubble_material());
    b->set_cast_shadows(false);
    b->set_scale(eng::Vec3(float(rng().randf_range(0.35, 0.9))));
    const float a = float(rng().randf_range(0.0, eng::TAU));
    const float rr = float(rng().randf_range(0.0, 0.8 * RADIUS));
    b->set_position(spot_->position() + eng::Vec3(rr * std::cos(a), 0.3f, rr * std::sin(a)));
    const float vx = float(rng().randf_range(-0.6, 0.6));
    const float vy = float(rng().randf_range(2.0, 3.4));
    const float vz = float(rng().randf_range(-0.6, 0.6));
    _bubbles.push_back({b, {vx, vy, vz}, 0.0});
}

void Bubbles::_always_tick(double dt) {
    // Walking backward lets an erase shift only entries that were already visited.
    for (int i = int(_bubbles.size()) - 1; i >= 0; --i) {
        Bubble& b = _bubbles[size_t(i)];
        b.age += dt;
        eng::Vec3 p = b.node->position() + b.velocity * float(dt);
        p.x += float(std::sin(4.0 * b.age + i) * dt * 0.6);
        b.node->set_position(p);
        if (b.age > BUBBLE_LIFE) {
            // The position is read before the erase, because afterwards b refers to the next entry
            // or to none.
            const eng::Vec3 at = b.node->global_position();
            b.node->queue_free();
            _bubbles.erase(_bubbles.begin() + i);
            if (rng().randf() < 0.3) send("bubble", at, 0.3);
        }
    }
}

}  // namespace pf
