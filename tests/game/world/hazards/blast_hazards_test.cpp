// Balloons, cracker and bubbles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigid_body_3d.h"
#include "game/world/hazards/balloons.h"
#include "game/world/hazards/bubbles.h"
#include "game/world/hazards/cracker.h"
#include "hazard_fixture.h"

namespace pf {
namespace {

using test::DT;
using test::HazardWorld;

// Counts the balloon nodes still in play under the hazard, as opposed to the entries in its own
// list. Nodes queued for deletion remain children for a while and are skipped.
int balloon_nodes(const Balloons& b) {
    int n = 0;
    for (const auto& c : b.children()) n += c->has_meta(Balloons::META) && !c->is_queued_for_deletion();
    return n;
}

TEST(Balloons, NeverMoreThanThreeEvenWhenOneFallsAsAnotherIsDue) {
    HazardWorld w;
    auto* b = w.add<Balloons>();
    // A hazard needs a car in the scene to be active. This one is far away, so it touches no
    // balloon.
    w.car({40, 0, 40});
    HazardWorld::wake(*b);
    ASSERT_EQ(b->balloons().size(), 3u);
    // One popped a while ago and is about to come back; another falls off in the same step.
    b->retire(b->balloons()[0], 0.001);
    b->balloons()[0]->set_global_position({0, -11, 0});
    w.steps(1);
    EXPECT_EQ(b->balloons().size() + b->_respawn.size(), 3u);
    // Two were in play and one was waiting. In this step the waiting one returns and the fallen
    // one starts to wait, which again gives two and one.
    EXPECT_EQ(b->balloons().size(), 2u);
    EXPECT_LE(balloon_nodes(*b), 3) << "the fallen one is out of play at once, not at the frame's end";
    // Popping the same balloon twice (two contacts in one step) takes it out once.
    eng::RigidBody3D* left = b->balloons()[0];
    b->pop(left);
    b->pop(left);
    EXPECT_EQ(b->balloons().size() + b->_respawn.size(), 3u);
    // Twenty seconds of frames. The sum of balloons in play and waiting is checked in every frame,
    // since a surplus could appear briefly and be gone by the end.
    for (int i = 0; i < 60 * 20; ++i) {
        w.frames(1);
        ASSERT_EQ(b->balloons().size() + b->_respawn.size(), 3u) << "frame " << i;
        ASSERT_LE(balloon_nodes(*b), 3) << "frame " << i;
    }
    EXPECT_EQ(b->balloons().size(), 3u) << "all came back";
}

TEST(Balloons, APopThrowsNearCarsOutwardLessWithDistance) {
    struct Case {
        const char* name;
        float distance;
        float push;  // horizontal change of speed; 0 for none
    };
    // The push is (1 - distance / 3.2) * 7 + 2: 9 at the centre, 0.5 * 7 + 2 = 5.5 at 1.6 m, and
    // still above 2 near the edge. Beyond 3.2 m it drops straight to nothing.
    const Case cases[] = {{"right under it", 0.0f, 9.0f},
                          {"half way", 1.6f, 5.5f},
                          {"near the edge", 3.0f, (1 - 3.0f / 3.2f) * 7 + 2},
                          {"out of reach", 3.3f, 0.0f}};
    for (const Case& c : cases) {
        HazardWorld w(1.5f);
        auto* b = w.add<Balloons>();
        HazardWorld::wake(*b);
        eng::RigidBody3D* balloon = b->balloons()[0];
        const eng::Vec3 at = balloon->global_position();
        // (0.6, 0, -0.8) has length 1, so the car stands exactly c.distance away on the ground
        // plane and 1.5 below the balloon.
        auto* car = w.car(at + eng::Vec3(0.6f * c.distance, -1.5f, -0.8f * c.distance));
        w.steps(1);
        car->set_linear_velocity(eng::Vec3(0.0f));
        const eng::Vec3 centre = balloon->global_position();
        // The step may have moved both bodies, so the car is stopped and placed again relative to
        // where the balloon is now. Otherwise the measured speed would not belong to the distance
        // in the row.
        car->set_global_position(centre + eng::Vec3(0.6f * c.distance, -1.5f, -0.8f * c.distance));
        b->pop(balloon);
        const eng::Vec3 v = car->linear_velocity();
        EXPECT_NEAR(glm::length(eng::Vec3(v.x, 0, v.z)), c.push, 1e-3f)
            << c.name << ": a world radius at s = 1.5";
        // The upward part is the same 1.8 for every car in reach and does not shrink with
        // distance.
        EXPECT_NEAR(v.y, c.push > 0 ? 1.8f : 0.0f, 1e-4f) << c.name;
        // Straight under the balloon there is no outward direction to compare with. The car is
        // still pushed sideways at full strength there.
        if (c.push > 0 && c.distance > 0) {
            EXPECT_GT(glm::dot(eng::Vec3(v.x, 0, v.z), eng::Vec3(0.6f, 0, -0.8f)), 0.0f)
                << c.name << " outward";
        }
        EXPECT_TRUE(test::finite(v));
        EXPECT_EQ(w.count("balloon_pop"), 1) << c.name;
        // A pop leaves no mark on the car, unlike the cracker and the bubbles, which put their
        // names in last_hazard.
        EXPECT_TRUE(car->last_hazard.empty());
    }
}

TEST(Balloons, OnlyAHardHitOrABoostPops) {
    struct Case {
        const char* name;
        float speed;
        bool boosting, alive, active, pops;
    };
    // The speed limit lies between 1.5 and 2.1, and boosting lets the slower touch pop as well. An
    // eliminated car and a sleeping hazard are given 5.0, so speed cannot be what stops them.
    const Case cases[] = {{"gentle touch", 1.5f, false, true, true, false},
                          {"gentle touch while boosting", 1.5f, true, true, true, true},
                          {"hard hit", 2.1f, false, true, true, true},
                          {"eliminated car", 5.0f, false, false, true, false},
                          {"before the hazard wakes", 5.0f, false, true, false, false}};
    for (const Case& c : cases) {
        HazardWorld w;
        auto* b = w.add<Balloons>();
        auto* car = w.car({30, 0, 30});
        car->boosting = c.boosting;
        car->alive = c.alive;
        // The balloons exist before the hazard wakes, so the last row can report a contact with
        // one that must not pop yet.
        if (c.active) HazardWorld::wake(*b);
        eng::RigidBody3D* balloon = b->balloons()[1];
        w.steps(1);
        car->set_linear_velocity({c.speed, 0, 0});
        balloon->set_linear_velocity(eng::Vec3(0.0f));
        w.steps(1);
        // The contact is reported by hand because the car is about 30 m away on both axes. No real
        // collision can add a pop of its own.
        b->on_balloon_contact(balloon, car);
        EXPECT_EQ(w.count("balloon_pop"), c.pops ? 1 : 0) << c.name;
        EXPECT_EQ(b->balloons().size(), c.pops ? 2u : 3u) << c.name;
    }
}

TEST(Cracker, TheBangReachesThreeTimesTheTableSize) {
    struct Case {
        const char* name;
        eng::Vec3 offset;
        float push;  // horizontal; negative for untouched
    };
    // The blast radius grows with the table, here by 1.5, while the reach of a balloon's pop stays
    // the same at that size.
    const float r = Cracker::BLAST_R * 1.5f;
    // The push falls from 7.5 at the centre only to half of that at the rim, so 4.4 still gets a
    // clear shove and 4.6 gets none. The last row is near enough on the ground but too high up.
    const Case cases[] = {{"at the centre", {0, 0.5f, 0}, 7.5f},
                          {"inside", {0, 0.5f, 2.25f}, 7.5f * (1 - 0.5f * 2.25f / r)},
                          {"at the rim", {4.4f, 0.5f, 0}, 7.5f * (1 - 0.5f * 4.4f / r)},
                          {"beyond the rim", {4.6f, 0.5f, 0}, -1},
                          {"high above", {1, 2.1f, 0}, -1}};
    for (const Case& c : cases) {
        HazardWorld w(1.5f);
        auto* cr = w.add<Cracker>();
        auto* car = w.car(c.offset);
        HazardWorld::wake(*cr);
        // The cracker is put at the origin, so each offset in the table is also the distance from
        // the blast.
        cr->place({0, 0, 0});
        EXPECT_EQ(w.count("bomb_tick"), 1);
        w.steps(1);
        car->set_linear_velocity(eng::Vec3(0.0f));
        car->set_global_position(c.offset);
        // Called directly, so the fuse plays no part and nothing moves between placing the car and
        // reading its speed.
        cr->bang();
        const eng::Vec3 v = car->linear_velocity();
        EXPECT_TRUE(test::finite(v)) << c.name;
        if (c.push < 0) {
            // The speed was set to zero and no step has run since, so an untouched car can be
            // compared exactly.
            EXPECT_EQ(glm::length(v), 0.0f) << c.name;
            EXPECT_TRUE(car->last_hazard.empty()) << c.name;
        } else {
            EXPECT_NEAR(glm::length(eng::Vec3(v.x, 0, v.z)), c.push, 1e-3f) << c.name;
            EXPECT_NEAR(v.y, Cracker::LIFT, 1e-4f) << c.name;
            EXPECT_EQ(car->last_hazard, "cracker") << c.name;
        }
        EXPECT_EQ(w.count("bomb_explode"), 1);
        EXPECT_EQ(w.count("pop"), 1);
        EXPECT_FALSE(cr->item()->visible);
        EXPECT_EQ(cr->_state, Cracker::WAIT);
    }
}

TEST(Cracker, ItThrowsLooseBodiesAndFusesForTwoSeconds) {
    HazardWorld w;
    auto* cr = w.add<Cracker>();
    w.car({30, 0.5f, 30});
    auto* gift = w.tree.root()->add<eng::RigidBody3D>("Gift");
    gift->add_to_group("hazard_body");
    // Without gravity the gift stays level while the fuse burns, and any upward speed at the end
    // comes from the bang.
    gift->set_gravity_scale(0.0f);
    gift->set_global_position({2, 0, 0});
    HazardWorld::wake(*cr);
    // Shortens the wait to less than a step, so the cracker appears in the next one.
    cr->_timer = 0.001;
    w.steps(1);
    ASSERT_EQ(cr->_state, Cracker::FUSING);
    EXPECT_TRUE(cr->item()->visible);
    const eng::Vec3 at = cr->item()->global_position();
    // The cracker picks its own spot, so the gift is moved to 2 m beside it once that spot is
    // known.
    gift->set_global_position(at + eng::Vec3(2, 0, 0));
    w.steps(1);
    gift->set_linear_velocity(eng::Vec3(0.0f));
    // One step of the fuse has already run. With 2 * 60 - 3 = 117 more, two seconds are not quite
    // over, and the three steps that follow carry it past the end.
    w.steps(int(Cracker::FUSE * 60) - 3);
    EXPECT_EQ(w.count("bomb_explode"), 0);
    EXPECT_NEAR(cr->item()->scale().x, 1.0f, 1e-5f) << "grown in a quarter second";
    w.steps(3);
    EXPECT_EQ(w.count("bomb_explode"), 1);
    EXPECT_GT(gift->linear_velocity().x, 3.5f);
    EXPECT_GT(gift->linear_velocity().y, 1.5f);
}

TEST(Cracker, ItShowsUpAwayFromTheCars) {
    HazardWorld w;
    auto* cr = w.add<Cracker>();
    // Seven by five cars cover the whole area that points are drawn from. With 3 m and 2.5 m
    // between them, no point inside is more than about 1.95 m from the nearest car.
    for (float x = -9; x <= 9; x += 3)
        for (float z = -5; z <= 5; z += 2.5f) w.car({x, 0.5f, z});
    // A second generator with the same seed yields the same numbers, so the test can draw the same
    // twelve candidates. If choose_point() drew in another order or more often, the two would part
    // ways.
    eng::Random same(77);
    cr->rng().set_seed(77);
    const eng::Vec3 p = cr->choose_point();
    // With cars everywhere no point is 4 m clear: the farthest of the twelve is kept.
    float best = -1;
    for (int i = 0; i < 12; ++i) {
        const eng::Vec3 q(float(same.randf_range(-8.5, 8.5)), 0, float(same.randf_range(-4.5, 4.5)));
        // Starts above any distance possible here, so the first car always replaces it.
        float d = 99;
        for (const auto& c : cr->alive_cars()) {
            const eng::Vec3 off = c.body->global_position() - q;
            d = std::min(d, glm::length(eng::Vec3(off.x, 0, off.z)));
        }
        best = std::max(best, d);
    }
    float got = 99;
    for (const auto& c : cr->alive_cars()) {
        const eng::Vec3 off = c.body->global_position() - p;
        got = std::min(got, glm::length(eng::Vec3(off.x, 0, off.z)));
    }
    // Compares the distance to the nearest car and not the point itself, which is the quantity the
    // choice is made by.
    EXPECT_FLOAT_EQ(got, best);

    HazardWorld empty;
    auto* alone = empty.add<Cracker>();
    alone->rng().set_seed(5);
    eng::Random first(5);
    const eng::Vec3 q(float(first.randf_range(-8.5, 8.5)), 0, float(first.randf_range(-4.5, 4.5)));
    EXPECT_LT(glm::length(alone->choose_point() - q), 1e-5f) << "no car: the first point tried";
}

TEST(Bubbles, ABurstLiftsAndPushesCarsStandingInIt) {
    struct Case {
        const char* name;
        eng::Vec3 offset;  // from the spot, world
        float lift, out;   // m/s² expected; out < 0: untouched
    };
    // The lift shrinks with height, 15 * (1 - y / 2.5): 15 on the ground, 7.5 at 1.25 and 0 at
    // 2.5. The outward push stays at 5 up to that height, and even in the exact middle, where no
    // direction is given.
    const Case cases[] = {{"on the spot's edge", {1.0f, 0, 0}, 15.0f, 5.0f},
                          {"half way up", {0, 1.25f, 1.0f}, 7.5f, 5.0f},
                          {"at the top of the burst", {1.0f, 2.5f, 0}, 0.0f, 5.0f},
                          {"above the burst", {1.0f, 2.6f, 0}, 0.0f, -1},
                          {"right in the middle", {0, 0, 0}, 15.0f, 5.0f},
                          {"beyond its reach", {1.8f, 0, 0}, 0.0f, -1}};
    for (const Case& c : cases) {
        HazardWorld w;
        auto* b = w.add<Bubbles>();
        auto* car = w.car(c.offset);
        HazardWorld::wake(*b);
        // The spot is moved to the origin so that the offsets hold as world positions.
        b->spot()->set_position({0, 0, 0});
        w.steps(1);
        car->set_linear_velocity(eng::Vec3(0.0f));
        car->set_global_position(c.offset);
        // Sets the hazard in the middle of a burst by hand, which skips the wait and the warning.
        b->_state = Bubbles::BURSTING;
        b->_t = 0.5;
        w.steps(1);
        // The car starts at rest and one step passes, so its speed divided by the step length is
        // the acceleration it was given. A lift of 15 shows up as only 0.25 m/s.
        const eng::Vec3 a = car->linear_velocity() / DT;
        if (c.out < 0) {
            EXPECT_LT(glm::length(a), 1e-3f) << c.name;
            EXPECT_TRUE(car->last_hazard.empty()) << c.name;
            continue;
        }
        EXPECT_NEAR(a.y, c.lift, 0.02f) << c.name;
        EXPECT_NEAR(glm::length(eng::Vec3(a.x, 0, a.z)), c.out, 0.02f) << c.name;
        EXPECT_EQ(car->last_hazard, "bubbles") << c.name;
    }
}

TEST(Bubbles, WarnsThenBurstsThenRests_WithAtMostNineBubblesAtLowQuality) {
    HazardWorld w;
    auto* b = w.add<Bubbles>();
    w.car({40, 0, 40});
    HazardWorld::wake(*b);
    b->_timer = 0.001;
    w.steps(1);
    ASSERT_EQ(b->_state, Bubbles::WARNING);
    EXPECT_TRUE(b->spot()->visible);
    ASSERT_EQ(w.count("bubble"), 1);
    EXPECT_DOUBLE_EQ(w.last("bubble")->strength, 0.4);
    // The warning lasts about a second and a half, 90 steps, and one more makes sure that the
    // burst has begun.
    w.steps(91);
    ASSERT_EQ(b->_state, Bubbles::BURSTING);
    EXPECT_DOUBLE_EQ(w.last("bubble")->strength, 1.0);
    size_t most = 0;
    // The count rises and falls as bubbles are released and expire, so the highest value is
    // tracked through the burst.
    for (int i = 0; i < 97; ++i) {
        w.steps(1);
        most = std::max(most, b->_bubbles.size());
    }
    EXPECT_EQ(b->_state, Bubbles::WAIT);
    EXPECT_FALSE(b->spot()->visible);
    EXPECT_EQ(most, 9u) << "13 releases in a burst, nine alive at most";
    // 140 steps are about 2.33 s, longer than one bubble's life, so even one released at the very
    // end of the burst is gone.
    w.steps(2 * 60 + 20);
    EXPECT_TRUE(b->_bubbles.empty()) << "each bubble lives 2.2 s";
}

}  // namespace
}  // namespace pf
