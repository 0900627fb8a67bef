/*
 * Runs a repeating cycle of calm, warning and gust from one countdown, `_timer`, which each tick
 * lowers and each state change reloads. The wind direction is drawn once, on leaving calm, and
 * both particle emitters are turned to it at that moment, so the leaves of the warning already
 * show which way the push will go. Bodies are pushed only during the gust. Setup has to come
 * before the first state change, because the ticks use the emitters it creates.
 */
#include "game/world/hazards/wind_gusts.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"

namespace pf {

void WindGusts::_setup() {
    // The first calm is shorter than the later ones, which last 9 to 14 s.
    _timer = rng().randf_range(5.0, 8.0);
    const bool low = low_quality();

    eng::EmitterParams leaves;
    leaves.amount = low ? 14 : 36;
    leaves.lifetime = 2.6;
    leaves.gravity = eng::Vec3(0.0f, -0.4f, 0.0f);
    leaves.initial_velocity_min = 7.0f;
    leaves.initial_velocity_max = 11.0f;
    leaves.spread = 12.0f;
    leaves.angular_velocity_min = -300.0f;
    leaves.angular_velocity_max = 300.0f;
    leaves.shape = eng::EmissionShape::Box;
    leaves.emitting = false;
    leaves.color_initial_ramp.add_stop(0.0f, eng::Color::hex(0xe08a2e));
    leaves.color_initial_ramp.add_stop(0.5f, eng::Color::hex(0xf2c230));
    leaves.color_initial_ramp.add_stop(1.0f, eng::Color::hex(0x6cbf4a));
    leaves_ = add<eng::ParticleEmitter3D>("Leaves", leaves);
    // The static mesh is built on the first setup and then shared by every later instance.
    static const auto leaf = std::make_shared<const eng::MeshData>(eng::prism_mesh({0.45f, 0.32f, 0.04f}));
    leaves_->mesh = leaf;

    eng::EmitterParams streaks;
    streaks.amount = low ? 8 : 22;
    streaks.lifetime = 0.9;
    streaks.gravity = eng::Vec3(0.0f);
    streaks.initial_velocity_min = 16.0f;
    streaks.initial_velocity_max = 22.0f;
    streaks.spread = 12.0f;
    streaks.angular_velocity_min = -300.0f;
    streaks.angular_velocity_max = 300.0f;
    streaks.shape = eng::EmissionShape::Box;
    streaks.emitting = false;
    streaks.color = eng::Color(1.0f, 1.0f, 1.0f, 0.55f);
    streaks_ = add<eng::ParticleEmitter3D>("Streaks", streaks);
    static const auto streak = std::make_shared<const eng::MeshData>(eng::box_mesh({1.6f, 0.03f, 0.03f}));
    streaks_->mesh = streak;
    aim(*leaves_, 0.6f);
    aim(*streaks_, 0.9f);
}

// Expects `_dir` to be a unit vector along x or z, since its absolute components act as switches.
// For wind along +x, `cross` is (0, 0, 1) and `span` is 7.5, so the emitter sits at (-13.5, h, 0)
// with extents (0.5, 0.8, 7.5). For wind along z the span is 12, because the table is longer in x.
void WindGusts::aim(eng::ParticleEmitter3D& emitter, float h) const {
    const eng::Vec3 cross(std::abs(_dir.z), 0.0f, std::abs(_dir.x));
    const float span = std::abs(_dir.x) > 0.5f ? 7.5f : 12.0f;
    emitter.set_position(-_dir * 13.5f + eng::Vec3(0.0f, h, 0.0f));
    eng::EmitterParams p = emitter.params();
    p.box_extents = cross * span + eng::Vec3(0.0f, 0.8f, 0.0f) +
                    eng::Vec3(std::abs(_dir.x), 0.0f, std::abs(_dir.z)) * 0.5f;
    p.direction = _dir;
    // Carries the current on/off state into the new parameters, so aiming an emitter does not
    // switch it.
    p.emitting = emitter.emitting();
    emitter.set_params(p);
}

float WindGusts::car_force() const {
    double m = 1.0;
    // Without a game the factor stays 1 and the push is 13; a "wind_mult" of 1.5 would give 19.5.
    if (Game* g = game()) m = g->challenge_mod("wind_mult", eng::Variant(1.0)).as_real();
    return float(GUST_FORCE * m);
}

void WindGusts::_hazard_tick(double dt) {
    _timer -= dt;
    switch (_state) {
        case CALM:
            if (_timer <= 0.0) {
                // Both x directions are listed twice, so each comes up with chance 1/3 and each z
                // direction with 1/6.
                static constexpr std::array<eng::Vec3, 6> DIRS = {eng::Vec3(1, 0, 0),  eng::Vec3(-1, 0, 0),
                                                                  eng::Vec3(1, 0, 0),  eng::Vec3(-1, 0, 0),
                                                                  eng::Vec3(0, 0, -1), eng::Vec3(0, 0, 1)};
                _state = WARNING;
                _timer = WARN_TIME;
                _dir = DIRS[rng().below(uint32_t(DIRS.size()))];
                aim(*leaves_, 0.6f);
                aim(*streaks_, 0.9f);
                leaves_->set_emitting(true);
                send("wind", eng::Vec3(0.0f), 0.6);
            }
            break;
        case WARNING:
            if (_timer <= 0.0) {
                _state = GUST;
                _timer = GUST_TIME;
                streaks_->set_emitting(true);
                send("wind", eng::Vec3(0.0f), 1.0);
            }
            break;
        case GUST: {
            const float on_cars = car_force();
            for (const HazardCarRef& c : alive_cars()) push_acceleration(*c.body, _dir * on_cars);
            // Loose bodies get 13 * 0.6 = 7.8 whatever the challenge says; group members that are
            // not rigid bodies, or are about to be deleted, are skipped.
            for (eng::Node* n : tree()->group("hazard_body")) {
                auto* body = dynamic_cast<eng::RigidBody3D*>(n);
                if (body && !body->is_queued_for_deletion())
                    push_acceleration(*body, _dir * GUST_FORCE * LOOSE_SHARE);
            }
            // Tested after the pushes, so the step on which the timer runs out still pushes, while
            // the step that entered the gust did not.
            if (_timer <= 0.0) {
                _state = CALM;
                _timer = rng().randf_range(9.0, 14.0);
                leaves_->set_emitting(false);
                streaks_->set_emitting(false);
            }
            break;
        }
    }
}

}  // namespace pf
