// The car on a real physics table: driving limits, ramming with closing speeds from before the solver,
// shields, self-righting and elimination.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/match/car.h"

using pf::Car;

namespace {

// Drives cars through stepped physics on a flat slab and checks speeds, hits, shields,
// self-righting, elimination and boost against each car's own figures. SetUp puts the slab into a
// fresh runner's tree, car() adds cars to that tree, and a test then writes the public input
// fields, steps time and reads the body back. Inputs must be set before stepping, since a result
// shows only after the simulation has run. Many tests first let the cars settle for up to half a
// second so that landing does not disturb the measurement.
struct Table : ::testing::Test {
    eng::HeadlessRunner run;
    void SetUp() override {
        auto* top = run.tree.root()->add<eng::StaticBody3D>("Table");
        top->add_shape(eng::Shape::box({22, 1, 13}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
        // The box is 1 high and sits half of that down, so its top is y = 0 and its long edges end
        // at x = -11 and 11.
        top->set_friction(0.8f);
    }
    // A computer car facing along `facing` (horizontal), its controls on.
    Car* car(const std::string& id, const eng::Vec3& pos, const eng::Vec3& facing = {0, 0, -1}) {
        // The tree takes ownership in add_child, so the returned raw pointer is good only while
        // the node stays in the tree.
        auto c = std::make_unique<Car>();
        c->setup(id, false, 2);
        // The nose is minus the third basis column, so z points backwards. Facing (1, 0, 0) gives
        // z = (-1, 0, 0) and a side axis of up x z = (0, 0, 1). The facing must be horizontal and
        // not zero, or the columns are no longer unit vectors.
        eng::Vec3 z = -glm::normalize(facing);
        c->set_transform(
            eng::Transform{eng::Mat3(glm::cross(eng::Vec3(0, 1, 0), z), eng::Vec3(0, 1, 0), z), pos});
        Car* raw = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
        raw->controls_enabled = true;
        return raw;
    }
    void seconds(double s) { run.step_seconds(s); }
    // Signed speed along the nose: negative in reverse, and sideways sliding adds nothing.
    static double forward_speed(Car* c) {
        return glm::dot(c->linear_velocity(), -c->global_transform().basis[2]);
    }
};

}  // namespace

TEST_F(Table, FullThrottleLevelsOffAtTopSpeed) {
    Car* c = car("rally", {-10, 0.2f, 0}, {1, 0, 0});
    seconds(0.5);
    c->throttle_input = 1.0;
    seconds(1.6);
    // The window is two-sided, so overshooting the limit fails just as being too slow does.
    EXPECT_NEAR(forward_speed(c), c->figures.top_speed, 0.6);
    EXPECT_TRUE(c->grounded());
}

TEST_F(Table, BrakingThenReversingStopsAtSixtyPercentOfTopSpeed) {
    Car* c = car("pickup", {-8, 0.2f, 0}, {1, 0, 0});
    seconds(0.5);
    c->throttle_input = 1.0;
    seconds(1.0);
    // Without real forward speed first, the test would only cover reversing from rest.
    ASSERT_GT(forward_speed(c), 5.0);
    c->throttle_input = -1.0;
    seconds(1.8);
    ASSERT_TRUE(c->grounded());
    // For a top speed of 10 the two bounds accept speeds between -6.5 and -5.
    EXPECT_LT(forward_speed(c), -0.5 * c->figures.top_speed);
    EXPECT_GT(forward_speed(c), -0.6 * c->figures.top_speed - 0.5);
}

TEST_F(Table, SteeringAtStandstillNeedsThrottle) {
    struct Case {
        double throttle;
        bool turns;
    };
    for (Case k : {Case{0.0, false}, Case{1.0, true}}) {
        Car* c = car("rally", {0, 0.2f, 0});
        seconds(0.5);
        c->steer_input = 1.0;
        c->throttle_input = k.throttle;
        // Short enough that the car is still close to standstill when its yaw rate is read.
        seconds(0.1);
        EXPECT_EQ(std::fabs(c->angular_velocity().y) > 0.5f, k.turns) << k.throttle;
        c->queue_free();
        // Lets the queued removal happen before the next case puts a car on the same spot.
        run.step(1);
    }
}

TEST_F(Table, ARamUsesTheClosingSpeedFromBeforeTheContact) {
    Car* a = car("pickup", {-3, 0.2f, 0}, {1, 0, 0});
    Car* b = car("buggy", {3, 0.2f, 0}, {-1, 0, 0});
    // The target stays passive, so the closing speed is the attacker's speed alone.
    b->controls_enabled = false;
    seconds(0.5);
    std::vector<double> strengths;
    std::vector<Car*> attackers;
    // Both cars report into the same lists, so one ram signalled by each of them would give two
    // entries and fail the size check.
    a->hit.connect([&](Car* by, Car*, double s) { strengths.push_back(s), attackers.push_back(by); });
    b->hit.connect([&](Car* by, Car*, double s) { strengths.push_back(s), attackers.push_back(by); });
    a->throttle_input = 1.0;
    double before = 0;
    // Keeps the speed from the start of each step, so that after the loop it is the speed just
    // before the contact. At most 180 steps, 3 s, are allowed for the cars to meet.
    for (int i = 0; i < 180 && strengths.empty(); ++i) {
        before = forward_speed(a);
        run.step(1);
    }
    ASSERT_EQ(strengths.size(), 1u);
    EXPECT_EQ(attackers[0], a);
    // Measured after the solver the two would already be parting; the rule sees the approach.
    EXPECT_NEAR(strengths[0], before * 1.7, 0.25 * before * 1.7);
    EXPECT_EQ(b->last_hit_by(), a);
    EXPECT_GT(b->linear_velocity().x, 2.0f);
}

TEST_F(Table, AShieldBlocksTheHitAndBouncesTheAttacker) {
    Car* a = car("rally", {0, 0.2f, 0});
    Car* b = car("van", {2, 0.2f, 0});
    seconds(0.3);
    b->shield_time = 8.0;
    bool signalled = false;
    a->hit.connect([&](Car*, Car*, double) { signalled = true; });
    // A blocked hit returns false, uses up the whole shield however long it had left, and gives
    // the attacker no credit or signal.
    EXPECT_FALSE(b->receive_hit(eng::Vec3(10, 2.5f, 0), a));
    EXPECT_EQ(b->shield_time, 0.0);
    EXPECT_EQ(b->last_hit_by(), nullptr);
    EXPECT_FALSE(signalled);
    // The attacker is thrown back at 3 against the hit's direction. (10, 2.5, 0) has length
    // sqrt(106.25), about 10.31, so the x part is about -2.91.
    EXPECT_NEAR(a->linear_velocity().x, -3.0f * 10 / std::sqrt(106.25f), 0.4f);
    EXPECT_TRUE(b->receive_hit(eng::Vec3(1, 0, 0), a));
    EXPECT_EQ(b->last_hit_by(), a);
}

TEST_F(Table, ATractorTakesFiftyFivePercentOfAHit) {
    Car* t = car("tractor", {0, 0.2f, 0});
    Car* r = car("rally", {5, 0.2f, 0});
    seconds(0.5);
    t->controls_enabled = r->controls_enabled = false;
    t->receive_hit(eng::Vec3(10, 0, 0), nullptr);
    r->receive_hit(eng::Vec3(10, 0, 0), nullptr);
    run.step(1);
    // Speed times base mass turns both results into momentum, so cars of different weight compare
    // directly: 10 for the rally car means about 5.5 for the tractor.
    double tv = t->linear_velocity().x * t->figures.base_mass,
           rv = r->linear_velocity().x * r->figures.base_mass;
    EXPECT_NEAR(tv / rv, 0.55, 0.06);
}

TEST_F(Table, OnItsBackForOneAndAHalfSecondsItRightsItself) {
    Car* c = car("rally", {0, 1.0f, 0});
    eng::Transform flipped = c->global_transform();
    // Half a turn about x: two axes are negated, which keeps the basis a proper rotation.
    flipped.basis = eng::Mat3(eng::Vec3(1, 0, 0), eng::Vec3(0, -1, 0), eng::Vec3(0, 0, -1));
    c->teleport(flipped);
    c->controls_enabled = false;
    seconds(1.4);
    // The y part of the car's up axis is negative while it lies on its back; above 0.9 means
    // within about 26 degrees of upright.
    EXPECT_LT(c->global_transform().basis[1].y, 0.0f);
    seconds(0.6);
    EXPECT_GT(c->global_transform().basis[1].y, 0.9f);
}

TEST_F(Table, DrivingOffTheEdgeEliminatesOnceAndParksBelowTwelve) {
    Car* c = car("buggy", {9, 0.2f, 0}, {1, 0, 0});
    int out = 0;
    c->eliminated.connect([&](Car*) { ++out; });
    c->throttle_input = 1.0;
    seconds(2.0);
    EXPECT_EQ(out, 1);
    // The count is read again after three more seconds of falling, so a repeated signal would
    // show.
    EXPECT_FALSE(c->alive);
    seconds(3.0);
    EXPECT_EQ(out, 1);
    EXPECT_FALSE(c->visible);
    // The hidden car must have been stopped on its way down, not left to fall on.
    EXPECT_GT(c->global_position().y, -13.0f);
    c->respawn(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.5f, 0)});
    EXPECT_TRUE(c->alive);
    EXPECT_DOUBLE_EQ(c->shield_time, 2.0);
    EXPECT_GE(c->boost, 0.5);
    EXPECT_NE(c->_shield_mesh, nullptr);
}

