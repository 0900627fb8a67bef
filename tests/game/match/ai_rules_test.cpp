// The computer driver's judgements, and its stuck recovery on a real table.
#include "game/match/ai_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/match/ai_driver.h"
#include "game/match/car.h"
#include "game/match/drive_model.h"

using namespace pf;

TEST(AiRules, ProfilesByDifficulty) {
    struct Case {
        int d;
        double reaction, cap, boost_min, pickup;
    };
    for (Case c : {Case{0, 4, 6, 0.7, 0}, Case{1, 8, 7.5, 0.4, 0.5}, Case{2, 14, 8.6, 0.25, 0.9},
                   Case{-3, 4, 6, 0.7, 0}, Case{9, 14, 8.6, 0.25, 0.9}}) {
        const AiProfile& p = ai_profile(c.d);
        EXPECT_EQ(p.reaction, c.reaction);
        EXPECT_EQ(p.speed_cap, c.cap);
        EXPECT_EQ(p.boost_min, c.boost_min);
        EXPECT_EQ(p.pickup_chance, c.pickup);
    }
}

TEST(AiRules, EdgeDangerGrowsPastTheSafeLine) {
    struct Case {
        eng::Vec3 pos, fwd;
        double danger;
    };
    const eng::Vec3 in(0, 0, -1);  // heading along the long side, not out
    const Case cases[] = {
        {{0, 0, 0}, in, 0.0},
        {{7.2f, 0, 0}, in, 0.0},
        {{8.6f, 0, 0}, in, 0.5},
        {{10.0f, 0, 0}, in, 1.0},
        {{12.0f, 0, 0}, in, 0.48 / 0.28},  // not capped at 1
        {{18.0f, 0, 0}, in, 1.0 / 0.28},
        {{8.0f, 0, 0}, {1, 0, 0}, 0.8},  // 2.2 ahead lies beyond the line
        {{0, 0, 5.6f}, {1, 0, 0}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ai_edge_danger(c.pos, c.fwd, AI_EDGE_X, AI_EDGE_Z), c.danger, 1e-5)
            << c.pos.x << " " << c.pos.z;
}

TEST(AiRules, SteeringTowardsADirection) {
    const eng::Vec3 fwd(0, 0, -1);
    struct Case {
        eng::Vec3 desired;
        double steer;
    };
    const Case cases[] = {
        {{0, 0, -1}, 0.0},  // straight ahead
        {{1, 0, -1}, 1.0},  // to the right: steer right (clamped)
        {{-0.2f, 0, -1}, -2.5 * std::sin(std::atan(0.2))},
        {{0, 0, 1}, 1.0},    // straight behind: full lock
        {{-1, 0, 1}, -1.0},  // behind on the left: full lock left
        {{0, 0, 0}, 0.0},    // nothing wanted: no NaN
    };
    for (const Case& c : cases) {
        AiSteer s = ai_steer_towards(fwd, c.desired);
        EXPECT_TRUE(std::isfinite(s.steer));
        EXPECT_NEAR(s.steer, c.steer, 1e-4) << c.desired.x << " " << c.desired.z;
    }
    eng::Vec3 b = ai_blend_to_centre(eng::Vec3(0.0f), eng::Vec3(0.0f), 2.0);
    EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.z));
}

