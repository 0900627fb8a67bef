#include <gtest/gtest.h>

#include "game/match/ai_driver.h"
#include "game/match/match_display.h"
#include "game/match/powerups.h"
#include "game/match/surface_zone.h"
#include "match_fixture.h"

using pf::Car;
using pf::test::MatchWorld;

namespace {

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
        pf::ArenaOptions o;
        o.computer_only = true;
        MatchWorld w(o);
        pf::MatchBuilders::of(w.run.tree).table = [](const std::string&) { return nullptr; };
        w.start();
        pf::Arena* a = w.arena();
        w.run.step_seconds(3.1);
        for (Car* car : a->cars) car->set_physics_process(false);
        Car* driver = a->cars[0];
        Car* other = a->cars[1];
        driver->set_physics_process(true);
        driver->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.45f, 0)});  // facing -z
        driver->set_meta("mode_goal", eng::Vec3(0, 0, -6));
        if (c.patch)
            pf::Powerups::spawn_zone(*a, "honey", {0.6f, 0, -1.6f}, 1.0, 10.0, c.own ? driver : other);
        w.run.step(3);
        const double steer = driver->find_child_of_type<pf::AiDriver>()->command().steer;
        if (!c.patch) straight = steer;
        EXPECT_EQ(std::fabs(steer - straight) > 0.1, c.swerves)
            << c.name << " steer " << steer << " against " << straight;
    }
}

}  // namespace

namespace {

// A computer car rolling fast at a pocket brakes: swerving alone could not miss it, and a heavy car in a
// wide turn went in with its wheel on full lock. Slow, or with no pocket ahead, it drives on.
TEST(AiDriver, BrakesForAPocketItRollsIntoFast) {
    struct Case {
        const char* name;
        float speed;
        float pocket_z;  // ahead of the car, which faces -z from the centre
        bool brakes;
    } cases[] = {{"fast_at_a_pocket", 7.0f, -4.8f, true},
                 {"slow_at_a_pocket", 2.0f, -2.4f, false},
                 {"fast_pocket_far_ahead", 7.0f, -9.5f, false},
                 {"fast_pocket_behind", 7.0f, 3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::ArenaOptions o;
        o.computer_only = true;
        MatchWorld w(o);
        pf::MatchBuilders::of(w.run.tree).table = [](const std::string&) { return nullptr; };
        w.start();
        pf::Arena* a = w.arena();
        w.run.step_seconds(3.1);
        for (Car* car : a->cars) car->set_physics_process(false);
        Car* driver = a->cars[0];
        driver->set_physics_process(true);
        driver->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.45f, 0)});  // facing -z
        driver->set_meta("mode_goal", eng::Vec3(0, 0, -20));
        driver->set_meta("no_edge", true);
        auto* pocket = a->add<eng::Node3D>("Pocket");
        pocket->set_position({0, 0, c.pocket_z});
        pocket->add_to_group("pocket");
        driver->set_linear_velocity({0, 0, -c.speed});
        w.run.step(1);
        const double throttle = driver->find_child_of_type<pf::AiDriver>()->command().throttle;
        EXPECT_EQ(throttle < 0, c.brakes) << "throttle " << throttle;
    }
}

}  // namespace
