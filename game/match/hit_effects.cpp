/*
 * Turns the strength of a car crash into sound, a star, debris, damage, camera shake and rumble.
 * Collected contacts are flushed one by one; a pure planning function decides what each deserves,
 * and the arena's methods carry it out. Damage goes to the rammed car, while shake and rumble need
 * a player in the crash. The arena keeps the shared star mesh and the count of live debris, which
 * rises with each piece and falls when its tween ends.
 */
#include "game/match/hit_effects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/physics/physics_tree.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/powerups.h"

namespace pf {

// Star, sound and damage depend on strength alone. With a player involved, strength 6 gives k =
// 0.5: rumble 0.3 weak and 0.5 strong for 0.195 seconds, and 0.36 of shake.
HitPlan plan_hit(double strength, bool human_involved) {
    HitPlan p;
    p.star = strength > STAR_MIN_STRENGTH;
    p.sound = strength > HEAVY_MIN_STRENGTH ? MatchEvent::HitHeavy : MatchEvent::Hit;
    if (strength > DENT_MIN_STRENGTH) {
        p.damage = std::clamp(strength / 30.0, 0.05, 0.35);
        p.debris = true;
    }
    if (human_involved) {
        p.feedback = true;
        p.shake_add = 0.06 * strength;
        double k = std::clamp(strength / 12.0, 0.15, 1.0);
        p.rumble_weak = 0.6 * k;
        p.rumble_strong = k;
        p.rumble_seconds = 0.12 + 0.15 * k;
        p.phone_ms = strength > DENT_MIN_STRENGTH ? 60 : 0;
    }
    return p;
}

int debris_cap(int quality) {
    return quality <= 1 ? Arena::MAX_DEBRIS_LOW : Arena::MAX_DEBRIS;
}

// One piece per 4 units of strength, at least one: strength 13 gives 3. The room left under the
// cap can push the result to zero or below, which callers must take as none.
int debris_pieces(double strength, int quality, int live) {
    int most = quality <= 1 ? 4 : 6;
    double s = std::isfinite(strength) ? strength : 0.0;
    // Clamped before the cast, because converting a double too large for an int is undefined.
    int count = std::clamp(int(std::floor(std::clamp(s, 0.0, 1000.0) / 4.0)), 1, most);
    return std::min(count, debris_cap(quality) - live);
}

// Strength 5 gives 0.85; the size stops growing at just under 13.
double star_size(double strength) {
    return std::clamp(0.5 + 0.07 * strength, 0.6, 1.4);
}

eng::MeshData star_mesh_data() {
    eng::SurfaceData s;
    const double two_pi = eng::TAU;
    auto point = [&](int i) {
        double a = two_pi * i / 18.0;
        // Even points are tips and odd ones notches, which makes nine tips. Point 18 is even and a
        // full turn round, so the last triangle closes onto the first.
        float r = (i % 2 == 0) ? 1.0f : 0.42f;
        return eng::Vec3(float(std::cos(a)) * r, float(std::sin(a)) * r, 0.0f);
    };
    for (int i = 0; i < 18; ++i) {
        // Each triangle brings its own three vertices, so the indices start at the count so far.
        uint32_t base = uint32_t(s.positions.size());
        for (const eng::Vec3& p : {eng::Vec3(0.0f), point(i), point(i + 1)}) {
            s.positions.push_back(p);
            s.normals.push_back({0, 0, 1});
            s.uvs.push_back({p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f});
        }
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2});
    }
    eng::MeshData d;
    d.name = "Star";
    d.surfaces.push_back(std::move(s));
    return d;
}

// ---------------------------------------------------------------- the scene's side

void Arena::_on_car_hit(Car* a, Car* b, double strength) {
    Game* g = game();
    if (!g || !a || !b || !tree()) return;
    // Stops NaN and infinity before they reach the network, the damage or the shake.
    if (!std::isfinite(strength)) return;
    eng::Vec3 mid = (a->global_position() + b->global_position()) * 0.5f;
    // Clients are sent the raw strength and place, before this side plans its own effects.
    if (NetHostApi* host = net_host())
        host->forward_fx({{"k", "hit"}, {"a", a->car_id}, {"b", b->car_id}, {"p", mid}, {"s", strength}});
    HitPlan plan = plan_hit(strength, a->is_player || b->is_player);
    if (plan.star) _spawn_impact(mid + eng::Vec3(0, 0.7f, 0), strength);
    g->event(plan.sound, mid, strength);
    if (plan.debris) {
        // Only b, the rammed car, is dented and sheds pieces.
        b->add_damage(plan.damage);
        _spawn_debris(b, mid, strength);
    }
    if (plan.feedback) {
        // Shake adds up over several hits but is capped at 1.
        _shake = std::min(1.0, _shake + plan.shake_add);
        for (Car* c : {a, b})
            if (c->is_player)
                c->rumble(plan.rumble_weak, plan.rumble_strong, plan.rumble_seconds, plan.phone_ms);
    }
}

void Arena::_flush_hits() {
    for (const HitReports::Contact& c : hit_reports_.take()) {
        _on_car_hit(c.strongest.attacker, c.strongest.target, c.strongest.strength);
        // In a head-on crash the other car was rammed too: it keeps its dent, the effects are the contact's.
        if (c.reverse) {
            // Only the damage of this plan is used, so no player needs to be reported to it.
            const HitPlan p = plan_hit(c.reverse->strength, false);
            if (p.damage > 0) c.reverse->target->add_damage(p.damage);
        }
    }
}

