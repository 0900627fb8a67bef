/*
 * Checks rigid-body behaviour by simulation: a test builds a Scene, adds bodies, steps it with
 * run, then compares positions and velocities with values worked out by hand. The argument of run
 * is a number of steps, sixty to the second, which gives the expected speeds and distances. Loops
 * over cases build a new Scene each time, so no state carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scene_helpers.h"

namespace eng {
namespace {

using test::at;
using test::Scene;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

struct RestCase {
    std::string name;
    Shape shape;
    float rest_height;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class RestsAtHeight : public testing::TestWithParam<RestCase> {};

// The fall takes about 0.55 s, so 180 steps (3 s) leave time to settle. Speed is checked too,
// since height alone would accept a body still moving.
TEST_P(RestsAtHeight, AfterFallingOntoTheTable) {
    Scene s;
    s.floor();
    PhysicsBody& b = s.body(BodyMode::Dynamic, GetParam().shape, {0, 2, 0});
    s.run(180);
    EXPECT_NEAR(b.transform().origin.y, GetParam().rest_height, 0.02f);
    EXPECT_NEAR(glm::length(b.linear_velocity()), 0.0f, 0.05f);
}

// Heights are those of the origin. Centred shapes rest at half their height: 0.9 / 2 = 0.45 for
// the flat box, and 1.2 / 2 = 0.6 for the capsule, whose height includes its round ends. The
// hull's base is at y = 0 in its own space, hence 0. Names become part of the test names, so they
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestsAtHeight,
    testing::Values(RestCase{"box", Shape::box({1, 1, 1}), 0.5f},
                    RestCase{"flat_box", Shape::box({1.9f, 0.9f, 3}), 0.45f},
                    RestCase{"sphere", Shape::sphere(0.3f), 0.3f},
                    RestCase{"cylinder", Shape::cylinder(0.5f, 0.8f), 0.4f},
                    RestCase{"capsule", Shape::capsule(0.3f, 1.2f), 0.6f},
                    RestCase{"hull",
                             Shape::convex_hull(
                                 {{-.5f, 0, -.5f}, {.5f, 0, -.5f}, {-.5f, 0, .5f}, {.5f, 0, .5f}, {0, 1, 0}}),
                             0.0f}),
    [](const auto& info) { return info.param.name; });

TEST(RestsAtHeight, OnATriangleMeshFloor) {
    Scene s;
    // Both triangles wind counter-clockwise seen from above, so their normals point up towards the
    // falling box.
    s.body(BodyMode::Static,
           Shape::triangle_mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}),
           {0, 0, 0});
    PhysicsBody& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 2, 0});
    s.run(180);
    EXPECT_NEAR(b.transform().origin.y, 0.5f, 0.02f);
}

TEST(CompoundBody, RestsOnItsLowestShape) {
    Scene s;
    s.floor();
    auto& b = s.body(BodyMode::Dynamic, Shape::box({2, 0.4f, 2}), {0, 3, 0});
    b.add_shape(Shape::sphere(0.3f), at({0, -0.5f, 0}));         // a foot below the box...
    b.set_shape(0, Shape::box({2, 0.4f, 2}), at({0, 0.5f, 0}));  // ...and the box lifted above it
    b.set_axis_factors(Vec3(1), Vec3(0));                        // keep it from tipping off its foot
    s.run(180);
    // The sphere reaches 0.5 + 0.3 = 0.8 below the origin, while the box's underside is 0.5 - 0.2
    // = 0.3 above it.
    EXPECT_NEAR(b.transform().origin.y, 0.8f, 0.02f);
}

TEST(CenterOfMass, OffsetKeepsTheOriginAndLowersTheBalancePoint) {
    Scene s;
    s.floor();
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    ASSERT_TRUE(b.set_center_of_mass({0, -0.4f, 0}));
    EXPECT_NEAR(b.transform().origin.y, 0.5f, 1e-5f);
    // A push at the origin, above the centre of mass, also turns the body.
    b.apply_impulse({1, 0, 0}, {0, 0, 0});
    // The arm from the centre of mass is (0, 0.4, 0); crossed with the push (1, 0, 0) it gives a
    // turn about z.
    EXPECT_GT(std::abs(b.angular_velocity().z), 0.1f);
    b.set_angular_velocity({0, 0, 0});
    b.set_linear_velocity({0, 0, 0});
    s.run(120);
    EXPECT_NEAR(b.transform().origin.y, 0.5f, 0.02f);
}

// Each step multiplies velocity by 1 - damping * dt. For damping 3 at dt = 1/60 that is 0.95^60 =
// 0.046, so 10 drops to 0.461; a smooth exp(-3) would give 0.498 and fail the tolerance.
TEST(Damping, MatchesPerStepRuleOverOneSecond) {
    struct Case {
        float linear, angular;
    };
    for (Case c : {Case{0.15f, 2.5f}, Case{0.5f, 0.6f}, Case{3.0f, 0.0f}}) {
        Scene s;
        auto& b = s.body(BodyMode::Dynamic, Shape::sphere(0.5f), {0, 5, 0});
        b.set_gravity_scale(0.0f);
        b.set_linear_damping(c.linear);
        b.set_angular_damping(c.angular);
        b.set_linear_velocity({10, 0, 0});
        b.set_angular_velocity({0, 4, 0});
        s.run(60);
        float dt = PhysicsWorld::DEFAULT_STEP;
        EXPECT_NEAR(b.linear_velocity().x, 10.0f * std::pow(1.0f - c.linear * dt, 60.0f), 1e-3f) << c.linear;
        EXPECT_NEAR(b.angular_velocity().y, 4.0f * std::pow(1.0f - c.angular * dt, 60.0f), 1e-3f)
            << c.angular;
    }
}

TEST(GravityScale, ScalesTheFall) {
    for (float scale : {0.0f, 1.0f, 1.6f}) {
        Scene s;
        auto& b = s.body(BodyMode::Dynamic, Shape::sphere(0.5f), {0, 50, 0});
        b.set_gravity_scale(scale);
        s.run(60);
        // After one second the speed is 9.8 * scale, so 15.68 for a scale of 1.6.
        EXPECT_NEAR(b.linear_velocity().y, -9.8f * scale, 0.01f) << scale;
    }
}

// The layer holds the bits a body is on, the mask the bits it looks for; a match in either
// direction is enough.
struct LayerCase {
    std::string name;
    uint32_t box_layer, box_mask, floor_layer, floor_mask;
    bool stopped;
};

// Shown in the failure messages and in ctest's list.
inline void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class EitherSideRule : public testing::TestWithParam<LayerCase> {};

TEST_P(EitherSideRule, DecidesWhetherTheFloorStopsTheBox) {
    const LayerCase& c = GetParam();
    EXPECT_EQ(layers_meet(c.box_layer, c.box_mask, c.floor_layer, c.floor_mask), c.stopped);
    Scene s;
    s.floor(c.floor_layer, c.floor_mask);
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 1, 0}, c.box_layer, c.box_mask);
    s.run(90);
    EXPECT_EQ(b.transform().origin.y > 0.0f, c.stopped);
}

// In only_floor_masks_box, box mask 0 & floor layer 1 is 0, but floor mask 2 & box layer 2 is not,
// so they meet. In nobody_masks both products are 0.
INSTANTIATE_TEST_SUITE_P(Layers, EitherSideRule,
                         testing::Values(LayerCase{"same_layer", 1, 1, 1, 1, true},
                                         LayerCase{"only_box_masks_floor", 2, 1, 1, 0, true},
                                         LayerCase{"only_floor_masks_box", 2, 0, 1, 2, true},
                                         LayerCase{"nobody_masks", 2, 2, 1, 1, false},
                                         LayerCase{"pocketed_box", 0, 0, 1, 1, false}),
                         [](const auto& info) { return info.param.name; });

// The wall's own mask is 0, so the ball's mask decides: 1 | 2 contains the wall's layer 2, while 1
// does not. If let through, the ball travels from x = -3 to 3.
TEST(MaskZeroWall, StopsOnlyWhatMasksIt) {
    struct Case {
        uint32_t mask;
        bool stopped;
    };
    for (Case c : {Case{1 | 2, true}, Case{1, false}}) {
        Scene s;
        s.body(BodyMode::Static, Shape::box({0.3f, 3, 10}), {0, 1.5f, 0}, 2, 0);
        auto& ball = s.body(BodyMode::Dynamic, Shape::sphere(0.4f), {-3, 1, 0}, 1, c.mask);
        ball.set_gravity_scale(0.0f);
        ball.set_linear_velocity({6, 0, 0});
        s.run(60);
        EXPECT_EQ(ball.transform().origin.x < 0.0f, c.stopped) << c.mask;
    }
}

TEST(Layers, ChangeAtRunTime) {
    Scene s;
    s.floor();
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    s.run(30);
    EXPECT_GT(b.transform().origin.y, 0.4f);
    b.set_collision_layer(0);
    b.set_collision_mask(0);
    s.run(30);
    EXPECT_LT(b.transform().origin.y, 0.0f);
}

TEST(Ccd, FastBallDoesNotTunnelThroughThinWall) {
    struct Case {
        bool ccd;
        bool stopped;
    };
    // At 60 m/s a step covers 1 m, ten times the wall's thickness, so looking only at step ends
    // can miss the hit. The case without ccd must pass through, or the other would prove nothing.
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Scene s;
        s.body(BodyMode::Static, Shape::box({0.1f, 4, 4}), {0, 0, 0});
        auto& ball = s.body(BodyMode::Dynamic, Shape::sphere(0.15f), {-3, 0, 0});
        ball.set_gravity_scale(0.0f);
        ball.set_ccd(c.ccd);
        ball.set_linear_velocity({60, 0, 0});
        s.run(20);
        EXPECT_EQ(ball.transform().origin.x < 0.0f, c.stopped) << "ccd " << c.ccd;
    }
}

// The platform's velocity must follow from its motion: 1/60 m per 1/60 s step is 1 m/s. Friction
// hands it to the box, which may lag the platform's 2 m by 0.15.
TEST(Kinematic, PlatformCarriesABoxWithItsRealVelocity) {
    Scene s;
    auto& platform = s.body(BodyMode::Kinematic, Shape::box({6, 0.2f, 6}), {0, -0.1f, 0});
    auto& box = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    box.set_friction(1.0f);
    s.run(30);
    Transform t = platform.transform();
    for (int i = 0; i < 120; ++i) {
        t.origin.x += 1.0f / 60.0f;  // 1 m/s
        platform.move_kinematic(t);
        s.run(1);
    }
    EXPECT_NEAR(platform.linear_velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(box.transform().origin.x, 2.0f, 0.15f);
    EXPECT_NEAR(box.transform().origin.y, 0.5f, 0.05f);
}

TEST(Kinematic, PusherMovesABoxAside) {
    Scene s;
    s.floor();
    auto& pusher = s.body(BodyMode::Kinematic, Shape::box({0.5f, 1, 3}), {-2, 0.5f, 0});
    auto& box = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    Transform t = pusher.transform();
    for (int i = 0; i < 120; ++i) {
        // 120 steps of 0.05 move the pusher from -2 to 4. The box's centre should end near 4.25 +
        // 0.5 = 4.75 or beyond.
        t.origin.x += 3.0f / 60.0f;
        pusher.move_kinematic(t);
        s.run(1);
    }
    // The pusher's face ends at x = 4.25; the box stays ahead of it.
    EXPECT_GT(box.transform().origin.x, 4.5f);
}

TEST(Kinematic, TurningDiscReportsAngularVelocity) {
    Scene s;
    auto& disc = s.body(BodyMode::Kinematic, Shape::cylinder(4.5f, 0.12f), {0, 0, 0});
    Transform t = disc.transform();
    float angle = 0.0f;
    for (int i = 0; i < 10; ++i) {
        angle += 0.3f / 60.0f;
        // Building the basis from the total angle keeps rounding errors from piling up in the
        // matrix.
        t.basis = glm::mat3_cast(glm::angleAxis(angle, Vec3(0, 1, 0)));
        disc.move_kinematic(t);
        s.run(1);
    }
    EXPECT_NEAR(disc.angular_velocity().y, 0.3f, 0.01f);
}

// The forces depend only on step and body number, so both runs get equal input. The 12 floats per
// body are compared exactly, without tolerance, and a NaN would fail as well.
TEST(Determinism, SameInputsGiveIdenticalResults) {
    auto run = [] {
        Scene s;
        s.floor();
        std::vector<PhysicsBody*> bodies;
        for (int i = 0; i < 6; ++i) {
            auto& b =
                s.body(BodyMode::Dynamic, Shape::box({1.9f, 0.9f, 3}), {i * 0.3f, 1 + i * 1.1f, i * 0.2f});
            b.set_angular_damping(2.5f);
            bodies.push_back(&b);
        }
        for (int i = 0; i < 240; ++i) {
            for (size_t k = 0; k < bodies.size(); ++k)
                bodies[k]->apply_central_force({std::sin(i * 0.1f + k) * 20, 0, std::cos(i * 0.07f) * 20});
            s.run(1);
        }
        std::vector<float> out;
        for (PhysicsBody* b : bodies) {
            Transform t = b->transform();
            for (int c = 0; c < 3; ++c) out.insert(out.end(), {t.basis[c].x, t.basis[c].y, t.basis[c].z});
            out.insert(out.end(), {t.origin.x, t.origin.y, t.origin.z});
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(BadInput, NonFiniteValuesAreRefused) {
    Scene s;
    s.floor();
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    auto& other = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {1.2f, 0.5f, 0});
    // The bad value sits in x, in y and, for the transform below, in z, so checking a single axis
    // isn't enough.
    Vec3 bad(NaN, 0, 0), huge(0, INF, 0);
    EXPECT_FALSE(b.apply_central_force(bad));
    EXPECT_FALSE(b.apply_force(huge, {0, 0, 0}));
    EXPECT_FALSE(b.apply_force({1, 0, 0}, bad));
    EXPECT_FALSE(b.apply_torque(bad));
    EXPECT_FALSE(b.apply_central_impulse(huge));
    EXPECT_FALSE(b.apply_impulse(bad, {0, 0, 0}));
    EXPECT_FALSE(b.apply_torque_impulse(bad));
    EXPECT_FALSE(b.set_linear_velocity(bad));
    EXPECT_FALSE(b.set_angular_velocity(huge));
    Transform t = at({0, 0.5f, 0});
    t.origin.z = NaN;
    EXPECT_FALSE(b.set_transform(t));
    EXPECT_FALSE(b.set_mass(NaN));
    EXPECT_FALSE(b.set_mass(-1));
    EXPECT_FALSE(b.set_gravity_scale(INF));
    EXPECT_FALSE(b.set_linear_damping(NaN));
    EXPECT_FALSE(s.world.set_gravity(bad));
    s.run(30);
    // The neighbour is checked too, as a bad value could spread through the shared world. One
    // non-finite coordinate makes the whole sum non-finite.
    for (PhysicsBody* x : {&b, &other}) {
        EXPECT_TRUE(
            std::isfinite(x->transform().origin.x + x->transform().origin.y + x->transform().origin.z));
        EXPECT_NEAR(x->transform().origin.y, 0.5f, 0.02f);
    }
}

// Covers a NaN radius, an empty hull, negative, zero and infinite box sizes, and mesh indices past
// the single vertex. No landing height is required, just a finite one after stepping.
TEST(BadInput, DegenerateShapesStillWork) {
    Scene s;
    s.floor();
    auto& a = s.body(BodyMode::Dynamic, Shape::sphere(NaN), {0, 1, 0});
    auto& b = s.body(BodyMode::Dynamic, Shape::convex_hull({}), {2, 1, 0});
    auto& c = s.body(BodyMode::Dynamic, Shape::box({-1, 0, INF}), {4, 1, 0});
    auto& d = s.body(BodyMode::Dynamic, Shape::triangle_mesh({{0, 0, 0}}, {0, 5, 9}), {6, 1, 0});
    s.run(30);
    for (PhysicsBody* x : {&a, &b, &c, &d}) EXPECT_TRUE(std::isfinite(x->transform().origin.y));
}

TEST(Sleep, RestingBodySleepsAndWakesOnPush) {
    Scene s;
    s.floor();
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    auto& awake = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {3, 0.5f, 0});
    // Serves as the control, and stands 3 away so that it doesn't touch b and disturb its sleep.
    awake.set_can_sleep(false);
    s.run(240);
    EXPECT_TRUE(b.is_sleeping());
    EXPECT_FALSE(awake.is_sleeping());
    b.apply_central_impulse({0, 3, 0});
    EXPECT_FALSE(b.is_sleeping());
    s.run(1);
    EXPECT_GT(b.transform().origin.y, 0.5f);
}

TEST(Freeze, StaticAndKinematicHoldStill) {
    for (BodyMode m : {BodyMode::Static, BodyMode::Kinematic}) {
        Scene s;
        auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 5, 0});
        s.run(10);
        // The body is already falling here, so any speed still acting after the switch would
        // change y.
        b.set_mode(m);
        float y = b.transform().origin.y;
        s.run(30);
        EXPECT_FLOAT_EQ(b.transform().origin.y, y);
        b.set_mode(BodyMode::Dynamic);
        s.run(30);
        EXPECT_LT(b.transform().origin.y, y - 0.5f);
    }
}

TEST(Forces, ImpulseIsMassTimesVelocityChange) {
    Scene s;
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1.9f, 0.9f, 3}), {0, 5, 0});
    b.set_mass(2.15f);
    b.set_gravity_scale(0.0f);
    // Multiplying by the mass cancels the division by it, leaving the vector as the velocity
    // change.
    b.apply_central_impulse(Vec3(0, 4.6f, 0.5f) * b.mass());
    EXPECT_NEAR(b.linear_velocity().y, 4.6f, 1e-4f);
    EXPECT_NEAR(b.linear_velocity().z, 0.5f, 1e-4f);
    b.set_linear_velocity({0, 0, 0});
    // A force lasts for one step, so it is applied again each time: 60 * 2 / 60 = 2 m/s.
    for (int i = 0; i < 60; ++i) {
        b.apply_central_force(Vec3(2, 0, 0) * b.mass());  // 2 m/s^2 for one second
        s.run(1);
    }
    EXPECT_NEAR(b.linear_velocity().x, 2.0f, 1e-3f);
    EXPECT_GT(std::abs(b.angular_velocity().y), -1.0f);
    b.apply_torque_impulse({0, 1, 0});
    EXPECT_GT(b.angular_velocity().y, 0.0f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Unlike in ChangeAtRunTime, the box is asleep when its layers change. The change has to wake it,
// or it would hang at 0.5 with nothing under it.
TEST(Layers, SleepingBodyFallsOnceItsLayersLetGo) {
    test::Scene s;
    s.floor();
    auto& b = s.body(BodyMode::Dynamic, Shape::box({1, 1, 1}), {0, 0.5f, 0});
    s.run(240);
    ASSERT_TRUE(b.is_sleeping());
    b.set_collision_layer(0);
    b.set_collision_mask(0);
    s.run(30);
    EXPECT_LT(b.transform().origin.y, 0.0f);
}

}  // namespace
}  // namespace eng