TEST(AiRules, EdgeBrakingOnlyWhenHeadingOutFast) {
    struct Case {
        eng::Vec3 pos, vel;
        bool brake;
    };
    const Case cases[] = {
        {{8.0f, 0, 0}, {3, 0, 0}, true},  {{8.0f, 0, 0}, {-3, 0, 0}, false},  // heading back in
        {{8.0f, 0, 0}, {0, 0, 3}, false},                                     // along the edge
        {{2.0f, 0, 0}, {5, 0, 0}, false}, {{0, 0, 4.5f}, {0, 0, 1.5f}, true},
        {{9.5f, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ai_edge_brake(c.pos, c.vel, AI_EDGE_X, AI_EDGE_Z), c.brake) << c.pos.x;
}

// Braking for a pocket further off than the look-ahead point reaches: when the car could no longer stop
// short of its rim at its speed toward it.
TEST(AiRules, PocketStopWhenThePathRunsIntoItTooFast) {
    struct Case {
        const char* name;
        eng::Vec3 vel;
        eng::Vec3 pocket;
        double ts;
        bool brake;
    };
    const Case cases[] = {
        {"fast_and_too_close_to_stop", {0, 0, -9}, {0, 0, -9}, 1.0, true},
        {"fast_with_room_to_stop", {0, 0, -7}, {0, 0, -9.5f}, 1.0, false},
        {"slow_near_the_rim", {0, 0, -2.5f}, {0, 0, -2.2f}, 1.0, false},
        {"fast_passing_wide", {0, 0, -9}, {3.0f, 0, -9}, 1.0, false},
        {"fast_grazing_the_rim", {0, 0, -9}, {1.8f, 0, -9}, 1.0, true},
        {"fast_rolling_away", {0, 0, 9}, {0, 0, -4}, 1.0, false},
        {"sideways_past_it", {9, 0, 0}, {0, 0, -4}, 1.0, false},
        {"a_bigger_table_has_bigger_pockets", {0, 0, -9}, {0, 0, -10.5f}, 1.4, true},
        {"on_the_small_table_the_same_pocket_is_clear", {0, 0, -9}, {0, 0, -10.5f}, 1.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ai_pocket_stop({0, 0, 0}, c.vel, c.pocket, 1.3 * c.ts, c.ts), c.brake) << c.name;
}

TEST(AiRules, TargetScorePrefersHumansEdgesAndRivalsNearTeamMates) {
    const eng::Vec3 mid(0, 0, 0), edge(9, 0, 0);
    double base = ai_target_score(5, mid, AI_EDGE_X, AI_EDGE_Z, false, false);
    EXPECT_NEAR(base, 5.0, 1e-9);
    EXPECT_NEAR(ai_target_score(5, mid, AI_EDGE_X, AI_EDGE_Z, true, false), base - 1.0, 1e-9);
    EXPECT_NEAR(ai_target_score(5, mid, AI_EDGE_X, AI_EDGE_Z, false, true), base - 2.5, 1e-9);
    EXPECT_NEAR(ai_target_score(5, edge, AI_EDGE_X, AI_EDGE_Z, false, false), 5 - 4.0 * 0.9, 1e-6);
}

namespace {

struct AiTable : ::testing::Test {
    eng::HeadlessRunner run;
    void SetUp() override {
        auto* top = run.tree.root()->add<eng::StaticBody3D>("Table");
        top->add_shape(eng::Shape::box({22, 1, 13}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
        // A wall the car faces, so it cannot move forward.
        auto* wall = run.tree.root()->add<eng::StaticBody3D>("Wall");
        wall->add_shape(eng::Shape::box({4, 2, 0.5f}),
                        eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 1, -2.2f)});
    }
    Car* car(const std::string& id, const eng::Vec3& pos) {
        auto c = std::make_unique<Car>();
        c->setup(id, false, 1);
        c->set_position(pos);
        Car* raw = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
        raw->controls_enabled = true;
        return raw;
    }
};

}  // namespace

TEST_F(AiTable, AStuckCarReversesWithMirroredSteering) {
    Car* c = car("van", {0, 0.2f, 0});
    auto* ai = c->add<AiDriver>(c, 1, 1.0, 42);
    c->set_meta("mode_goal", eng::Vec3(0.5f, 0, -8));  // straight through the wall
    bool reversed = false;
    for (int i = 0; i < 60 * 4 && !reversed; ++i) {
        run.step(1);
        reversed = ai->reverse_time() > 0;
    }
    ASSERT_TRUE(reversed);
    run.step(2);
    EXPECT_EQ(ai->command().throttle, -1.0);
    run.step_seconds(1.0);
    EXPECT_LE(ai->reverse_time(), 0.0);
    EXPECT_TRUE(std::isfinite(ai->command().steer));
}

TEST_F(AiTable, TeamMatesAreNeverTargetsAndAloneThereIsNone) {
    Car* a = car("rally", {-3, 0.2f, 3});
    Car* mate = car("pickup", {-1, 0.2f, 3});
    a->team = mate->team = 0;
    auto* ai = a->add<AiDriver>(a, 2, 1.0, 7);
    run.step(2);
    EXPECT_EQ(ai->target(), nullptr);
    Car* rival = car("buggy", {6, 0.2f, 3});
    rival->team = 1;
    ai->think(10.0);  // a long step forces a new choice
    EXPECT_EQ(ai->target(), rival);
}

// A driver that keeps wanting boost at its reserve boosts in bursts, not a rattle: the car's own restart
// margin does not help when the driver itself lets go at the reserve and asks again one refill later.
TEST(AiRules, BoostWantedAtTheReserveComesInBurstsNotARattle) {
    struct Case {
        const char* name;
        double reserve;
        bool sudden;
        int most_starts;  // in 10 s
    };
    const Case cases[] = {{"reserve 0.3", 0.3, false, 10}, {"sudden death 0.15", 0.15, true, 25}};
    for (const Case& c : cases) {
        double meter = 1.0;
        bool boosting = false;
        int starts = 0;
        for (int i = 0; i < 600; ++i) {
            const bool want = pf::ai_boost_meter_ok(meter, c.reserve, boosting);
            pf::BoostStep s = pf::step_boost(meter, want, true, boosting, c.sudden, 1.0 / 60);
            starts += s.started;
            meter = s.meter;
            boosting = s.boosting;
        }
        EXPECT_GE(starts, 2) << c.name;
        EXPECT_LE(starts, c.most_starts) << c.name;
    }
}
