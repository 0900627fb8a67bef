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
