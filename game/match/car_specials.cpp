/*
 * Pushes rivals away while a firetruck or taxi boosts, and shows the spray or ring that goes with
 * it. The boost entry point applies the forces; the physics entry point follows the boost state,
 * switching the spray and rearming the horn. What must last between steps is kept as metadata and
 * a child node on the car itself, so nothing is shared between cars. The physics entry point must
 * therefore also run in steps without boost, or the horn would blow only once and the spray would
 * never stop.
 */
#include "game/match/car_specials.h"

#include <cmath>
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/car.h"
#include "game/match/match_render.h"

namespace pf {

namespace {

// Calls fn for each living car of the match that is not a team mate, leaving out the car itself.
// Without a match nothing is called.
template <class F>
void for_other_rivals(Car& car, F&& fn) {
    MatchContext* match = MatchContext::of(car);
    if (!match) return;
    for (eng::Node* n : match->cars()) {
        auto* o = dynamic_cast<Car*>(n);
        if (!o || o == &car || !o->alive || CarSpecials::team_mates(car, *o)) continue;
        fn(*o);
    }
}

// Null until the cannon has fired for the first time.
eng::ParticleEmitter3D* cannon_emitter(Car& car) {
    return dynamic_cast<eng::ParticleEmitter3D*>(car.find_child(CarSpecials::CANNON_FX, false));
}

// The spray the cannon shows: made the first time it fires, kept on the car ("cannon_fx").
eng::ParticleEmitter3D* make_cannon_emitter(Car& car) {
    if (auto* e = cannon_emitter(car)) return e;
    Game* g = MatchContext::game_of(car);
    eng::EmitterParams p;
    p.amount = g && g->settings().quality <= 1 ? 18 : 40;
    p.lifetime = 0.55;
    p.local_coords = false;
    p.direction = eng::Vec3(0, 0.18f, -1);
    p.spread = 7.0f;
    p.initial_velocity_min = 9.0f;
    p.initial_velocity_max = 11.0f;
    p.gravity = eng::Vec3(0, -7.0f, 0);
    p.scale_min = 0.7f;
    p.scale_max = 1.4f;
    p.scale_curve = eng::Curve::linear(0.6f, 1.4f);
    p.color = eng::Color(0.62f, 0.86f, 1.0f, 0.75f);
    // Made switched off: on_physics alone turns the spray on and off.
    p.emitting = false;
    p.seed = std::hash<std::string>{}(car.car_id) + 7;
    auto* e = car.add<eng::ParticleEmitter3D>(CarSpecials::CANNON_FX, p);
    e->set_position(eng::Vec3(0, 0.95f, -1.75f));
    static const auto drop = std::make_shared<const eng::MeshData>(eng::sphere_mesh(0.09f, 6, 3));
    e->mesh = drop;
    // As with the dust and flame: with nothing to draw the drops, they need not be simulated.
    if (!car.tree() || !MatchRender::of(*car.tree()).renderer) e->set_process(false);
    car.set_meta("cannon_fx", true);
    return e;
}

// Applies a force, not an impulse, so the shove builds up over the steps in which boost is held.
// Scaled by mass, it accelerates every car alike: at distance 3 by 34 * (1 - 0.6 * 0.5) = 23.8, at
// the full range of 6 by 13.6.
void water_cannon(Car& car) {
    make_cannon_emitter(car);
    eng::Vec3 fwd = eng::safe_normalize(eng::flat(-car.global_transform().basis[2]));
    // A car pointing straight up or down has no level direction to spray in, so nobody is pushed.
    if (glm::length(fwd) < 0.5f) return;
    const double cos_angle = std::cos(CarSpecials::CANNON_ANGLE);
    eng::Vec3 me = car.global_position();
    for_other_rivals(car, [&](Car& o) {
        eng::Vec3 off = eng::flat(o.global_position() - me);
        double d = glm::length(off);
        // The lower bound also keeps the division below away from zero.
        if (d < 0.3 || d > CarSpecials::CANNON_RANGE) return;
        eng::Vec3 dir = off / float(d);
        if (glm::dot(dir, fwd) < cos_angle) return;
        // Straight onto the body: no shield stops water and nobody is credited.
        o.apply_central_force(dir *
                              float(34.0 * (1.0 - 0.6 * d / CarSpecials::CANNON_RANGE) * o.current_mass()));
    });
}

void horn_ring(Car& car) {
    // The ring is added beside the car, not under it, so it spreads from where the horn blew while
    // the taxi drives on.
    eng::Node* parent = car.parent();
    if (!parent || !car.tree()) return;
    auto mat = std::make_shared<eng::Material>();
    mat->shading = eng::ShadingMode::Unshaded;
    mat->transparency = eng::Transparency::AlphaBlend;
    mat->albedo = eng::Color(1.0f, 0.86f, 0.2f, 0.8f);
    auto* ring =
        parent->add<eng::MeshInstance3D>("HornRing", eng::make_mesh(eng::torus_mesh(0.9f, 1.0f, 32, 6)), mat);
    ring->set_cast_shadows(false);
    ring->set_position(car.global_position() + eng::Vec3(0, 0.4f, 0));
    ring->set_scale(eng::Vec3(0.5f));
    eng::Tween& tw = car.tree()->create_tween(ring);
    // Growth and fading run side by side; chain() then holds the removal back until both are done.
    tw.set_parallel(true);
    tw.tween_property<eng::Vec3>([ring](eng::Vec3 s) { ring->set_scale(s); }, eng::Vec3(0.5f),
                                 eng::Vec3(float(CarSpecials::HORN_RADIUS)), 0.35)
        .set_trans(eng::Trans::Quad)
        .set_ease(eng::Ease::Out);
    tw.tween_property<double>(
        [ring, mat](double a) {
            // Each fading step sets a fresh copy, leaving the captured material unchanged.
            auto m = std::make_shared<eng::Material>(*mat);
            m->albedo.a = float(a);
            ring->set_material_override(m);
        },
        0.8, 0.0, 0.35);
    tw.chain().tween_callback([ring] { ring->queue_free(); });
}

// One press gives at most one blast. The press is marked as used before the cooldown is checked,
// so one made too early is spent: after a blast at 10000 ms, a press at 12000 stays silent even if
// held past 13000, until boost is released and pressed again.
void horn_blast(Car& car) {
    if (car.get_meta("horn_held", false).as_bool()) return;
    car.set_meta("horn_held", true);
    int64_t now = car.tree() ? int64_t(car.tree()->monotonic_seconds() * 1000.0) : 0;
    // The default lies far enough back for the first blast to pass the cooldown even when the
    // clock reads 0.
    int64_t last = car.get_meta("horn_t", int64_t(-100000)).as_int(-100000);
    if (now - last < CarSpecials::HORN_COOLDOWN_MS) return;
    car.set_meta("horn_t", now);
    Game* g = MatchContext::game_of(car);
    if (g) g->event(MatchEvent::Go, car.global_position());
    eng::Vec3 me = car.global_position();
    for_other_rivals(car, [&](Car& o) {
        eng::Vec3 off = eng::flat(o.global_position() - me);
        double d = glm::length(off);
        if (d < 0.2 || d > CarSpecials::HORN_RADIUS) return;
        // At distance 2 the push is 2.5 + 5.0 * 0.5 = 5 outwards and 1.2 up, a change of speed
        // because the mass is multiplied in.
        eng::Vec3 push =
            off / float(d) * float(2.5 + 5.0 * (1.0 - d / CarSpecials::HORN_RADIUS)) + eng::Vec3(0, 1.2f, 0);
        o.apply_central_impulse(push * float(o.current_mass()));
    });
    horn_ring(car);
}

}  // namespace

// Team -1 means no team, so two cars that both have it are rivals.
bool CarSpecials::team_mates(const Car& a, const Car& b) {
    return a.team != -1 && a.team == b.team;
}

void CarSpecials::on_boost(Car& car, double, bool) {
    if (car.car_id == "firetruck")
        water_cannon(car);
    else if (car.car_id == "taxi")
        horn_blast(car);
}

void CarSpecials::on_physics(Car& car, double, bool) {
    if (car.car_id == "firetruck") {
        bool on = car.boosting && car.alive;
        // The sound plays only in the step where the spray goes from off to on, not throughout the
        // boost.
        if (on && !car.get_meta("cannon_on", false).as_bool())
            if (Game* g = MatchContext::game_of(car)) g->event(MatchEvent::Wind, car.global_position(), 0.8);
        car.set_meta("cannon_on", on);
        // Compared with the emitter's own state, so a spray created after this call is still
        // switched on in the next step.
        if (auto* e = cannon_emitter(car); e && e->emitting() != on) e->set_emitting(on);
    } else if (car.car_id == "taxi") {
        if (!car.boosting) car.set_meta("horn_held", false);
    }
}

}  // namespace pf
