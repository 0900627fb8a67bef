// What each power-up does to a car on a real physics table, and what the display is told.
#include <gtest/gtest.h>

#include "engine/physics/static_body_3d.h"
#include "engine/scene/headless_runner.h"
#include "game/core/catalog.h"
#include "game/match/car.h"
#include "game/match/car_horn_emote.h"
#include "game/match/powerup_pickup.h"
#include "game/match/surface_zone.h"

using pf::Car;

namespace {

// Applies power-ups and car specials on a flat slab and checks both the physical effect on the
// cars around and the panel state the display reads. Cars are added by car() and stepped briefly,
// then an effect is started through apply_powerup(), a pickup, the horn or the boost input.
// Instant results are read at once, timed ones after more stepping. Patches and pickups live in
// the same tree as the cars, so tests find them through groups or watch their lifetime handles.
struct PowerupTable : ::testing::Test {
    eng::HeadlessRunner run;
    void SetUp() override {
        auto* top = run.tree.root()->add<eng::StaticBody3D>("Table");
        top->add_shape(eng::Shape::box({40, 1, 30}), eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
        top->set_friction(0.8f);
    }
    Car* car(const eng::Vec3& pos, const eng::Vec3& facing = {0, 0, -1}, const std::string& id = "rally") {
        auto c = std::make_unique<Car>();
        c->setup(id, false, 2);
        eng::Vec3 z = -glm::normalize(facing);
        c->set_transform(
            eng::Transform{eng::Mat3(glm::cross(eng::Vec3(0, 1, 0), z), eng::Vec3(0, 1, 0), z), pos});
        Car* raw = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
        raw->controls_enabled = true;
        return raw;
    }
    // Horizontal speed only, so falling or bouncing does not count.
    static double flat_speed(Car* c) {
        eng::Vec3 v = c->linear_velocity();
        return std::hypot(v.x, v.z);
    }
};

}  // namespace

TEST_F(PowerupTable, TimedKindsShowTheirPanelInstantKindsLeaveItAlone) {
    struct Row {
        const char* kind;
        const char* shown;  // "" = no panel
        double max;
    } rows[] = {{"battery", "", 0},        {"honey", "", 0},     {"fan", "", 0},
                {"magnet", "magnet", 4},   {"ice", "ice", 3},    {"bubble", "bubble", 8},
                {"feather", "feather", 2}, {"tires", "tires", 5}};
    for (const Row& r : rows) {
        Car* me = car({-4, 0.2f, 0});
        // A rival gives the kinds that act on other cars something to work on.
        car({4, 0.2f, 0});
        run.step(2);
        std::vector<std::string> taken;
        me->powerup_taken.connect(me, [&taken](std::string k) { taken.push_back(k); });
        me->apply_powerup(r.kind);
        EXPECT_EQ(taken, std::vector<std::string>{r.kind});
        EXPECT_EQ(me->active_powerup, r.shown) << r.kind;
        if (r.max > 0) {
            EXPECT_EQ(me->active_powerup_max, r.max);
            EXPECT_NEAR(me->powerup_fraction(), 1.0, 1e-6) << r.kind;
            // Half the time must leave half the bar: for ice 1.5 s of 3. The 0.1 s added to the
            // second half takes the clock safely past the end despite step rounding.
            run.step_seconds(r.max / 2);
            EXPECT_NEAR(me->powerup_fraction(), 0.5, 0.03) << r.kind;
            run.step_seconds(r.max / 2 + 0.1);
            EXPECT_EQ(me->active_powerup, "") << r.kind;
        } else {
            EXPECT_EQ(me->powerup_fraction(), 0.0);
        }
        // Cars and dropped patches are both removed, and the step carries that out, so leftovers
        // of one row cannot affect the next.
        for (eng::Node* n : run.tree.nodes_in_group("cars")) n->queue_free();
        for (eng::Node* n : run.tree.nodes_in_group("surface_zone")) n->queue_free();
        run.step(1);
    }
}

TEST_F(PowerupTable, BatteryDuringMagnetRefillsBoostAndKeepsTheMagnetShown) {
    Car* me = car({0, 0.2f, 0});
    run.step(2);
    me->boost = 0.1;
    me->apply_powerup("magnet");
    run.step_seconds(1.0);
    me->apply_powerup("battery");
    EXPECT_EQ(me->boost, 1.0);
    EXPECT_EQ(me->active_powerup, "magnet");
    // One of the magnet's four seconds is gone, so 3 / 4 remains. The battery must neither restart
    // that clock nor clear it.
    EXPECT_NEAR(me->powerup_fraction(), 0.75, 0.02);
}

TEST_F(PowerupTable, IceSlidesRivalsAndItsPanelFollowsTheLongestLiveSlip) {
    Car* me = car({0, 0.2f, 0});
    Car* a = car({5, 0.2f, 0});
    Car* b = car({-5, 0.2f, 0});
    run.step(2);
    me->apply_powerup("ice");
    // Each rival gets the full time at once, while the user keeps its grip.
    EXPECT_EQ(a->slip_time, 3.0);
    EXPECT_EQ(b->slip_time, 3.0);
    EXPECT_EQ(me->slip_time, 0.0);
    run.step_seconds(1.5);
    b->slip_time = 2.9;  // slipping for another reason keeps the panel up
    // The first rival is down to about 1.5 s, so the bar has to follow the second one's 2.9 s,
    // about 0.97.
    EXPECT_NEAR(me->powerup_fraction(), 2.9 / 3.0, 1e-6);
    b->teleport(eng::Transform{eng::Mat3(1.0f), {-5, -5, 0}});  // falls off: no longer holds it up
    // Steps are needed for the fall to be noticed and the car to be taken out of play.
    run.step(2);
    EXPECT_FALSE(b->alive);
    EXPECT_NEAR(me->powerup_fraction(), a->slip_time / 3.0, 1e-6);
    // With the fallen car ignored, the first rival's slip of just under 1.5 s gives slightly less
    // than half.
    EXPECT_LT(me->powerup_fraction(), 0.5);
}

TEST_F(PowerupTable, FanBlowsARivalAheadLeavesOneAtFortyDegreesAndPopsAShield) {
    Car* me = car({0, 0.2f, 0}, {0, 0, -1});
    Car* ahead = car({0, 0.2f, -5});
    const double a40 = 40.0 * 3.14159265358979 / 180.0;
    // Six units away at 40 degrees to the right of the nose: about (3.86, 0.2, -4.60).
    Car* aside = car({float(6 * std::sin(a40)), 0.2f, float(-6 * std::cos(a40))});
    // Only about 7 degrees off the nose, so it is well inside the fan's direction.
    Car* shielded = car({-1.0f, 0.2f, -8});
    run.step_seconds(0.5);
    shielded->shield_time = 5.0;
    me->apply_powerup("fan");
    // Read without a step in between: the blast has done its work when apply_powerup() returns.
    EXPECT_EQ(ahead->last_hit_by(), me);
    EXPECT_EQ(aside->last_hit_by(), nullptr);
    EXPECT_EQ(shielded->shield_time, 0.0);
    EXPECT_EQ(shielded->last_hit_by(), nullptr);
    // power 0.65 at 5 m: the horizontal push is 0.65 x mass x 7 along (0.8 fwd + 0.4 dir) = 1.2 forward
    EXPECT_NEAR(-ahead->linear_velocity().z, 0.65 * 7 * 1.2 * ahead->knock_resist, 0.25);
    EXPECT_LT(aside->linear_velocity().z, 0.05f);
    EXPECT_GT(me->linear_velocity().z, 0.5f);  // bounced back by the shield
    EXPECT_NE(me->find_child("FanBurst", false), nullptr);
    // The burst is a child node that must remove itself, or repeated use would pile them up.
    run.step_seconds(1.1);
    EXPECT_EQ(me->find_child("FanBurst", false), nullptr);
}

TEST_F(PowerupTable, HoneyLiesBehindAndSlowsOthersButNeverItsDropper) {
    Car* me = car({0, 0.2f, 0}, {0, 0, -1});
    run.step(2);
    me->apply_powerup("honey");
    auto zones = run.tree.nodes_in_group(pf::SurfaceZone::GROUP);
    ASSERT_EQ(zones.size(), 1u);
    auto* z = static_cast<pf::SurfaceZone*>(zones[0]);
    // The car faces -z, so behind it is +z.
    EXPECT_NEAR(z->global_position().z, 2.2f, 0.05f);
    EXPECT_EQ(z->owner(), me);
    EXPECT_EQ(z->radius(), 1.7);
    Car* other = car({0, 0.2f, 2.2f});
    // Puts the dropper 0.2 from the centre of its own patch, well within the 1.7 radius, so only
    // ownership can spare it the drag.
    me->teleport(eng::Transform{me->global_transform().basis, {0, 0.2f, 2.0f}});
    run.step(2);
    EXPECT_EQ(me->surface_drag, 0.0);
    EXPECT_EQ(other->surface_drag, 0.85);
}

TEST_F(PowerupTable, MagnetPullsARivalInRange) {
    Car* me = car({0, 0.2f, 0});
    Car* near = car({5, 0.2f, 0});
    Car* far = car({-12, 0.2f, 0});
    run.step_seconds(0.5);
    me->apply_powerup("magnet");
    run.step_seconds(0.5);
    // The user stands at the origin, so a pull on a car at x = 5 shows as negative x speed; the
    // one 12 away stays put.
    EXPECT_LT(near->linear_velocity().x, -1.0f);
    EXPECT_NEAR(far->linear_velocity().x, 0.0f, 0.1f);
}

TEST_F(PowerupTable, BubbleThenHitPopsAtOnceAndThePanelClearsNextStep) {
    Car* me = car({0, 0.2f, 0});
    Car* rival = car({5, 0.2f, 0});
    run.step(2);
    me->apply_powerup("bubble");
    EXPECT_EQ(me->shield_time, 8.0);
    EXPECT_FALSE(me->receive_hit({5, 0, 0}, rival));
    EXPECT_EQ(me->shield_time, 0.0);
    // The hit empties the shield itself, but the panel is only brought up to date when the car
    // steps.
    run.step(1);
    EXPECT_EQ(me->active_powerup, "");
}

TEST_F(PowerupTable, APickupGoesToTheFirstAliveCarOnly) {
    Car* first = car({0, 0.2f, 0});
    Car* second = car({3, 0.2f, 0});
    Car* dead = car({-3, 0.2f, 0});
    run.step(2);
    dead->alive = false;
    auto* pick = run.tree.root()->add<pf::PowerupPickup>("tires");
    int taken = 0;
    pick->picked_up.connect(pick, [&taken](Car*) { ++taken; });
    // Calling the handler directly fixes the order of arrival, which overlaps in the simulation
    // would not. A car out of play must leave the pickup there for others.
    pick->on_body_entered(dead);
    EXPECT_FALSE(pick->taken());
    pick->on_body_entered(first);
    // Comes before any step, so the pickup still exists and has to refuse by its own taken state.
    pick->on_body_entered(second);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(first->active_powerup, "tires");
    EXPECT_EQ(second->active_powerup, "");
    // The handle is fetched while the pickup is alive and can be asked afterwards without touching
    // the deleted node.
    auto life = pick->lifetime();
    run.step(1);
    EXPECT_TRUE(life.expired());
}

TEST_F(PowerupTable, ACarDrivingThroughAPickupTakesIt) {
    Car* c = car({0, 0.2f, 3}, {0, 0, -1});
    auto* pick = run.tree.root()->add<pf::PowerupPickup>("magnet");
    pick->set_position({0, pf::PowerupPickup::HEIGHT, 0});
    auto life = pick->lifetime();
    c->throttle_input = 1.0;
    run.step_seconds(2.0);
    EXPECT_TRUE(life.expired());
    // The magnet lasts 4 s and the drive only 2 s, so the panel is still up whenever the pickup
    // was reached.
    EXPECT_EQ(c->active_powerup, "magnet");
}

TEST_F(PowerupTable, TheIceCreamCarLeavesAnIceTrailThatNeverSlidesItself) {
    Car* van = car({0, 0.2f, 8}, {0, 0, -1}, "icecream");
    run.step_seconds(0.3);
    EXPECT_TRUE(run.tree.nodes_in_group(pf::SurfaceZone::GROUP).empty());  // standing still: no trail
    van->throttle_input = 1.0;
    run.step_seconds(1.5);
    auto zones = run.tree.nodes_in_group(pf::SurfaceZone::GROUP);
    ASSERT_GE(zones.size(), 2u);
    for (eng::Node* n : zones) {
        auto* z = static_cast<pf::SurfaceZone*>(n);
        EXPECT_EQ(z->kind(), "ice");
        EXPECT_EQ(z->owner(), van);
        // The car drives towards -z, so a larger z is behind it.
        EXPECT_GT(z->global_position().z, van->global_position().z);  // behind it
    }
    EXPECT_EQ(van->surface_grip, 1.0);
    // Placed right on the last patch in the group: this car loses grip to 0.3 where the owner kept
    // 1.0.
    Car* follower = car({0, 0.2f, static_cast<pf::SurfaceZone*>(zones.back())->global_position().z});
    run.step(2);
    EXPECT_EQ(follower->surface_grip, 0.3);
}

TEST_F(PowerupTable, HonkingShowsTheNextFaceOnceAndTheBubblePopsAway) {
    auto c = std::make_unique<Car>();
    c->setup("taxi", true);
    Car* human = static_cast<Car*>(run.tree.root()->add_child(std::move(c)));
    human->teleport(eng::Transform{eng::Mat3(1.0f), {0, 0.2f, 0}});
    run.step(2);
    // No bubble exists until the first honk makes one.
    EXPECT_EQ(human->emote(), nullptr);
    human->honk();
    ASSERT_NE(human->emote(), nullptr);
    EXPECT_EQ(human->emote()->face(), 1);
    EXPECT_EQ(human->emote()->tint(), pf::COLOR_YELLOW);
    EXPECT_TRUE(human->emote()->visible);
    run.step_seconds(0.3);
    human->honk();  // within the cool-down: nothing
    // A refused honk must not advance the face either, so the next accepted one shows 2 and not 3.
    EXPECT_EQ(human->emote()->face(), 1);
    run.step_seconds(0.5);
    human->honk();
    EXPECT_EQ(human->emote()->face(), 2);
    run.step_seconds(1.6);
    // The bubble is hidden and kept, so the pointer stays usable.
    EXPECT_FALSE(human->emote()->visible);

    Car* computer = car({5, 0.2f, 0});
    computer->set_team(1);
    run.step(2);
    computer->honk();
    ASSERT_NE(computer->emote(), nullptr);
    // For a computer car only the range of the face is checked, not a sequence.
    EXPECT_GE(computer->emote()->face(), 0);
    EXPECT_LE(computer->emote()->face(), 3);
    EXPECT_EQ(computer->emote()->tint(), pf::TEAM_COLORS[1]);
    computer->teleport(eng::Transform{eng::Mat3(1.0f), {5, -5, 0}});
    run.step(2);
    // Going out of play hides the bubble well before its normal time is up.
    EXPECT_FALSE(computer->emote()->visible);
}

TEST_F(PowerupTable, TheTaxiBlastsOncePerPressAtMostEveryThreeSeconds) {
    Car* taxi = car({0, 0.2f, 0}, {0, 0, -1}, "taxi");
    run.step_seconds(0.5);
    // Reads the time of the last blast, in milliseconds, from the car's metadata; the fallback of
    // -100000 stands for no blast yet.
    auto blast_time = [&] { return taxi->get_meta("horn_t", int64_t(-100000)).as_int(); };
    taxi->boost_input = true;
    run.step_seconds(0.3);
    int64_t first = blast_time();
    EXPECT_GT(first, -100000);
    run.step_seconds(0.3);  // still held: no second blast
    EXPECT_EQ(blast_time(), first);
    taxi->boost_input = false;
    // The presses fall at 0, 2.0 and 3.5 s: 0.3 + 0.3 + 1.4 makes the second, and 0.2 + 1.3 more
    // the third.
    run.step_seconds(1.4);
    // Refilled so that an empty meter cannot be the reason for a missing blast.
    taxi->boost = 1.0;
    taxi->boost_input = true;  // a new press 2 s after: boost only
    run.step_seconds(0.2);
    EXPECT_EQ(blast_time(), first);
    taxi->boost_input = false;
    run.step_seconds(1.3);
    taxi->boost = 1.0;
    taxi->boost_input = true;  // more than 3 s after: blasts again
    run.step_seconds(0.2);
    EXPECT_GT(blast_time(), first + 3000);
}

TEST_F(PowerupTable, TheFireTrucksWaterPushesAShieldedCarAndCreditsNobody) {
    Car* truck = car({0, 0.2f, 0}, {0, 0, -1}, "firetruck");
    Car* target = car({0, 0.2f, -3});
    Car* aside = car({4, 0.2f, 0});
    run.step_seconds(0.5);
    target->shield_time = 5.0;
    truck->boost_input = true;
    run.step_seconds(0.4);
    EXPECT_LT(target->linear_velocity().z, -1.0f);
    // Unlike the fan, the water pushes without using up the shield and without claiming the hit.
    EXPECT_GT(target->shield_time, 0.0);
    EXPECT_EQ(target->last_hit_by(), nullptr);
    EXPECT_NEAR(aside->linear_velocity().x, 0.0f, 0.2f);
}