TEST_F(Table, DamageBendsTheDetailsWithinLimitsAndStopsAtOne) {
    Car* c = car("rally", {0, 0.2f, 0});
    auto* details = dynamic_cast<eng::Node3D*>(c->model->find_child("Details"));
    ASSERT_NE(details, nullptr);
    // Ten times 0.3 would add up to 3.0, so the cap at 1.0 is reached well before the last call.
    for (int i = 0; i < 10; ++i) c->add_damage(0.3);
    EXPECT_DOUBLE_EQ(c->damage, 1.0);
    eng::Vec3 r = details->rotation() * (180.0f / 3.14159265f);
    EXPECT_LE(std::fabs(r.x), 7.01f);
    EXPECT_LE(std::fabs(r.y), 9.01f);
    EXPECT_LE(std::fabs(r.z), 7.01f);
    // At full damage a further hit must not touch the details, hence the exact comparison.
    eng::Transform bent = details->transform();
    c->add_damage(0.5);
    EXPECT_EQ(details->transform(), bent);
}

TEST_F(Table, ChangingTeamReplacesTheRing) {
    Car* c = car("rally", {0, 0.2f, 0});
    EXPECT_EQ(c->find_child("TeamRing", false), nullptr);
    c->set_team(1);
    EXPECT_NE(c->find_child("TeamRing", false), nullptr);
    c->set_team(0);
    // The replaced ring may stay among the children until a step has run.
    run.step(1);
    int rings = 0;
    // Matches by prefix, so a second ring counts even if its name carries a suffix.
    for (const auto& ch : c->children()) rings += ch->name().rfind("TeamRing", 0) == 0;
    EXPECT_EQ(rings, 1);
    c->set_team(-1);
    run.step(1);
    EXPECT_EQ(c->find_child("TeamRing", false), nullptr);
}

