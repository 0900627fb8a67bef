/*
 * Runs the 3D emitter as a node in a headless scene and checks its particles frame by frame. One
 * test follows a one-shot burst from its first births to its finished signal, with the emitter
 * under an offset parent. The other holds a continuous emitter switched off and then turns it on.
 * Time passes only through the runner, so a node's position must be set before the first step for
 * the births to use it.
 */
#include "engine/particles/particle_emitter_3d.h"

#include <gtest/gtest.h>

#include "engine/mesh/primitives.h"
#include "engine/scene/headless_runner.h"

namespace eng {
namespace {

// With 0.95 explosiveness the births fill the first 5% of the one-second life, about 0.00125 s
// apart.
EmitterParams burst_params() {
    EmitterParams p;
    p.amount = 40;
    p.lifetime = 1.0;
    p.one_shot = true;
    p.explosiveness = 0.95f;
    p.spread = 180.0f;
    p.initial_velocity_min = 3.5f;
    p.initial_velocity_max = 7.0f;
    p.gravity = {0, -9, 0};
    return p;
}

TEST(ParticleEmitter3D, BurstsFromItsGlobalPlaceAndReportsFinishedOnce) {
    HeadlessRunner run;
    auto* holder = run.tree.root()->add<Node3D>("Holder");
    holder->set_position({0, 0.8f, 0});
    auto* fx = holder->add<ParticleEmitter3D>("Burst", burst_params());
    fx->set_position({2, 0, 0});
    fx->mesh = std::make_shared<MeshData>(sphere_mesh(0.5f, 6, 3));
    int finished = 0;
    fx->finished.connect(fx, [&] { ++finished; });

    run.step(1);  // 0.95 explosive: the 40 come within the first 0.05 s
    EXPECT_LT(fx->particles().size(), 40u);
    run.step(3);
    ASSERT_EQ(fx->particles().size(), 40u);
    // Holder and emitter offsets add up to (2, 0.8, 0). At most 7 m/s over four frames is about
    // 0.47, plus 0.05 of slack.
    for (const Particle& q : fx->particles())
        EXPECT_LT(glm::distance(q.position, Vec3(2, 0.8f, 0)), 7.0f * 4 / 60 + 0.05f);
    run.step_seconds(2.5);
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fx->emitting());
}

TEST(ParticleEmitter3D, StartsSwitchedOffWhenAsked) {
    HeadlessRunner run;
    EmitterParams p = burst_params();
    p.one_shot = false;
    p.emitting = false;
    auto* fx = run.tree.root()->add<ParticleEmitter3D>("Dust", p);
    // Half a second is long enough for a running emitter to have given birth, so an empty list
    // means the switch was obeyed.
    run.step(30);
    EXPECT_TRUE(fx->particles().empty());
    fx->set_emitting(true);
    run.step(1);
    EXPECT_FALSE(fx->particles().empty());
}

}  // namespace
}  // namespace eng