std::shared_ptr<const eng::Material> star_material() {
    auto m = std::make_shared<eng::Material>();
    m->shading = eng::ShadingMode::Unshaded;
    m->albedo = eng::Color::hex(0xffe14a);
    m->billboard = true;
    m->cull = eng::CullMode::Disabled;
    m->transparency = eng::Transparency::AlphaBlend;
    // Drawn without a depth test, the star is not hidden by the cars it appears between.
    m->no_depth_test = true;
    return m;
}

void Arena::_spawn_impact(const eng::Vec3& position, double strength) {
    if (!tree()) return;
    // Built at the first impact and reused by every later star.
    if (!star_mesh_) {
        star_mesh_ = eng::make_mesh(star_mesh_data());
        star_material_ = star_material();
    }
    auto* star = add<eng::MeshInstance3D>("ImpactStar", star_mesh_, star_material_);
    star->set_cast_shadows(false);
    // The star and its tween both keep running while the game is paused.
    star->process_mode = eng::ProcessMode::Always;
    star->set_position(position);
    star->set_scale(eng::Vec3(0.1f));
    float size = float(star_size(strength));
    eng::Tween& tw = tree()->create_tween(star);
    tw.set_pause_mode(eng::Tween::PauseMode::Process);
    auto scale = [star](eng::Vec3 s) { star->set_scale(s); };
    // Pops up in 0.08 seconds, holds for 0.08 and shrinks for 0.18, so a star lives 0.34 seconds.
    tw.tween_property<eng::Vec3>(scale, eng::Vec3(0.1f), eng::Vec3(size), 0.08)
        .set_trans(eng::Trans::Back)
        .set_ease(eng::Ease::Out);
    tw.tween_interval(0.08);
    tw.tween_property<eng::Vec3>(scale, eng::Vec3(size), eng::Vec3(0.2f * size), 0.18);
    tw.tween_callback([star] { star->queue_free(); });
}

void Arena::_spawn_debris(Car* car, const eng::Vec3& position, double strength) {
    Game* g = game();
    if (!g || !car || !tree()) return;
    int count = debris_pieces(strength, g->settings().quality, _debris);
    // Leaving here, before the event, also keeps the debris sound from playing when the cap leaves
    // no room.
    if (count <= 0) return;
    eng::Color color = car->stats.color;
    // Without a catalogue entry the car has no colour of its own, so white stands in.
    if (car->stats.id.empty()) color = eng::Color::hex(0xffffff);
    // The colour the car wears in this match: a slot paint or a peer's record over the stored one.
    eng::Variant paint = g->race_custom(car->car_id).get("paint", eng::Variant());
    if (paint.type() == eng::Variant::Type::Color) color = paint.as_color(color);
    eng::MaterialRef coloured = Powerups::material(color, 0.35);
    eng::MaterialRef dark = Powerups::material(eng::Color::hex(0x22252b), 0.35);
    g->event(MatchEvent::Debris, position, strength);
    // The pieces of one hit share one box mesh, scaled, so a hit makes one mesh rather than one a piece.
    const eng::MeshRef unit_box = eng::make_mesh(eng::box_mesh(eng::Vec3(1.0f)));
    for (int i = 0; i < count; ++i) {
        eng::Vec3 size(float(rng_.randf_range(0.1, 0.22)), float(rng_.randf_range(0.05, 0.1)),
                       float(rng_.randf_range(0.1, 0.25)));
        auto piece = std::make_unique<eng::RigidBody3D>("Debris");
        piece->process_mode = eng::ProcessMode::Pausable;
        piece->set_collision_layer(4);
        // The mask leaves out the pieces' own layer, so they do not collide with each other.
        piece->set_collision_mask(1);
        piece->set_mass(0.05f);
        piece->set_gravity_scale(1.6f);
        // A ball as wide as the piece's thinnest side: it lands and tumbles the same to the eye, and
        // a sphere against the table costs a fraction of a box-box test on every step.
        piece->add_shape(eng::Shape::sphere(0.5f * std::min({size.x, size.y, size.z})));
        // Every third piece is dark: with six, those at index 2 and 5.
        auto* mesh = piece->add<eng::MeshInstance3D>("Mesh", unit_box, i % 3 == 2 ? dark : coloured);
        mesh->set_scale(size);
        mesh->set_cast_shadows(false);
        mesh->set_layers(2);
        eng::Vec3 start = position + eng::Vec3(float(rng_.randf_range(-0.3, 0.3)), 0.6f,
                                               float(rng_.randf_range(-0.3, 0.3)));
        piece->set_position(start);
        auto* body = static_cast<eng::RigidBody3D*>(add_child(std::move(piece)));
        body->teleport(eng::Transform{eng::Mat3(1.0f), start});
        body->set_linear_velocity(
            {float(rng_.randf_range(-3, 3)), float(rng_.randf_range(3, 6)), float(rng_.randf_range(-3, 3))});
        body->set_angular_velocity({float(rng_.randf_range(-12, 12)), float(rng_.randf_range(-12, 12)),
                                    float(rng_.randf_range(-12, 12))});
        // Counted at once, so a second hit in the same step already sees these pieces against the
        // cap.
        ++_debris;
        eng::Tween& tw = tree()->create_tween(body);
        // A piece lies for 2.6 seconds and shrinks for 0.4. Only the mesh is scaled; the collision
        // ball keeps its size.
        tw.tween_interval(2.6);
        tw.tween_property<eng::Vec3>([mesh](eng::Vec3 s) { mesh->set_scale(s); }, size, size * 0.05f, 0.4);
        tw.tween_callback([this, body] {
            // Pairs with the increment above; without it the cap would fill up and no more debris
            // would appear.
            --_debris;
            body->queue_free();
        });
    }
}

}  // namespace pf