TEST_F(Table, BoostSpecialsOfTheVanAndTheBuggy) {
    Car* van = car("van", {-5, 0.2f, 0}, {1, 0, 0});
    Car* buggy = car("buggy", {5, 0.2f, 3}, {-1, 0, 0});
    seconds(0.5);
    van->boost_input = buggy->boost_input = true;
    run.step(2);
    EXPECT_TRUE(van->boosting);
    // Two steps of 1/60 s at 0.55 per second leave about 0.9817 of a full meter.
    EXPECT_NEAR(van->boost, 1.0 - 2 * 0.55 / 60, 1e-9);  // the meter drains as for every car
    EXPECT_NEAR(van->mass(), 3.0 * van->figures.base_mass, 1e-4);
    EXPECT_GT(buggy->linear_velocity().y, 2.0f);  // the hop
    EXPECT_GT(buggy->hop_cooldown, 1.0);
    van->boost_input = false;
    seconds(0.3);
    EXPECT_NEAR(van->mass(), van->figures.base_mass, 1e-4);  // heavy for 0.25 s after
}

TEST_F(Table, BoostHeldOnAnEmptyMeterStartsAboutOnceASecondNotEveryFewSteps) {
    Car* c = car("rally", {0, 0.2f, 0});
    seconds(0.5);
    c->boost = 0.0;
    c->boost_input = true;
    int starts = 0;
    bool was = false;
    for (int i = 0; i < 180; ++i) {
        run.step(1);
        // Counts only the change from not boosting to boosting, not every boosting step.
        starts += c->boosting && !was;
        was = c->boosting;
    }
    EXPECT_GE(starts, 1);
    EXPECT_LE(starts, 3) << "in 3 s";
}

// Wheels roll without slipping: the tractor's big rear wheels turn slower than its small front ones, each
// by the distance over its own radius.
TEST_F(Table, EachWheelTurnsByItsOwnRadius) {
    Car* c = car("tractor", {-8, 0.2f, 0}, {1, 0, 0});
    seconds(0.5);
    auto* front = dynamic_cast<eng::Node3D*>(c->model->find_child("WheelFR"));
    auto* rear = dynamic_cast<eng::Node3D*>(c->model->find_child("WheelRR"));
    ASSERT_TRUE(front && rear);
    c->throttle_input = 0.4;
    // Summed small steps of each wheel's angle (its axle is x), so wrapping does not matter.
    double front_turn = 0, rear_turn = 0;
    auto angle = [](eng::Node3D* w) {
        eng::Vec3 up = glm::normalize(w->basis()[1]);
        return std::atan2(up.z, up.y);
    };
    for (int i = 0; i < 60; ++i) {
        double f0 = angle(front), r0 = angle(rear);
        run.step(1);
        // Brings a difference into -pi to pi: going from 3.1 to -3.1 is -6.2, which becomes about
        // 0.083. This holds while a wheel turns less than half a turn per step.
        auto wrap = [](double d) { return std::remainder(d, 6.283185307179586); };
        front_turn += std::abs(wrap(angle(front) - f0));
        rear_turn += std::abs(wrap(angle(rear) - r0));
    }
    // Guards the division below against a car that hardly moved.
    ASSERT_GT(front_turn, 1.0);
    // The turn ratio is the inverse of the radius ratio: 0.22 in front over 0.42 behind, about
    // 0.52.
    EXPECT_NEAR(rear_turn / front_turn, 0.22 / 0.42, 0.03);
}
