// Cream, snow and soap patches, and wind.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/particles/particle_emitter_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "game/core/services.h"
#include "game/world/hazards/cream_patch.h"
#include "game/world/hazards/slip_patch.h"
#include "game/world/hazards/wind_gusts.h"
#include "hazard_fixture.h"

namespace pf {
namespace {

using test::DT;
using test::HazardWorld;

// Checks the hazards that act on an area instead of striking: cream that drags, patches that make
// cars slip, and wind that pushes everything loose. Cars are placed by hand, the hazard is woken,
// and one or two steps show its effect. Forces are read as the change of velocity over a single
// step, after the velocity has been set to a known value. The small catalog here gives the game
// one challenge, through which the wind finds its modifier.
struct OneChallenge : ChallengeCatalog {
    eng::Dictionary data;
    explicit OneChallenge(eng::Dictionary d) : data(std::move(d)) {}
    eng::Dictionary get_data(const std::string& id) const override {
        // An id other than the stored one gets an empty dictionary, so the modifier is found only
        // if the game asks for the right challenge.
        return id == data.get_string("id") ? data : eng::Dictionary{};
    }
    int table_index(const eng::Dictionary&) const override { return 0; }
    eng::Dictionary reward(const std::string&) const override { return {}; }
};

TEST(CreamPatch, DragsCarsInsideAndSplatsOncePerCoolDown) {
    HazardWorld w;
    auto* cream = w.add<CreamPatch>({-3.6f, 0, 3.4f});
    auto* car = w.car({-3.6f, 0.4f, 3.4f});
    // Awake before the car is first noticed, so the entry makes its sound; the next test does it
    // the other way round.
    HazardWorld::wake(*cream);
    w.steps(2);  // the volume sees the car
    ASSERT_EQ(cream->_inside.size(), 1u);
    EXPECT_EQ(w.count("cream_splat"), 1);
    car->set_linear_velocity({3, 1, -2});
    w.steps(1);
    const eng::Vec3 v = car->linear_velocity();
    // Drag takes 6 times the speed each second: 3 - 6 * 3 / 60 = 2.7 along x, and -2 + 0.2 = -1.8
    // along z.
    EXPECT_NEAR(v.x, 3 - 6.0f * 3 * DT, 1e-3f) << "drag opposes horizontal motion";
    EXPECT_NEAR(v.z, -2 + 6.0f * 2 * DT, 1e-3f);
    EXPECT_NEAR(v.y, 1.0f, 1e-4f) << "not vertical motion";
    EXPECT_TRUE(car->last_hazard.empty()) << "cream leaves no mark";
    // Out and in again within 1.2 s: no second splat.
    cream->on_body_exited(car);
    cream->on_body_entered(car);
    EXPECT_EQ(w.count("cream_splat"), 1);
    // 75 steps are 1.25 s, just past the cool-down of 1.2 s.
    w.steps(75);
    cream->on_body_exited(car);
    cream->on_body_entered(car);
    EXPECT_EQ(w.count("cream_splat"), 2);
    // An eliminated car is dropped by the next step.
    car->alive = false;
    w.steps(1);
    EXPECT_TRUE(cream->_inside.empty());
}

TEST(CreamPatch, ACarInsideBeforeTheWakeIsDraggedSilentlyLater) {
    HazardWorld w;
    auto* cream = w.add<CreamPatch>();
    auto* car = w.car({0, 0.4f, 0});
    w.steps(2);
    // The sleeping patch already keeps track of who is inside. Otherwise a car that never leaves
    // would not be dragged after the wake, as it enters only once.
    ASSERT_EQ(cream->_inside.size(), 1u);
    EXPECT_EQ(w.count("cream_splat"), 0);
    car->set_linear_velocity({2, 0, 0});
    w.steps(1);
    EXPECT_NEAR(car->linear_velocity().x, 2.0f, 1e-5f) << "asleep: no drag";
    HazardWorld::wake(*cream);
    w.steps(1);
    // One step of drag leaves 2 - 6 * 2 / 60 = 1.8, well under the limit of 1.9.
    EXPECT_LT(car->linear_velocity().x, 2.0f - 0.1f);
}

TEST(SlipPatch, CarsOverItSlideAndAreMarkedWithItsKind) {
    struct Case {
        const char* name;
        float scale;
        eng::Vec3 offset;  // world, from the patch
        bool slides;
    };
    // The cases close in on the edge from both sides. With a radius of 1.7 the reach ends between
    // 1.94 and 1.97, a little past the radius, and at scale 1.5 between 2.9 and 2.95. The last
    // case has a distance of zero, which must count as inside.
    const Case cases[] = {{"at the rim of its reach", 1.0f, {1.94f, 0.3f, 0}, true},
                          {"just outside", 1.0f, {1.97f, 0.3f, 0}, false},
                          {"hovering 1.4 above", 1.0f, {0.5f, 1.4f, 0}, true},
                          {"1.5 above", 1.0f, {0.5f, 1.5f, 0}, false},
                          {"half a metre below", 1.0f, {0.5f, -0.5f, 0}, true},
                          {"a larger table reaches farther", 1.5f, {2.9f, 0.3f, 0}, true},
                          {"but not that far", 1.5f, {2.95f, 0.3f, 0}, false},
                          {"at the exact centre", 1.0f, {0, 0, 0}, true}};
    for (const Case& c : cases) {
        HazardWorld w(c.scale);
        auto patch = std::make_unique<SlipPatch>("Snow");
        patch->kind = "snow";
        patch->radius = 1.7;
        auto* p = w.add(std::move(patch), {-4.0f, 0, -3.6f});
        // The patch's world position already holds the table's scale, (-6, 0, -5.4) at 1.5, while
        // the offset is added unscaled.
        const eng::Vec3 at = p->global_position() + c.offset;
        auto* car = w.car(at);
        HazardWorld::wake(*p);
        w.steps(1);
        EXPECT_EQ(car->slip_time > 0.0, c.slides) << c.name;
        if (c.slides) {
            EXPECT_DOUBLE_EQ(car->slip_time, 0.4) << c.name;
            EXPECT_EQ(car->last_hazard, "snow") << c.name;
            // A new car starts with -100 here, so a larger value proves that the mark brought a
            // time with it.
            EXPECT_GT(car->last_hazard_time, -100.0) << c.name;
        }
        EXPECT_EQ(w.count("ice_slide"), 0) << c.name << ": standing still makes no sound";
    }
}

TEST(SlipPatch, SoapSplashesOnlyWhenTheCarMovesAndKeepsALongerSlip) {
    HazardWorld w;
    auto patch = std::make_unique<SlipPatch>("Soap");
    patch->kind = "soap";
    patch->radius = 1.6;
    auto* p = w.add(std::move(patch));
    auto* car = w.car({0, 0.3f, 0});
    car->slip_time = 3.0;  // an oil slick's longer slip is never shortened
    HazardWorld::wake(*p);
    w.steps(1);
    // The patch offers 0.4 s, and the longer of the two times stays.
    EXPECT_DOUBLE_EQ(car->slip_time, 3.0);
    EXPECT_EQ(car->last_hazard, "soap");
    EXPECT_EQ(w.count("splash"), 0);
    car->set_linear_velocity({1.6f, 0, 0});
    w.steps(1);
    EXPECT_EQ(w.count("splash"), 1);
    // In 11 steps at 1.6 m/s the car slides about 0.3 m and is still over the soap, so the silence
    // comes from the sound's interval and not from leaving.
    w.steps(10);
    EXPECT_EQ(w.count("splash"), 1) << "1.6 s between sounds";
    w.frames(1);
    EXPECT_FALSE(p->find_child("Patch") == nullptr && p->child_count() == 0) << "the visual is built";
}

TEST(WindGusts, AGustPushesCarsByTheChallengeModifierAndLooseBodiesByTheirShare) {
    struct Case {
        const char* name;
        double mult;  // 0: no challenge
        float on_cars;
    };
    // The modifier multiplies the push on cars: 13 * 2.4 = 31.2. Loose bodies get 0.6 of the plain
    // push, 7.8, in both cases.
    const Case cases[] = {{"ordinary game", 0.0, 13.0f}, {"windy challenge", 2.4, 31.2f}};
    for (const Case& c : cases) {
        HazardWorld w;
        if (c.mult > 0) {
            // The challenge is in place before the wind is added, so it holds whenever the wind
            // reads it.
            w.game->setup().mode = "challenge";
            w.game->setup().challenge_id = "windy";
            w.game->set_challenge_catalog(std::make_unique<OneChallenge>(
                eng::Dictionary{{"id", "windy"}, {"mods", eng::Dictionary{{"wind_mult", c.mult}}}}));
        }
        auto* wind = w.add<WindGusts>();
        auto* car = w.car({0, 0.5f, 0});
        auto* gift = w.tree.root()->add<eng::RigidBody3D>("Gift");
        gift->add_to_group("hazard_body");
        gift->set_gravity_scale(0.0f);
        gift->set_linear_damping(0.0f);
        gift->set_global_position({5, 0.5f, 3});
        HazardWorld::wake(*wind);
        // The gust is forced with a second left, longer than the two steps below, and blows toward
        // -z, hence the minus signs in the checks.
        wind->_state = WindGusts::GUST;
        wind->_timer = 1.0;
        wind->_dir = {0, 0, -1};
        w.steps(1);
        car->set_linear_velocity(eng::Vec3(0.0f));
        gift->set_linear_velocity(eng::Vec3(0.0f));
        w.steps(1);
        EXPECT_NEAR(-car->linear_velocity().z / DT, c.on_cars, 0.02f) << c.name;
        EXPECT_NEAR(-gift->linear_velocity().z / DT, 7.8f, 0.02f) << c.name;
        EXPECT_NEAR(car->linear_velocity().x, 0.0f, 1e-5f) << c.name;
    }
}

TEST(WindGusts, CalmWarningGustCalm_AlongXTwiceInThree) {
    HazardWorld w;
    auto* wind = w.add<WindGusts>();
    w.car({30, 0, 30});
    HazardWorld::wake(*wind);
    std::map<std::string, int> seen;
    // Each round goes back to calm with an almost finished timer, so one step draws a new
    // direction. The fixture's fixed seed makes the 300 draws the same on each run.
    for (int round = 0; round < 300; ++round) {
        wind->_state = WindGusts::CALM;
        wind->_timer = 0.001;
        w.steps(1);
        ASSERT_EQ(wind->_state, WindGusts::WARNING);
        EXPECT_TRUE(wind->leaves()->emitting());
        const eng::Vec3 d = wind->_dir;
        seen[d.x != 0 ? "x" : "z"]++;
        const eng::Vec3 box = wind->leaves()->params().box_extents;
        // The box is wide across the wind: 7.5 along z when it blows along x, and 12 along x when
        // it blows along z.
        EXPECT_NEAR(d.x != 0 ? box.z : box.x, d.x != 0 ? 7.5f : 12.0f, 1e-5f) << "the box spans the table";
        // Leaves start upwind, so a wind toward +x has them at (-13.5, 0.6, 0).
        EXPECT_LT(glm::length(wind->leaves()->position() - (-d * 13.5f + eng::Vec3(0, 0.6f, 0))), 1e-4f);
    }
    EXPECT_NEAR(seen["x"] / 300.0, 2.0 / 3.0, 0.08);
    const test::Event* warn = w.last("wind");
    ASSERT_NE(warn, nullptr);
    EXPECT_DOUBLE_EQ(warn->strength, 0.6);
    EXPECT_EQ(warn->pos, eng::Vec3(0.0f)) << "not positional";
    // The last round ended in a warning, so cutting its timer short leads straight to the gust.
    wind->_timer = 0.001;
    w.steps(1);
    EXPECT_EQ(wind->_state, WindGusts::GUST);
    EXPECT_TRUE(wind->streaks()->emitting());
    EXPECT_DOUBLE_EQ(w.last("wind")->strength, 1.0);
    w.steps(int(WindGusts::GUST_TIME * 60) + 1);
    EXPECT_EQ(wind->_state, WindGusts::CALM);
    EXPECT_FALSE(wind->leaves()->emitting());
    EXPECT_FALSE(wind->streaks()->emitting());
    // The calm may have begun a few steps before this check, so up to 0.1 s of its wait of at
    // least 9 s may be gone.
    EXPECT_GE(wind->_timer, 9.0 - 0.1);
}

}  // namespace
}  // namespace pf
