// Table hazards acting on real cars inside a match: the ground ray the lazy susan reads and the marks the
// patches write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/static_body_3d.h"
#include "game/core/catalog.h"
#include "game/world/hazards/carousel.h"
#include "game/world/hazards/slip_patch.h"
#include "match_fixture.h"

namespace pf {
namespace {

using test::MatchWorld;

// Starts a computer-only match on one table, with a fixed seed so that runs can be compared. The
// table has to be chosen before start(), which is why the world is built first and started in the
// body.
struct HazardMatch {
    MatchWorld w;
    Arena* a = nullptr;
    explicit HazardMatch(const std::string& table) : w(options()) {
        const auto it =
            std::find_if(TABLES.begin(), TABLES.end(), [&](const TableInfo& t) { return t.id == table; });
        w.game->setup().selected_table = int(it - TABLES.begin());
        w.start();
        a = w.arena();
        // Turns off the cars' own physics step, so that what moves them comes from the table and
        // not from their drivers.
        for (Car* c : a->cars) c->set_physics_process(false);
    }
    static ArenaOptions options() {
        ArenaOptions o;
        o.computer_only = true;
        o.seed = 91;
        return o;
    }
    template <class T>
    T* hazard(const std::string& name) {
        // The cast gives null for a node of another type, so tests assert the result before using
        // it.
        return dynamic_cast<T*>(a->table()->get_node("Obstacles/" + name));
    }
};

TEST(HazardsInMatch, TheLazySusanCarriesACarWhoseGroundRayHitsItsSurface) {
    HazardMatch m("carousel");
    ASSERT_NE(m.a, nullptr);
    auto* susan = m.hazard<Carousel>("LazySusan");
    ASSERT_NE(susan, nullptr);
    Car* car = m.a->cars[0];
    const float s = susan->world_scale();
    // Between the dishes, which stand on the x axis.
    car->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0.0f, 0.6f, 3.3f * s)});
    // Half a second for the car to drop from 0.6 onto the disc before its angle is read.
    m.w.run.step(30);
    EXPECT_EQ(car->hazard_ground(), static_cast<eng::Node*>(susan->surface()));
    const eng::Vec3 before = car->global_position();
    m.w.run.step(60);
    const eng::Vec3 after = car->global_position();
    // Angle about the vertical axis, before minus after. The car starts at x = 0 with z positive,
    // so both angles lie near zero, far from the jump at half a turn. One second at 0.3 rad/s
    // falls midway between the limits below.
    const float turned = std::atan2(before.x, before.z) - std::atan2(after.x, after.z);
    EXPECT_GT(turned, 0.15f) << "about 0.3 rad/s, also during the countdown";
    EXPECT_LT(turned, 0.45f);
    Car* off = m.a->cars[1];
    off->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(8.0f * s, 0.6f, 4.0f * s)});
    m.w.run.step(10);
    EXPECT_NE(off->hazard_ground(), static_cast<eng::Node*>(susan->surface()))
        << "the table top is not the disc";
}

TEST(HazardsInMatch, ACarOnASnowPatchSlidesAndIsMarkedOnceTheHazardsWake) {
    HazardMatch m("christmas");
    ASSERT_NE(m.a, nullptr);
    auto* snow = m.hazard<SlipPatch>("Snow");
    ASSERT_NE(snow, nullptr);
    Car* car = m.a->cars[0];
    car->teleport(eng::Transform{eng::Mat3(1.0f), snow->global_position() + eng::Vec3(0.0f, 0.5f, 0.0f)});
    // One second, well inside the sleep. The 5 s that follow bring the match to 6 s, past the
    // moment the hazards wake.
    m.w.run.step(60);
    EXPECT_TRUE(car->last_hazard.empty()) << "asleep for the first 4.5 s";
    m.w.run.step(5 * 60);
    EXPECT_EQ(car->last_hazard, "snow");
    EXPECT_GT(car->last_hazard_time, -100.0);
    EXPECT_GT(car->slip_time, 0.0);
}

}  // namespace
}  // namespace pf
