// The computer driver's play for king of the table's circle, and its direction sums with vectors of no
// length (a goal right under the car, a car on the table's centre, a car standing on its nose).
#include "game/match/ai_king.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/match/ai_driver.h"
#include "game/match/ai_rules.h"
#include "game/match/car.h"

using namespace pf;

namespace {
// One NaN or infinity in any component is enough to fail, so a single check covers the whole
// blended direction.
bool finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

TEST(AiKing, DriveToTheCircleCircleInsideRamARivalOut) {
    const eng::Vec3 hill(5, 0, -2.6f);
    const double r = 2.3;
    struct Case {
        const char* name;
        eng::Vec3 pos;
        std::optional<eng::Vec3> rival;
        double clock_ms;
        eng::Vec3 goal;
    };
    // 0.35 x 2.3 = 0.805, the distance from the centre at which a car already inside is expected
    // to circle.
    const float in = float(0.35 * r);
    // 0.8 r is 1.84, so an offset of 1.9 still counts as outside and 0.5 as inside. The circling
    // point turns 0.002 radians per millisecond, starting at +z, so an eighth of a turn takes
    // about 393 ms. For a rival the goal lies 0.8 past it on the line from the centre: a rival at
    // z + 1 gives z + 1.8, at the rival's own height.
    const Case cases[] = {
        {"empty circle, far away: its centre", {-6, 0.3f, 3}, std::nullopt, 0, hill},
        {"just outside 0.8 r: still its centre", hill + eng::Vec3(1.9f, 0.3f, 0), std::nullopt, 0, hill},
        {"inside: the circling point at t = 0", hill + eng::Vec3(0.5f, 0.3f, 0), std::nullopt, 0,
         hill + eng::Vec3(0, 0, in)},
        {"inside: an eighth of a turn later", hill + eng::Vec3(0.5f, 0.3f, 0), std::nullopt,
         (M_PI / 4) / 0.002, hill + eng::Vec3(std::sin(M_PI / 4), 0, std::cos(M_PI / 4)) * in},
        {"a rival inside: just beyond it, outward",
         {-6, 0.3f, 3},
         hill + eng::Vec3(0, 0.3f, 1),
         0,
         hill + eng::Vec3(0, 0.3f, 1.8f)},
        {"a rival on the very centre: pushed along +x", hill + eng::Vec3(0.2f, 0.3f, 0.1f), hill, 0,
         hill + eng::Vec3(0.8f, 0, 0)},
    };
    for (const Case& c : cases) {
        eng::Vec3 goal = ai_king_goal(c.pos, hill, r, c.rival, c.clock_ms);
        EXPECT_NEAR(glm::length(goal - c.goal), 0.0f, 1e-4f) << c.name;
    }
}

// Normalising a vector of no length divides by zero, and the NaN would spread into the car's
// inputs.
TEST(AiKing, DirectionsOfNoLengthBecomeZeroNeverNaN) {
    const eng::Vec3 zero(0.0f);
    struct Case {
        const char* name;
        eng::Vec3 fwd, desired, pos;
        double danger;
    };
    // The vanishing goal has components that are not zero, but their squares (1e-60) underflow a
    // float, so its computed length is 0 all the same. A danger of 3.5 is in range, as edge danger
    // is not capped at 1.
    const Case cases[] = {
        {"goal right under the car", {0, 0, -1}, zero, {3, 0.3f, 1}, 0.0},
        {"on the centre, in danger", {0, 0, -1}, zero, zero, 1.0},
        {"standing on its nose: no forward", zero, {1, 0, 0}, {2, 0, 0}, 0.5},
        {"nothing at all", zero, zero, zero, 3.5},
        {"a vanishing goal", {1, 0, 0}, {1e-30f, 0, -1e-30f}, zero, 0.2},
    };
    for (const Case& c : cases) {
        // The blend feeds the steering, so both are checked on the same values.
        eng::Vec3 blended = ai_blend_to_centre(c.desired, c.pos, c.danger);
        EXPECT_TRUE(finite(blended)) << c.name;
        AiSteer s = ai_steer_towards(c.fwd, blended);
        EXPECT_TRUE(std::isfinite(s.steer) && std::isfinite(s.dot)) << c.name;
        EXPECT_TRUE(std::isfinite(ai_edge_danger(c.pos, c.fwd, AI_EDGE_X, AI_EDGE_Z))) << c.name;
        EXPECT_FALSE(ai_edge_brake(c.pos, zero, AI_EDGE_X, AI_EDGE_Z)) << c.name << ": standing still";
    }
    // Finite is not enough here: with nothing wanted the results must be exactly zero.
    EXPECT_EQ(ai_blend_to_centre(zero, zero, 1.0), zero);
    AiSteer none = ai_steer_towards({0, 0, -1}, zero);
    EXPECT_EQ(none.steer, 0.0);
    EXPECT_EQ(none.dot, 0.0);
}

TEST(AiKing, ADriverWhoseGoalIsWhereItStandsWritesNumbers) {
    eng::HeadlessRunner run;
    auto* top = run.tree.root()->add<eng::StaticBody3D>("Table");
    top->add_shape(eng::Shape::box({22, 1, 13}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
    auto made = std::make_unique<Car>();
    made->setup("van", false, 1);
    Car* car = static_cast<Car*>(run.tree.root()->add_child(std::move(made)));
    car->controls_enabled = true;
    auto* ai = car->add<AiDriver>(car, 1, 1.0, 5);
    run.step(1);
    for (int i = 0; i < 30; ++i) {
        // Set anew on each pass, because the step below may move the car off the previous goal.
        car->set_meta("mode_goal", car->global_position());  // the goal exactly under the car
        // Called directly, so the driver decides while the goal is still exactly under the car.
        ai->think(1.0 / 60);
        ASSERT_TRUE(std::isfinite(car->steer_input)) << i;
        ASSERT_TRUE(std::isfinite(car->throttle_input)) << i;
        run.step(1);
    }
}
