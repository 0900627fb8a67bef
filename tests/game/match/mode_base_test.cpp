/*
 * Runs the shared mode controller inside real matches built by ModeWorld and checks its placement
 * helpers, its start and its sizes. The fixture tests use one bomb match with its cars' controls
 * switched off, add obstacles to the arena, and ask the controller which spots are free or have it
 * put a car back. The later tests stand alone: they check a plain calculation, or build a match
 * for each mode and table size. The controller belongs to the arena, so its pointer is good only
 * while that arena lives.
 */
#include <gtest/gtest.h>

#include "engine/physics/static_body_3d.h"
#include "game/match/modes/bomb_mode.h"
#include "mode_fixture.h"

using pf::Car;
using pf::ModeBase;
using pf::test::ModeWorld;

namespace {

// The 5 is the random seed, not a number of cars. A failed assertion in SetUp makes gtest skip the
// test body, so the tests use m without checking it again.
struct ModeBaseWorld : testing::Test {
    ModeWorld w{"bomb", 5};
    ModeBase* m = nullptr;
    void SetUp() override {
        m = w.mode<ModeBase>();
        ASSERT_NE(m, nullptr);
        w.freeze_cars();
    }
    // A crate standing on the table, and a pocket's reach, added to the scene.
    void add_crate(const eng::Vec3& at) {
        // The box is one unit high, so its centre goes 0.5 above the given point to rest its
        // underside on it.
        auto* crate =
            ModeBase::static_box(w.arena(), eng::Vec3(1.0f, 1.0f, 1.0f), at + eng::Vec3(0, 0.5f, 0));
        (void)crate;
        w.run.step(1);
    }
    // A pocket is only a marker here: a node in the group "pocket" with its radius as metadata,
    // with no body to collide with.
    void add_pocket(const eng::Vec3& at) {
        auto* p = w.arena()->add<eng::Node3D>("Pocket");
        p->set_position(at);
        p->add_to_group("pocket");
        p->set_meta("radius", 1.0);
    }
};

struct SpotCase {
    const char* name;
    eng::Vec3 p;
    bool free;
};

TEST_F(ModeBaseWorld, SpotFreeOnlyOnFlatOpenTableTop) {
    add_crate({4, 0, 2});
    add_pocket({-6, 0, -3});
    // The crate covers z 1.5 to 2.5, so z 3.2 is 0.7 from its face. The pocket's reach exceeds its
    // radius of 1.0: 1.8 from its centre is refused, 3.5 is free.
    const SpotCase cases[] = {
        {"open_table", {2, 0, -2}, true},
        {"beyond_the_edge", {12, 0, 0}, false},
        {"beyond_the_near_side", {0, 0, 7}, false},
        {"on_a_crate", {4, 0, 2}, false},
        {"beside_a_crate", {4, 0, 3.2f}, false},  // the car-sized ball reaches the crate
        {"in_a_pockets_reach", {-6, 0, -1.2f}, false},
        {"clear_of_the_pocket", {-6, 0, 0.5f}, true},
    };
    for (const SpotCase& c : cases) EXPECT_EQ(m->spot_free(c.p), c.free) << c.name;
    // A spot on which only a car stands is free: cars are left out.
    Car* car = w.arena()->cars[0];
    for (Car* c : w.arena()->cars)
        if (c->global_position().x > 0 && c->global_position().z < 0) car = c;  // clear of crate and pocket
    // Multiplying by (1, 0, 1) drops the car's height, which leaves the point on the table below
    // it.
    EXPECT_TRUE(m->spot_free(car->global_position() * eng::Vec3(1, 0, 1))) << "under a car";
    EXPECT_FALSE(m->spot_free(car->global_position() * eng::Vec3(1, 0, 1), 1.1, false)) << "cars counted";
}

TEST_F(ModeBaseWorld, FreeSpotNearSearchesRingsThatKeepOffTheEdge) {
    // A free spot near the edge is returned as it is.
    eng::Vec3 near_edge(m->hx - 0.6, 0, 0);
    EXPECT_EQ(m->free_spot_near(near_edge), near_edge);
    // A crate on the spot: the first free point on the rings, 1.0 clear of the edge.
    add_crate({3, 0, 0});
    eng::Vec3 s = m->free_spot_near({3, 0, 0});
    EXPECT_NE(s, eng::Vec3(3, 0, 0));
    // The start had only 0.6 of room and was accepted, so the wider margin of 1.0 binds the ring
    // points alone.
    EXPECT_LT(std::fabs(s.x), m->hx - 1.0);
    EXPECT_TRUE(m->spot_free(s));
    EXPECT_LE(glm::length(s - eng::Vec3(3, 0, 0)), 3.0f + 1e-4f);
    // Far off the table nothing qualifies: the spot comes back unchanged.
    EXPECT_EQ(m->free_spot_near({30, 0, 0}), eng::Vec3(30, 0, 0));
}

TEST_F(ModeBaseWorld, PlaceCarRevivesWithoutShieldAndFacesMinusZForNoDirection) {
    Car* car = w.arena()->cars[1];
    ModeWorld::drop(car);
    w.run.step(3);
    ASSERT_FALSE(car->alive);
    // Only the horizontal part of a direction counts: (2, 1, 0) becomes +X, while (0, 3, 0) has
    // nothing left and falls back to -Z.
    struct Dir {
        const char* name;
        eng::Vec3 dir;
        eng::Vec3 forward;
    } dirs[] = {{"zero", {0, 0, 0}, {0, 0, -1}},
                {"straight_up", {0, 3, 0}, {0, 0, -1}},
                {"plus_x", {2, 1, 0}, {1, 0, 0}}};
    for (const Dir& d : dirs) {
        m->place_car(car, {1, 0, 1}, d.dir);
        EXPECT_TRUE(car->alive) << d.name;
        EXPECT_TRUE(car->controls_enabled) << d.name;
        EXPECT_EQ(car->shield_time, 0.0) << d.name;
        EXPECT_EQ(car->_shield_mesh, nullptr) << d.name;
        EXPECT_FALSE(car->has_meta("exploded")) << d.name;
        // The third basis column is the car's local +Z, and cars face along -Z, hence the minus
        // sign.
        eng::Vec3 fwd = -car->global_transform().basis[2];
        EXPECT_NEAR(glm::dot(fwd, d.forward), 1.0f, 1e-4f) << d.name;
        EXPECT_NEAR(car->global_position().y, 0.5f, 1e-4f) << d.name;
    }
}

TEST(ModeBase, BurstsAreHalvedAtLowQuality) {
    // An odd amount rounds down when halved: 45 becomes 22 at qualities 0 and 1.
    struct Case {
        int quality;
        int amount;
        int thrown;
    } cases[] = {{0, 45, 22}, {1, 45, 22}, {2, 45, 45}, {3, 40, 40}};
    for (const Case& c : cases) EXPECT_EQ(ModeBase::burst_amount(c.amount, c.quality), c.thrown) << c.quality;
}

TEST(ModeBase, EachSpecialModeGetsItsControllerBeforeTheCountdown) {
    for (const char* mode : {"bomb", "race", "soccer", "soccer1"}) {
        ModeWorld w(mode, 3);
        pf::Arena* a = w.arena();
        ASSERT_NE(a->mode_ctrl, nullptr) << mode;
        // rfind with position 0 tests for a prefix, so "soccer1" shares the controller name
        // "Mode_soccer".
        const std::string word = std::string(mode).rfind("soccer", 0) == 0 ? "soccer" : mode;
        EXPECT_EQ(a->mode_ctrl->name(), "Mode_" + word);
        auto* m = dynamic_cast<ModeBase*>(a->mode_ctrl);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->handles_sudden_death()) << mode;
        EXPECT_FALSE(m->started);
        EXPECT_EQ(a->banners().front(), m->intro_text()) << mode;
        w.run.step_seconds(3.1);
        EXPECT_TRUE(m->started) << mode;
    }
}

TEST(ModeBase, SizesGrowWithTheTable) {
    ModeWorld w("bomb", 3, 2);
    auto* m = w.mode<ModeBase>();
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(m->ts, 1.5);
    EXPECT_DOUBLE_EQ(m->hx, 16.5);
    EXPECT_DOUBLE_EQ(m->hz, 9.75);
}

}  // namespace
