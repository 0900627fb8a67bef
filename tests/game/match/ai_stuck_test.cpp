// Computer cars caught where long soaks found them standing still: backed against furnishings at the
// table's edge, driving under a ramp's board, perched on two posts, facing a wall with the goal behind it.
// Each must get free and drive on; and the rules of getting free on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/match/ai_driver.h"
#include "game/match/ai_recovery.h"
#include "game/match/car.h"
#include "game/match/car_support.h"
#include "game/world/props.h"
#include "game/world/props_furnish.h"

using namespace pf;

namespace {

void post(eng::Node& o, const eng::Vec3& at, float r, float h) {
    Props::_static_body(o, "Post", at, eng::Shape::cylinder(r, h), {0, h / 2, 0}, eng::Vec3(0.0f));
}
void block(eng::Node& o, const eng::Vec3& at, const eng::Vec3& size, float turn_deg = 0) {
    Props::_static_body(o, "Block", at, eng::Shape::box(size), {0, size.y / 2, 0}, {0, turn_deg, 0});
}

struct Situation {
    const char* name;
    const char* car;
    eng::Vec3 pos;
    eng::Vec3 facing;
    std::function<void(eng::Node&)> furnish;
    std::optional<eng::Vec3> goal;  // a fixed goal; else the driver wanders
};

const Situation SITUATIONS[] = {
    // Nose over the end of the table, tail against a candle: neither way is open.
    {"TailAgainstACandleAtTheEnd",
     "firetruck",
     {10.67f, 0.0f, 0.1f},
     {1, 0, 0.1f},
     [](eng::Node& o) {
         post(o, {9.2f, 0, 0}, 0.45f, 2.6f);
     },
     std::nullopt},
    // Heading for the gap under the plank's high end, where cars used to jam.
    {"UnderAPlankBesideItsCan",
     "taxi",
     {-3.0f, 0.0f, 1.8f},
     {0, 0, 1},
     [](eng::Node& o) {
         const RampSpec plank{4.8f, 1.22f, 0.16f, 1.7f, -4.4f + 0.45f, 4.8f, 0.02f};
         auto* can = Props::_static_body(o, "PaintCan", {-4.4f, 0, 4.8f}, eng::Shape::cylinder(0.92f, 1.16f),
                                         {0, 0.58f, 0}, eng::Vec3(0.0f));
         add_ramp(o, "PlankRamp", "", plank);
         can->add_shape(ramp_underside(plank, can->position()));
     },
     eng::Vec3(-3.0f, 0, 6.0f)},
    // Across two low posts: the ground ray from the centre finds only the gap.
    {"PerchedOnTwoPosts",
     "buggy",
     {-4.73f, 0.9f, -0.44f},
     {0.15f, 0, 0.99f},
     [](eng::Node& o) {
         post(o, {-4.5f, 0, 0.3f}, 0.5f, 0.9f);
         post(o, {-4.8f, 0, -1.3f}, 0.5f, 0.9f);
     },
     std::nullopt},
    {"WallWithTheGoalBehindIt",
     "van",
     {0, 0.0f, 2.0f},
     {0, 0, -1},
     [](eng::Node& o) {
         block(o, {0, 0, 0}, {4.0f, 1.5f, 0.6f});
     },
     eng::Vec3(0, 0, -3)},
};

void PrintTo(const Situation& s, std::ostream* os) {
    *os << s.name;
}

struct StuckCar : ::testing::TestWithParam<Situation> {
    eng::HeadlessRunner run;
    Car* car = nullptr;
    void SetUp() override {
        const Situation& s = GetParam();
        auto* top = Props::_static_body(*run.tree.root(), "Tabletop", eng::Vec3(0.0f),
                                        eng::Shape::box({22, 0.6f, 13}), {0, -0.3f, 0}, eng::Vec3(0.0f));
        top->set_friction(1.0f);
        s.furnish(*run.tree.root()->add<eng::Node3D>("Obstacles"));
        auto c = std::make_unique<Car>();
        c->setup(s.car, false, 1);
        c->set_position(s.pos);
        c->set_rotation({0, std::atan2(-s.facing.x, -s.facing.z), 0});
        car = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
        car->controls_enabled = true;
        if (s.goal) car->set_meta("mode_goal", *s.goal);
        car->add<AiDriver>(car, 1, 1.0, 42);
    }
};

TEST_P(StuckCar, GetsFreeAndDrivesOn) {
    const Situation& s = GetParam();
    const eng::Vec3 start = car->global_position();
    double still = 0, longest_still = 0, farthest = 0, nearest_goal = 1e9;
    for (int i = 0; i < 60 * 10; ++i) {
        run.step(1);
        const eng::Vec3 p = car->global_position();
        still = glm::length(car->linear_velocity()) < 0.3f ? still + 1.0 / 60 : 0.0;
        longest_still = std::max(longest_still, still);
        farthest = std::max(farthest, double(glm::length(p - start)));
        if (s.goal)
            nearest_goal = std::min(nearest_goal, double(glm::length(eng::Vec3(p.x, 0, p.z) - *s.goal)));
    }
    EXPECT_LT(longest_still, 4.0) << "stood still";
    EXPECT_GT(farthest, 2.5) << "never got away";
    EXPECT_GT(car->global_position().y, -0.5f) << "fell off the table";
    if (s.goal) {
        EXPECT_LT(nearest_goal, 2.0) << "never reached the goal";
    }
}

INSTANTIATE_TEST_SUITE_P(AiStuck, StuckCar, ::testing::ValuesIn(SITUATIONS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AiEdgeBrake, BrakingHardAtTheEdgeStillTurnsTheNoseInward) {
    // Heading out fast near the end of the table, with the centre behind and to the left: the driver
    // brakes and keeps steering left, towards the table. A mirrored steer would swing the nose out over the
    // edge while the car still rolls forwards, and leave it facing out at the edge.
    eng::HeadlessRunner run;
    Props::_static_body(*run.tree.root(), "Tabletop", eng::Vec3(0.0f), eng::Shape::box({22, 0.6f, 13}),
                        {0, -0.3f, 0}, eng::Vec3(0.0f));
    auto c = std::make_unique<Car>();
    c->setup("rally", false, 1);
    c->set_position({8.5f, 0.0f, 1.5f});
    c->set_rotation({0, std::atan2(-1.0f, 0.0f), 0});  // facing +x
    Car* car = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
    car->controls_enabled = true;
    auto* ai = car->add<AiDriver>(car, 1, 1.0, 42);
    run.step(10);
    // Held at that speed for half a second of decisions, so the smoothed steer settles where it aims.
    for (int i = 0; i < 30; ++i) {
        car->set_linear_velocity({6, 0, 0});
        ai->think(1.0 / 60);
    }
    EXPECT_EQ(ai->command().throttle, -1.0);
    EXPECT_LT(ai->command().steer, 0.0) << "steering left, towards the centre";
}

// ---------------------------------------------------------------- the rules of getting free

AiRecoverySense sense_at(const eng::Vec3& pos, const eng::Vec3& fwd, const eng::Vec3& desired) {
    AiRecoverySense s;
    s.pos = pos;
    s.fwd = fwd;
    s.desired = desired;
    return s;
}

// Steps `r` standing still until a manoeuvre starts; returns its first step's inputs.
AiRecoveryDrive stand_until_manoeuvre(AiRecovery& r, const AiRecoverySense& s) {
    AiRecoveryDrive out;
    for (int i = 0; i < 200; ++i)
        if (r.step(s, 1.0 / 60, out)) return out;
    ADD_FAILURE() << "no manoeuvre";
    return out;
}

TEST(AiRecovery, BacksOffUnlessOnlyTheRearIsBlockedOrTheEdgeIsBehind) {
    struct Case {
        const char* what;
        eng::Vec3 pos, fwd;
        bool front, rear;
        AiRecovery::Leg first;
        bool boarded = false;  // a field with boards round it: no edge to fall from
    };
    const eng::Vec3 north(0, 0, -1), east(1, 0, 0);
    const Case cases[] = {
        {"nose against a wall", {0, 0, 0}, north, true, false, AiRecovery::Leg::Back},
        {"tail against a wall", {0, 0, 0}, north, false, true, AiRecovery::Leg::Forward},
        {"boxed in at both ends", {0, 0, 0}, north, true, true, AiRecovery::Leg::Back},
        {"tail over the end of the table",
         {10.95f, 0, 0},
         {-1, 0, 0},
         false,
         false,
         AiRecovery::Leg::Forward},
        {"nose over the end, tail blocked", {10.9f, 0, 0}, east, false, true, AiRecovery::Leg::Back},
        {"boarded field, tail blocked", {10.9f, 0, 0}, east, false, true, AiRecovery::Leg::Forward, true},
        {"nothing touching", {0, 0, 0}, north, false, false, AiRecovery::Leg::Back},
    };
    for (const Case& c : cases) {
        AiRecovery r;
        AiRecoverySense s = sense_at(c.pos, c.fwd, -c.fwd);
        s.front_blocked = c.front;
        s.rear_blocked = c.rear;
        if (c.boarded) s.half_x = s.half_z = std::numeric_limits<double>::infinity();
        AiRecoveryDrive d = stand_until_manoeuvre(r, s);
        EXPECT_EQ(r.leg(), c.first) << c.what;
        EXPECT_EQ(d.throttle < 0, c.first == AiRecovery::Leg::Back) << c.what;
        EXPECT_EQ(std::fabs(d.steer), 1.0) << c.what << ": full lock";
    }
}

TEST(AiRecovery, TheStuckRuleWaitsForSlownessAndBacksOffForItsTime) {
    AiRecovery r;
    AiRecoverySense s = sense_at({0, 0, 0}, {0, 0, -1}, {0, 0, -1});
    AiRecoveryDrive out;
    s.vel = {0, 0, -0.7f};  // rolling: never stuck
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(r.step(s, 1.0 / 60, out));
    s.vel = {0, 0, -0.3f};
    int steps = 0;
    while (!r.step(s, 1.0 / 60, out)) ++steps;
    EXPECT_NEAR(steps / 60.0, AiRecovery::STUCK_DELAY, 0.05);
    EXPECT_GT(r.reverse_time(), 0.7);
    // Backing away freely, the leg runs its time and ends.
    s.vel = {0, 0, 3.0f};
    int backing = 0;
    for (; r.active() && backing < 200; ++backing) {
        s.pos += s.vel / 60.0f;
        r.step(s, 1.0 / 60, out);
    }
    EXPECT_NEAR(backing / 60.0, AiRecovery::LEG_TIME, 0.05);
    EXPECT_TRUE(r.detouring());
}

TEST(AiRecovery, StuckAgainAtTheSameSpotItTriesTheOtherWayAndDetoursWider) {
    AiRecovery r;
    const AiRecoverySense s = sense_at({2, 0, 1}, {0, 0, -1}, {0, 0, -1});
    std::vector<double> steers;
    for (int attempt = 0; attempt < 3; ++attempt) {
        steers.push_back(stand_until_manoeuvre(r, s).steer);
        EXPECT_EQ(r.streak(), attempt);
        AiRecoveryDrive out;
        for (int i = 0; i < 60 * 8 && r.active(); ++i) r.step(s, 1.0 / 60, out);
        ASSERT_FALSE(r.active());
    }
    EXPECT_EQ(steers[1], -steers[0]);
    EXPECT_EQ(steers[2], steers[0]);
    // Far from that spot the count starts again.
    AiRecoverySense away = s;
    away.pos = {-6, 0, 1};
    stand_until_manoeuvre(r, away);
    EXPECT_EQ(r.streak(), 0);
}

TEST(AiRecovery, TheDetourTurnsTheWantedDirectionToTheSideTurnedTo) {
    AiRecovery r;
    // The goal ahead and to the right: the car turns right, and so does its detour.
    AiRecoverySense s = sense_at({0, 0, 0}, {0, 0, -1}, {1, 0, -1});
    s.front_blocked = true;
    EXPECT_EQ(r.detour(s.desired), s.desired) << "no detour before a manoeuvre";
    AiRecoveryDrive d = stand_until_manoeuvre(r, s);
    EXPECT_EQ(d.steer, 1.0);
    AiRecoveryDrive out;
    s.front_blocked = false;
    s.vel = {0, 0, 3.0f};
    for (int i = 0; i < 120 && r.active(); ++i) {
        s.pos += s.vel / 60.0f;
        r.step(s, 1.0 / 60, out);
    }
    ASSERT_TRUE(r.detouring());
    const eng::Vec3 d2 = r.detour(s.desired);
    EXPECT_NEAR(glm::length(d2), glm::length(s.desired), 1e-4);
    EXPECT_LT(glm::cross(s.desired, d2).y, 0.0f) << "turned clockwise, to the right";
}

TEST(CarSupport, LyingAcrossSomethingCountsAsGroundedTippingOverAnEdgeDoesNot) {
    auto contact = [](float z, float normal_y) {
        eng::ContactPoint c;
        c.position = {0, 0, z};
        c.normal = glm::normalize(eng::Vec3(0, normal_y, 1.0f - normal_y));
        return c;
    };
    const eng::Vec3 centre(0.0f), forward(0, 0, -1);
    struct Case {
        const char* what;
        std::vector<eng::ContactPoint> contacts;
        bool grounded;
    };
    const Case cases[] = {
        {"on two posts, ahead and behind", {contact(-0.8f, 1), contact(0.8f, 1)}, true},
        {"tipping: support behind only", {contact(0.8f, 1), contact(0.5f, 1)}, false},
        {"pushed from the side at both ends", {contact(-0.8f, 0.1f), contact(0.8f, 0.1f)}, false},
        {"one post right under the centre", {contact(0.05f, 1)}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rests_across_support(c.contacts, centre, forward), c.grounded) << c.what;
}

}  // namespace
