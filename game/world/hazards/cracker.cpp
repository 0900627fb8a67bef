/*
 * Alternates between a wait and a burning fuse that ends in one blast. When the wait runs out,
 * _hazard_tick passes the result of choose_point to place, then shakes the item faster and faster
 * until it calls bang, which throws the bodies and draws the next wait. A single item node is
 * reused for every round, shown by place and hidden by bang. _timer keeps falling during the fuse,
 * but bang overwrites it.
 */
#include "game/world/hazards/cracker.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/world/car_models.h"
#include "game/world/hazards/confetti.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

void Cracker::_setup() {
    _timer = rng().randf_range(2.0, 4.5);
    item_ = add<eng::Node3D>("CrackerItem");
    item_->hide();
    wobble_ = item_->add<eng::Node3D>("Wobble");
    if (auto model = load_model("cracker")) {
        model->set_position({0.0f, 0.32f, 0.0f});
        wobble_->add_child(std::move(model));
    } else {
        CarModels::cyl(wobble_, 0.3f, 0.3f, 2.0f, {0.0f, 0.3f, 0.0f}, mat(eng::Color::hex(0xd8333a), 0.35f),
                       {0.0f, 0.0f, 90.0f}, 16)
            ->set_name("Fallback");
    }
    // The outer radius equals BLAST_R, so the ring's outer edge shows the reach once the item has
    // grown to full scale.
    static const eng::MeshRef torus = eng::make_mesh(eng::torus_mesh(BLAST_R - 0.12f, BLAST_R, 32, 4));
    ring_mat_ = mat(eng::Color(1.0f, 0.2f, 0.15f, 0.7f), 1.0f, true);
    auto* ring = item_->add<eng::MeshInstance3D>("Ring", torus, ring_mat_);
    ring->set_cast_shadows(false);
    ring->set_position({0.0f, 0.03f, 0.0f});
    ring->set_scale({1.0f, 0.15f, 1.0f});
    ring_ = ring;
}

eng::Vec3 Cracker::choose_point() {
    const auto cars = alive_cars();
    eng::Vec3 best(0.0f);
    // Starting below zero makes the first draw count as best whatever its distance. With no live
    // cars, d stays 99 and that first draw is returned at once.
    float best_d = -1.0f;
    for (int i = 0; i < 12; ++i) {
        const eng::Vec3 p(float(rng().randf_range(-8.5, 8.5)), 0.0f, float(rng().randf_range(-4.5, 4.5)));
        // Distances are measured in world space, but the point returned stays in table
        // coordinates, as place expects.
        const eng::Vec3 w = to_global(p);
        float d = 99.0f;
        for (const HazardCarRef& c : cars) {
            const eng::Vec3 off = c.body->global_position() - w;
            d = std::min(d, glm::length(eng::Vec3(off.x, 0.0f, off.z)));
        }
        if (d > best_d) {
            best_d = d;
            best = p;
        }
        if (d > BLAST_R + 1.0f) break;
    }
    return best;
}

void Cracker::place(const eng::Vec3& table_point) {
    item_->set_position(table_point);
    item_->set_rotation({0.0f, float(rng().randf_range(0.0, eng::TAU)), 0.0f});
    // A tiny scale instead of zero keeps the transform invertible until the next tick starts
    // growing the item.
    item_->set_scale(eng::Vec3(0.01f));
    item_->show();
    ring_->show();
    _t = 0.0;
    _state = FUSING;
    send("bomb_tick", item_->global_position(), 0.8);
}

void Cracker::_hazard_tick(double dt) {
    _timer -= dt;
    if (_state == WAIT) {
        if (_timer <= 0.0) place(choose_point());
        return;
    }
    _t += dt;
    const double k = _t / FUSE;
    item_->set_scale(eng::Vec3(float(std::min(1.0, _t / 0.25))));
    // k runs from 0 to 1 over the fuse. The swing widens from 0.05 to 0.17 rad, and since k also
    // multiplies the time inside the sine, the shaking speeds up.
    const double w = std::sin(_t * (14.0 + 30.0 * k)) * (0.05 + 0.12 * k);
    wobble_->set_rotation({float(w), 0.4f, float(0.6 * w)});
    const double p = 0.5 + 0.5 * std::sin(_t * (8.0 + 18.0 * k));
    ring_mat_->albedo = eng::Color(1.0f, float(0.25 + 0.4 * p), 0.15f, float(0.35 + 0.5 * p));
    if (_t >= FUSE) bang();
}

void Cracker::bang() {
    const eng::Vec3 c0 = item_->global_position();
    const float r = BLAST_R * world_scale();
    for (const HazardCarRef& c : alive_cars()) {
        const eng::Vec3 off = c.body->global_position() - c0;
        const float d = glm::length(eng::Vec3(off.x, 0.0f, off.z));
        if (std::abs(off.y) > 2.0f || d > r) continue;
        // The push falls linearly to half at the edge: with r = 3 and d = 1.5 the factor is 0.75,
        // giving about 5.6 outward. The lift is the same at any distance.
        const float f = 1.0f - 0.5f * d / r;
        // A car right on the cracker has no outward direction, so it gets a random one.
        const eng::Vec3 dir = d <= 0.05f ? random_flat_dir(0.5f) : flat_dir(off);
        push_velocity(*c.body, dir * PUSH * f + eng::Vec3(0.0f, LIFT, 0.0f));
        mark(c, "cracker");
    }
    for (eng::Node* n : tree()->group("hazard_body")) {
        auto* body = dynamic_cast<eng::RigidBody3D*>(n);
        // Bodies already waiting for deletion are skipped. Unlike cars, loose bodies are tested by
        // full 3D distance and get the same push anywhere within reach.
        if (!body || body->is_queued_for_deletion()) continue;
        const eng::Vec3 off = body->global_position() - c0;
        if (glm::length(off) >= r) continue;
        push_velocity(*body, eng::safe_normalize(off) * 4.0f + eng::Vec3(0.0f, 2.0f, 0.0f));
    }
    send("bomb_explode", c0, 0.7);
    send("pop", c0, 1.0);
    burst_confetti(*this, c0 + eng::Vec3(0.0f, 0.4f, 0.0f), cracker_confetti(low_quality()),
                   {0.18f, 0.12f, 0.0f}, true);
    item_->hide();
    ring_->hide();
    _state = WAIT;
    _timer = rng().randf_range(5.0, 8.0);
}

}  // namespace pf
