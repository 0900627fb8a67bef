// The firetruck's water cannon shows its spray while it fires.
#include <gtest/gtest.h>

#include "engine/particles/particle_emitter_3d.h"
#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/match/car.h"
#include "game/match/car_specials.h"

using pf::Car;

TEST(WaterCannon, SpraysForwardWhileTheTruckBoostsAndStopsAfter) {
    eng::HeadlessRunner run;
    auto* top = run.tree.root()->add<eng::StaticBody3D>("Table");
    top->add_shape(eng::Shape::box({40, 1, 30}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
    auto c = std::make_unique<Car>();
    c->setup("firetruck", false, 2);
    c->set_position({0, 0.2f, 0});
    Car* truck = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
    truck->controls_enabled = true;
    run.step_seconds(0.5);
    EXPECT_EQ(truck->find_child(pf::CarSpecials::CANNON_FX, false), nullptr) << "made when it first fires";
    truck->boost_input = true;
    run.step_seconds(0.3);
    auto* spray = dynamic_cast<eng::ParticleEmitter3D*>(truck->find_child(pf::CarSpecials::CANNON_FX, false));
    ASSERT_NE(spray, nullptr);
    EXPECT_TRUE(spray->emitting());
    // The drops leave the nozzle at the front and fly ahead (the truck's forward is its -z).
    EXPECT_LT(spray->position().z, -1.0f);
    EXPECT_LT(spray->params().direction.z, -0.9f);
    EXPECT_GE(spray->params().amount, 18);
    truck->boost_input = false;
    run.step_seconds(0.1);
    EXPECT_FALSE(spray->emitting());
}
