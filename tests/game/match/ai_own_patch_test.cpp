#include <gtest/gtest.h>

#include "game/match/ai_driver.h"
#include "game/match/match_display.h"
#include "game/match/powerups.h"
#include "game/match/surface_zone.h"
#include "match_fixture.h"

using pf::Car;
using pf::test::MatchWorld;

namespace {

pf::ArenaOptions computer_only() {
    pf::ArenaOptions o;
    o.computer_only = true;
    return o;
}

// A match of computer cars on no table, past the countdown: only the first car moves, from the centre,
// facing -z.
Car* lone_driver(MatchWorld& w) {
    pf::MatchBuilders::of(w.run.tree).table = [](const std::string&) { return nullptr; };
    w.start();
    w.run.step_seconds(3.1);
    for (Car* car : w.arena()->cars) car->set_physics_process(false);
    Car* driver = w.arena()->cars[0];
    driver->set_physics_process(true);
    driver->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.45f, 0)});
    return driver;
}

// A computer car driving straight at a patch just off its line: it swerves round another car's patch and
// drives on over its own.
TEST(AiDriver, SwervesRoundOthersPatchesButNotItsOwn) {
    struct Case {
        const char* name;
        bool patch;
        bool own;
        bool swerves;
    } cases[] = {{"no_patch", false, false, false},
                 {"someone_elses_patch", true, false, true},
                 {"its_own_patch", true, true, false}};
    double straight = 0.0;
    for (const Case& c : cases) {
        MatchWorld w(computer_only());
        Car* driver = lone_driver(w);
        Car* other = w.arena()->cars[1];
        driver->set_meta("mode_goal", eng::Vec3(0, 0, -6));
        if (c.patch)
            pf::Powerups::spawn_zone(*w.arena(), "honey", {0.6f, 0, -1.6f}, 1.0, 10.0,
                                     c.own ? driver : other);
        w.run.step(3);
        const double steer = driver->find_child_of_type<pf::AiDriver>()->command().steer;
        if (!c.patch) straight = steer;
        EXPECT_EQ(std::fabs(steer - straight) > 0.1, c.swerves)
            << c.name << " steer " << steer << " against " << straight;
    }
}

// A computer car rolling fast at a pocket brakes: swerving alone could not miss it, and a heavy car in a
// wide turn went in with its wheel on full lock. Slow, it drives on without gathering speed while the pocket
// is just ahead; with no pocket ahead it drives on.
TEST(AiDriver, BrakesForAPocketItRollsIntoFast) {
    struct Case {
        const char* name;
        float speed;
        float pocket_z;  // ahead of the car, which faces -z from the centre
        bool brakes;
        bool creeps = false;  // throttle at most 0.3
    } cases[] = {{"fast_at_a_pocket", 7.0f, -4.8f, true},
                 {"faster_at_a_pocket_beyond_the_look_ahead", 9.0f, -9.0f, true},
                 {"slow_at_a_pocket", 2.0f, -2.4f, false, true},
                 {"slow_with_the_pocket_further_on", 2.0f, -6.0f, false},
                 {"fast_pocket_far_ahead", 7.0f, -9.5f, false},
                 {"fast_pocket_behind", 7.0f, 3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchWorld w(computer_only());
        Car* driver = lone_driver(w);
        pf::Arena* a = w.arena();
        driver->set_meta("mode_goal", eng::Vec3(0, 0, -20));
        driver->set_meta("no_edge", true);
        auto* pocket = a->add<eng::Node3D>("Pocket");
        pocket->set_position({0, 0, c.pocket_z});
        pocket->add_to_group("pocket");
        driver->set_linear_velocity({0, 0, -c.speed});
        w.run.step(1);
        const double throttle = driver->find_child_of_type<pf::AiDriver>()->command().throttle;
        EXPECT_EQ(throttle < 0, c.brakes) << "throttle " << throttle;
        if (!c.brakes) {
            EXPECT_EQ(throttle <= 0.3, c.creeps) << "throttle " << throttle;
        }
    }
}

// Turning round to a goal behind, a car keeps the side it chose (so it does not flip from lock to lock),
// except beside a pocket: there the push away from the pocket picks the side, on either hand.
TEST(AiDriver, TurnsRoundAwayFromAPocketBesideIt) {
    double steer_by_side[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side ? "pocket on the right" : "pocket on the left");
        MatchWorld w(computer_only());
        Car* driver = lone_driver(w);
        driver->set_meta("mode_goal", eng::Vec3(0, 0, 20));  // straight behind
        driver->set_meta("no_edge", true);
        w.run.step(1);  // the side of the turn is chosen
        // Close enough to the look-ahead point to push, too little to swing the goal clear to one side.
        auto* pocket = w.arena()->add<eng::Node3D>("Pocket");
        pocket->set_position({side ? 2.3f : -2.3f, 0, -0.8f});
        pocket->add_to_group("pocket");
        driver->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.45f, 0)});
        driver->set_linear_velocity({0, 0, 0});
        w.run.step(3);
        steer_by_side[side] = driver->find_child_of_type<pf::AiDriver>()->command().steer;
    }
    EXPECT_LT(steer_by_side[0] * steer_by_side[1], 0.0)
        << "left " << steer_by_side[0] << ", right " << steer_by_side[1];
}

}  // namespace
