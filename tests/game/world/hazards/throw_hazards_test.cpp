// Acorns, nuts and ornaments.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/static_body_3d.h"
#include "game/world/hazards/acorn_drop.h"
#include "game/world/hazards/loose_body.h"
#include "game/world/hazards/nut_roller.h"
#include "game/world/hazards/xmas_ornaments.h"
#include "hazard_fixture.h"

namespace pf {
namespace {

using test::HazardWorld;

// Tests the hazards that throw loose bodies onto the table: acorns from above, nuts and ornaments
// from the edges. Timers are cut short to start a volley, or a body is spawned directly to read
// its starting motion. This helper then gathers the live bodies under a hazard by name, leaving
// out those already queued for deletion. Contacts with acorns are reported by hand, so their
// effects do not depend on where a body happens to land.
template <class T>
std::vector<T*> children_of(eng::Node& n, const std::string& name) {
    std::vector<T*> out;
    // Searching backward from position 0 can match only at the start, so this is a prefix test and
    // names with something added after the prefix still count.
    for (const auto& c : n.children())
        if (auto* t = dynamic_cast<T*>(c.get());
            t && c->name().rfind(name, 0) == 0 && !c->is_queued_for_deletion())
            out.push_back(t);
    // The tree still owns these bodies, so the pointers are good only until later frames remove
    // them.
    return out;
}

TEST(AcornDrop, AWarnedSpotGetsAnAcornFromSevenMetresAtThirteenMetresPerSecond) {
    HazardWorld w;
    auto* acorns = w.add<AcornDrop>();
    w.car({30, 0, 30});  // far away: only wakes the hazard
    HazardWorld::wake(*acorns);
    // A far-off timer keeps random volleys away, so the only pending spot is the one opened by
    // hand.
    acorns->_timer = 100;
    acorns->open_warning({3, 0, -2});
    // Stops one step short of the drop, so the next single step must release the acorn.
    w.steps(int(AcornDrop::WARN_TIME * 60) - 1);
    EXPECT_TRUE(children_of<LooseBody>(*acorns, "Acorn").empty()) << "not before 1.3 s";
    EXPECT_GT(acorns->_pending[0].shadow->scale().x, 0.9f) << "the shadow has grown";
    w.steps(1);
    auto dropped = children_of<LooseBody>(*acorns, "Acorn");
    ASSERT_EQ(dropped.size(), 1u);
    // The new acorn may already have moved for one step, 13 / 60 = 0.22 m, which the tolerance
    // allows.
    EXPECT_NEAR(dropped[0]->global_position().y, 7.0f, 0.3f);
    EXPECT_NEAR(dropped[0]->global_position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(dropped[0]->linear_velocity().y, -13.0f, 0.3f);
    EXPECT_TRUE(dropped[0]->is_in_group("hazard_body"));
    // The spot outlives the drop by 0.7 s, 1.3 + 0.7 = 2.0 s after the warning opened, with one
    // step more for rounding.
    w.steps(int(0.7 * 60) + 1);
    EXPECT_TRUE(acorns->_pending.empty()) << "the shadow goes at 2.0 s";
}

TEST(AcornDrop, TheFirstLiveCarItLandsOnIsKickedOnce) {
    HazardWorld w;
    auto* acorns = w.add<AcornDrop>();
    auto* car = w.car({0, 0.5f, 0});
    auto* wreck = w.car({5, 0.5f, 0});
    wreck->alive = false;
    auto* top = w.tree.root()->add<eng::StaticBody3D>("Tabletop");
    top->add_to_group("tabletop");
    auto* prop = w.tree.root()->add<eng::StaticBody3D>("Lemonade");
    w.steps(1);
    HazardWorld::wake(*acorns);

    // A prop and an eliminated car do not count; the table does, softly.
    LooseBody* a = acorns->drop({5, 0, 0});
    // Neither of these contacts may use up the acorn's single reaction, or the table below would
    // make no sound.
    acorns->on_acorn_contact(a, prop);
    acorns->on_acorn_contact(a, wreck);
    EXPECT_EQ(w.count("hit"), 0);
    EXPECT_EQ(glm::length(wreck->linear_velocity()), 0.0f);
    // The table is known by its group; the prop is a static body too but lacks it.
    acorns->on_acorn_contact(a, top);
    ASSERT_EQ(w.count("hit"), 1);
    EXPECT_DOUBLE_EQ(w.last("hit")->strength, 0.25);
    acorns->on_acorn_contact(a, car);
    EXPECT_EQ(w.count("hit"), 1) << "it reacts to nothing after its first counted contact";

    LooseBody* b = acorns->drop({0, 0, 0});
    acorns->on_acorn_contact(b, car);
    const eng::Vec3 v = car->linear_velocity();
    // Only the length is checked, as the kick may point any way across the table.
    EXPECT_NEAR(glm::length(eng::Vec3(v.x, 0, v.z)), AcornDrop::KICK_SIDE, 1e-3f);
    EXPECT_NEAR(v.y, AcornDrop::KICK_UP, 1e-3f);
    EXPECT_DOUBLE_EQ(w.last("hit")->strength, 0.5);
    EXPECT_TRUE(car->last_hazard.empty()) << "acorns leave no mark";
}

TEST(AcornDrop, SpotsStayInsideTheAreaEvenAheadOfACarOffTheTable) {
    HazardWorld w(1.5f);
    auto* acorns = w.add<AcornDrop>();
    auto* car = w.car({14, 0.5f, 9});
    w.steps(1);
    // The car is near the corner and driving outward, so a spot chosen ahead of it would lie off
    // the table. At scale 1.5 its place in the table's frame is about (9.3, 6).
    car->set_linear_velocity({5, 0, 5});
    // The choice is random, so it is drawn many times.
    for (int i = 0; i < 200; ++i) {
        const eng::Vec3 s = acorns->choose_spot();
        ASSERT_LE(std::abs(s.x), AcornDrop::HALF_X);
        ASSERT_LE(std::abs(s.z), AcornDrop::HALF_Z);
        ASSERT_EQ(s.y, 0.0f);
    }
}

TEST(AcornDrop, AVolleyOpensOneOrTwoWarningsAndTheNextComesLater) {
    HazardWorld w;
    auto* acorns = w.add<AcornDrop>();
    w.car({30, 0, 30});
    HazardWorld::wake(*acorns);
    acorns->_timer = 0.001;
    w.steps(1);
    EXPECT_GE(acorns->_pending.size(), 1u);
    EXPECT_LE(acorns->_pending.size(), 2u);
    // The new wait starts at 5.5 s or more, and the allowance of 0.02 covers one step of 0.0167 s
    // already taken from it.
    EXPECT_GE(acorns->_timer, 5.5 - 0.02);
    EXPECT_LE(acorns->_timer, 9.0);
}

TEST(NutRoller, LanesLieApartAndNutsStartAtTheEdgeInTheWorld) {
    HazardWorld w(1.5f);
    auto* nuts = w.add<NutRoller>();
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        nuts->rng().set_seed(seed);
        const auto lanes = nuts->choose_lanes(3);
        ASSERT_EQ(lanes.size(), 3u);
        int close = 0;
        for (size_t i = 0; i < lanes.size(); ++i) {
            EXPECT_LE(std::abs(lanes[i]), NutRoller::LANE_HALF);
            // Looks at each pair of lanes once and counts those closer than the gap; three lanes
            // make three pairs.
            for (size_t j = 0; j < i; ++j) close += std::abs(lanes[i] - lanes[j]) < NutRoller::LANE_GAP;
        }
        EXPECT_EQ(close, 0) << "seed " << seed << ": six redraws always found room for three lanes";
    }
    // Side -1 is the left edge, from which the nut rolls toward +x at 6 to 8 m/s.
    LooseBody* nut = nuts->spawn_nut(-1, 2.0f);
    EXPECT_NEAR(nut->global_position().x, -NutRoller::EDGE_X, 1e-4f) << "a world number at any table size";
    EXPECT_NEAR(nut->global_position().y, 0.6f, 1e-4f);
    EXPECT_NEAR(nut->global_position().z, 2.0f, 1e-4f);
    EXPECT_GE(nut->linear_velocity().x, 6.0f);
    EXPECT_LE(nut->linear_velocity().x, 8.0f);
    // Rolling toward +x needs a negative spin about z, which moves the top of the nut forward.
    EXPECT_NEAR(nut->angular_velocity().z, -14.0f, 1e-4f);
}

TEST(NutRoller, AVolleyRollsStaggeredNutsAndSoundsOnce) {
    HazardWorld w;
    auto* nuts = w.add<NutRoller>();
    w.car({30, 0, 30});
    HazardWorld::wake(*nuts);
    nuts->_timer = 0.001;
    w.frames(1);
    const size_t first = children_of<LooseBody>(*nuts, "Nut").size();
    EXPECT_EQ(first, 1u) << "the first nut at once";
    ASSERT_EQ(w.count("nut_roll"), 1);
    EXPECT_NEAR(std::abs(w.last("nut_roll")->pos.x), NutRoller::EDGE_X, 1e-4f);
    // The rest of the volley follows with delays; 40 frames give it 0.67 s to finish.
    w.frames(40);
    const size_t all = children_of<LooseBody>(*nuts, "Nut").size();
    EXPECT_GE(all, 2u);
    EXPECT_LE(all, 3u);
    EXPECT_EQ(w.count("nut_roll"), 1);
}

TEST(NutRoller, ARemovedHazardMakesNoDelayedNut) {
    HazardWorld w;
    auto* nuts = w.add<NutRoller>();
    w.car({30, 0, 30});
    HazardWorld::wake(*nuts);
    nuts->_timer = 0.001;
    w.frames(1);
    auto* root = w.tree.root();
    int before = 0;
    // Searches the whole tree, since a late nut need not appear under the hazard.
    root->visit_descendants(true, [&](eng::Node* n) {
        before += n->name().rfind("Nut", 0) == 0 && dynamic_cast<LooseBody*>(n);
        return true;
    });
    // Removed after the first nut but before the others are due, so their delayed spawns come up
    // with the hazard gone.
    nuts->queue_free();
    w.frames(60);
    int after = 0;
    root->visit_descendants(true, [&](eng::Node* n) {
        // Counts loose bodies whatever their name. Zero also shows that the first nut went away
        // with its hazard.
        after += dynamic_cast<LooseBody*>(n) != nullptr;
        return true;
    });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
}

TEST(LooseBody, FallenOrOldBodiesAreRemoved) {
    HazardWorld w;
    auto* nuts = w.add<NutRoller>();
    // The two nuts start on separate lanes, 3 m apart, so neither disturbs the other.
    LooseBody* fallen = nuts->spawn_nut(1, 0.0f);
    LooseBody* old = nuts->spawn_nut(1, 3.0f);
    w.frames(1);
    fallen->set_global_position({0, -13, 0});
    // There is no table to hold it up. Floating keeps it above the height limit, so only its age
    // can remove it.
    old->set_gravity_scale(0.0f);
    w.frames(40);
    EXPECT_EQ(children_of<LooseBody>(*nuts, "Nut").size(), 1u) << "below -12: gone at the next check";
    // 41 frames have already passed, so twelve more seconds take the nut beyond its lifetime.
    w.frames(12 * 60);
    EXPECT_TRUE(children_of<LooseBody>(*nuts, "Nut").empty()) << "a nut lives 12 s";
}

TEST(XmasOrnaments, BellsOnceThenVolleysRollingFromTheEdges) {
    HazardWorld w;
    auto* orn = w.add<XmasOrnaments>();
    w.car({30, 0, 30});
    HazardWorld::wake(*orn);
    orn->_timer = 0.001;
    w.frames(1);
    EXPECT_EQ(w.count("jingle_bells"), 1);
    ASSERT_EQ(w.count("nut_roll"), 1);
    EXPECT_NEAR(w.last("nut_roll")->pos.z, -6.0f, 1e-4f) << "the sound comes from the back edge";
    EXPECT_DOUBLE_EQ(w.last("nut_roll")->strength, 0.8);
    w.frames(60);
    // The volley has gone on for a second, yet the bells are not heard again.
    EXPECT_EQ(w.count("jingle_bells"), 1);
    const auto balls = children_of<LooseBody>(*orn, "Ornament");
    ASSERT_GE(balls.size(), 2u);
    for (LooseBody* b : balls) {
        // No table under them here: they fall, but keep their rolling speed across.
        const eng::Vec3 v = b->linear_velocity();
        const float speed = glm::length(eng::Vec3(v.x, 0, v.z));
        EXPECT_GE(speed, 4.9f);
        EXPECT_LE(speed, 6.6f);
    }
    for (uint64_t seed = 1; seed < 30; ++seed) {
        orn->rng().set_seed(seed);
        // The second argument limits how far a lane may lie from the middle.
        const auto lanes = orn->choose_lanes(3, 5.0f);
        for (float l : lanes) EXPECT_LE(std::abs(l), 5.0f);
    }
}

TEST(XmasOrnaments, EachRollsForwardAlongItsDirection) {
    HazardWorld w;
    auto* orn = w.add<XmasOrnaments>();
    struct Case {
        const char* name;
        eng::Vec3 start, dir;
    };
    const Case cases[] = {{"along z from the back", {2, 0, -6.1f}, {0, 0, 1}},
                          {"along x from the right", {10.7f, 0, 1}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        LooseBody* b = orn->spawn_ornament(1, c.start, c.dir);
        const eng::Vec3 v = b->linear_velocity();
        const eng::Vec3 spin = b->angular_velocity();
        // Rolling forward: the spin carries the bottom point backward, the top forward.
        const eng::Vec3 top_motion = glm::cross(spin, eng::Vec3(0, 0.5f, 0));
        // Toward +z the spin is about +x: (12, 0, 0) cross (0, 0.5, 0) gives (0, 0, 6), along the
        // direction. The wrong sign would give -6 and a ball spinning against its own travel.
        EXPECT_GT(glm::dot(top_motion, c.dir), 0.0f) << c.name;
        EXPECT_GT(glm::dot(v, c.dir), 4.9f) << c.name;
        EXPECT_NEAR(glm::length(spin), 12.0f, 1e-3f) << c.name;
        // Both starts have y = 0, so the height comes from the spawn itself and not from the
        // caller.
        EXPECT_NEAR(b->global_position().y, 0.52f, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace pf
