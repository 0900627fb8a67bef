/*
 * Checks the rules that hazards inherit from HazardBase: when they become active, which cars they
 * see, how they push bodies and how they save particles at low quality. A small counting hazard
 * makes the active steps visible. The fixture supplies a world, cars and steps of a sixtieth of a
 * second, so times are checked by counting steps. The last test builds whole tables and compares
 * their node names, because bodies are looked up by path.
 */
#include "game/world/hazards/hazard_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/particles/particle_emitter_3d.h"
#include "game/world/hazards/bubbles.h"
#include "game/world/hazards/confetti.h"
#include "game/world/hazards/wind_gusts.h"
#include "game/world/props.h"
#include "hazard_fixture.h"

namespace pf {
namespace {

using test::FakeCar;
using test::HazardWorld;

// A hazard that counts its active steps.
struct Counter : HazardBase {
    int ticks = 0;
    Counter() : HazardBase("Counter") {}
    // Runs only in steps where the hazard is active, so the count stays at zero until it wakes.
    void _hazard_tick(double) override { ++ticks; }
};

TEST(HazardBase, WakesAfterItsStartDelayOnlyWhileCarsExist) {
    HazardWorld w;
    auto* h = w.add<Counter>();
    // One second longer than the start delay, so age alone would have been enough to wake it.
    w.steps(int(HazardBase::START_DELAY * 60) + 60);
    EXPECT_EQ(h->ticks, 0) << "no car in the scene: never active, whatever its age";
    EXPECT_FALSE(h->is_active());
    w.car({0, 1, 0});
    w.steps(1);
    // The delay had already run out without cars, so it does not start over when the first one
    // joins.
    EXPECT_EQ(h->ticks, 1) << "a car joined: active from the next step";
}

TEST(HazardBase, NothingHappensBeforeFourAndAHalfSecondsOfPlay) {
    HazardWorld w;
    w.car({0, 1, 0});
    auto* h = w.add<Counter>();
    // 269 steps are just under 4.5 s and 271 just over. Summing the step length can round either
    // way at 270, so one or two ticks are both accepted.
    w.steps(269);
    EXPECT_EQ(h->ticks, 0);
    w.steps(2);
    EXPECT_GE(h->ticks, 1);
    EXPECT_LE(h->ticks, 2);
}

TEST(HazardBase, APauseDefersTheWake) {
    HazardWorld w;
    w.car({0, 1, 0});
    auto* h = w.add<Counter>();
    w.frames(120);  // 2.0 s of play
    w.tree.paused = true;
    w.frames(600);  // ten seconds paused
    // The 600 paused frames add nothing to the age, which counts time played and not time passed.
    EXPECT_NEAR(h->_age, 2.0, 0.02);
    EXPECT_EQ(h->ticks, 0);
    w.tree.paused = false;
    // 120 + 145 = 265 frames make about 4.42 s of play, still short of 4.5. Ten more make about
    // 4.58 s.
    w.frames(145);
    EXPECT_EQ(h->ticks, 0) << "2.5 s of play are still due";
    w.frames(10);
    EXPECT_GT(h->ticks, 0);
}

TEST(HazardBase, EliminatedCarsKeepItActiveButAreNotLive) {
    HazardWorld w;
    auto* car = w.car({0, 1, 0});
    car->alive = false;
    auto* h = w.add<Counter>();
    HazardWorld::wake(*h);
    // Being active depends on all cars, while effects go by the live ones. If eliminated cars did
    // not count here, the hazard would fall asleep once the last car is out.
    EXPECT_TRUE(h->is_active());
    EXPECT_TRUE(h->alive_cars().empty());
    EXPECT_EQ(h->all_cars().size(), 1u);
}

// A hazard keeps what it worked out about the match's cars between steps: the list must still follow
// cars that come, are queued for freeing, are freed and are taken out of the scene and put back.
TEST(HazardBase, CarListFollowsCarsComingAndGoing) {
    HazardWorld w;
    auto* h = w.add<Counter>();
    // Asks the hazard anew on every call and keeps the order it returns, so a list that was not
    // refreshed shows up in the next comparison.
    auto bodies = [&] {
        std::vector<eng::RigidBody3D*> out;
        for (const HazardCarRef& c : h->all_cars()) out.push_back(c.body);
        return out;
    };
    EXPECT_TRUE(bodies().empty());
    FakeCar* a = w.car({0, 1, 0});
    FakeCar* b = w.car({2, 1, 0});
    EXPECT_EQ(bodies(), (std::vector<eng::RigidBody3D*>{a, b}));
    a->queue_free();
    EXPECT_EQ(bodies(), (std::vector<eng::RigidBody3D*>{b})) << "queued for freeing: out at once";
    // The step frees the first car for good. From here on its pointer must not be used, and the
    // hazard's list must not hold it either.
    w.steps(1);
    EXPECT_EQ(bodies(), (std::vector<eng::RigidBody3D*>{b}));
    FakeCar* c = w.car({-2, 1, 0});
    EXPECT_EQ(bodies(), (std::vector<eng::RigidBody3D*>{b, c}));
    // Holds the car while it is outside the scene, so that the same body can be put back below.
    auto held = b->parent()->remove_child(b);
    EXPECT_EQ(bodies(), (std::vector<eng::RigidBody3D*>{c}));
    w.tree.root()->add_child(std::move(held));
    EXPECT_EQ(bodies(), (std::vector<eng::RigidBody3D*>{c, b})) << "back in: last, as it joined again";
}

TEST(HazardBase, ZeroLengthDirectionsAreZeroNeverNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        eng::Vec3 v, want;
    };
    // The height is dropped first and the rest brought to length 1: (3, 7, 4) becomes (3, 0, 4)
    // with length 5, hence 0.6 and 0.8. A length near zero or one that is not a number gives the
    // zero vector, where a division would spread NaN to whatever is pushed.
    const Case cases[] = {
        {"straight up", {0, 5, 0}, {0, 0, 0}},   {"zero", {0, 0, 0}, {0, 0, 0}},
        {"tiny", {1e-9f, 0, -1e-9f}, {0, 0, 0}}, {"not a number", {nan, 0, 1}, {0, 0, 0}},
        {"slanted", {3, 7, 4}, {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        const eng::Vec3 d = HazardBase::flat_dir(c.v);
        EXPECT_TRUE(test::finite(d)) << c.name;
        EXPECT_LT(glm::length(d - c.want), 1e-5f) << c.name;
    }
}

TEST(HazardBase, PushesScaleWithMassAndNeverHandABodyANonFiniteChange) {
    HazardWorld w;
    auto* car = w.car({0, 1, 0});
    w.steps(1);
    EXPECT_TRUE(HazardBase::push_velocity(*car, {1, 2, 3}));
    EXPECT_LT(glm::length(car->linear_velocity() - eng::Vec3(1, 2, 3)), 1e-4f)
        << "the same change for any mass";
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(HazardBase::push_velocity(*car, {inf, 0, 0}));
    EXPECT_FALSE(HazardBase::push_velocity(*car, {0, nan, 0}));
    EXPECT_FALSE(HazardBase::push_acceleration(*car, {nan, 0, 0}));
    // 3e38 is itself a valid float, but the largest is about 3.4e38, so the product with the mass
    // overflows. The check therefore has to look at the product and not just at the input.
    EXPECT_FALSE(HazardBase::push_velocity(*car, {3e38f, 0, 0})) << "overflows once times the mass";
    // A refused push must leave nothing behind. A stored force would only reach speed and position
    // in the next step.
    w.steps(1);
    EXPECT_TRUE(test::finite(car->linear_velocity()));
    EXPECT_TRUE(test::finite(car->global_position()));
}

TEST(HazardBase, FewerParticlesAtLowQuality) {
    struct Case {
        const char* what;
        std::function<int(bool)> amount;
        int low, high;
    };
    const Case cases[] = {
        {"balloon confetti", [](bool low) { return balloon_confetti(low, eng::Color()).amount; }, 14, 34},
        {"cracker confetti", [](bool low) { return cracker_confetti(low).amount; }, 18, 44},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.amount(true), c.low) << c.what;
        EXPECT_EQ(c.amount(false), c.high) << c.what;
    }
    for (int quality : {0, 1, 2, 3}) {
        HazardWorld w;
        // Set before the hazards are added, so that they are built with this quality. The counts
        // are read without any step in between.
        w.game->settings().quality = quality;
        auto* wind = w.add<WindGusts>();
        auto* bubbles = w.add<Bubbles>();
        // Levels 0 and 1 count as low, so the limit is crossed between 1 and 2.
        const bool low = quality <= 1;
        EXPECT_EQ(wind->low_quality(), low) << quality;
        EXPECT_EQ(wind->leaves()->params().amount, low ? 14 : 36) << quality;
        EXPECT_EQ(wind->streaks()->params().amount, low ? 8 : 22) << quality;
        EXPECT_EQ(int(bubbles->foam().size()), low ? 10 : 16) << quality;
        EXPECT_EQ(bubbles->max_bubbles(), low ? 9 : 19) << quality;
    }
}

// Every node path below the table, in tree order.
std::vector<std::string> paths(const eng::Node& root) {
    std::vector<std::string> out;
    // A lambda cannot call itself by name, so it goes through a std::function captured by
    // reference. Each parent comes before its children.
    std::function<void(const eng::Node&, const std::string&)> walk = [&](const eng::Node& n,
                                                                         const std::string& p) {
        for (const auto& c : n.children()) {
            const std::string here = p + "/" + c->name();
            out.push_back(here);
            walk(*c, here);
        }
    };
    walk(root, "");
    return out;
}

TEST(HazardBase, TheSameTableBuiltTwiceGivesTheSameNodeNames) {
    for (const char* id :
         {"picnic", "workbench", "birthday", "christmas", "bathroom", "carousel", "kitchen"}) {
        std::vector<std::string> seen[2];
        // Both runs start from a fresh world, so names left over from the first cannot influence
        // the second.
        for (auto& names : seen) {
            HazardWorld w;
            auto* table = w.tree.root()->add_child(Props::build_table(id));
            w.steps(2);  // the hazards have built their bodies
            names = paths(*table);
        }
        // Compares the lists in order, so a node that moved among its siblings fails just like one
        // that was renamed.
        EXPECT_EQ(seen[0], seen[1]) << id;
    }
    // The bodies the LAN play finds by name.
    struct Case {
        const char* table;
        const char* path;
    };
    // The balloons share a base name and are told apart by the number added from the second one
    // on. The paths therefore depend on the order in which they are created.
    const Case bodies[] = {
        {"carousel", "Obstacles/LazySusan/SusanRig"}, {"bathroom", "Obstacles/RubberDuck/Duck"},
        {"workbench", "Obstacles/Vise/ViseJaw"},      {"birthday", "Obstacles/Balloons/Balloon"},
        {"birthday", "Obstacles/Balloons/Balloon2"},  {"birthday", "Obstacles/Balloons/Balloon3"}};
    for (const Case& c : bodies) {
        HazardWorld w;
        auto* table = w.tree.root()->add_child(Props::build_table(c.table));
        // One step is enough for the bodies to exist, without any car and long before the hazards
        // wake.
        w.steps(1);
        EXPECT_NE(table->get_node(c.path), nullptr) << c.table << "/" << c.path;
    }
}

}  // namespace
}  // namespace pf
