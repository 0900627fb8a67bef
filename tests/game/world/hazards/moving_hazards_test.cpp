// Lazy susan, rubber duck, vise and wasps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/static_body_3d.h"
#include "game/world/hazards/carousel.h"
#include "game/world/hazards/duck.h"
#include "game/world/hazards/vise.h"
#include "game/world/hazards/wasp.h"
#include "hazard_fixture.h"

namespace pf {
namespace {

using test::DT;
using test::HazardWorld;

// Each test puts one moving hazard into a small world, wakes it, and steps the physics until the
// state under test is reached. Waits drawn at random are cut short by writing the private timer or
// state, so the next step makes the change. Cars float without gravity or damping, so a velocity
// read after a step or a direct call is what the hazard gave them. Where an earlier step could
// have moved a car, its velocity is set back to zero first. Distances are world units, so a table
// scaled by 1.5 stretches them.
TEST(Carousel, TurnsIdleWithoutCarsThenCruisesAndSpurts) {
    HazardWorld w;
    auto* s = w.add<Carousel>();
    w.steps(60);
    EXPECT_NEAR(s->omega, Carousel::IDLE_SPEED, 1e-6) << "a menu table turns slowly: 0.3 reached in 0.25 s";
    EXPECT_NEAR(s->rig()->rotation().y, -s->_angle, 1e-5);
    // The car stands far from the disc: it is there to have a car in the match, not to be carried.
    w.car({40, 0, 40});
    HazardWorld::wake(*s);
    w.steps(30);
    EXPECT_NEAR(s->omega, Carousel::BASE_SPEED, 1e-6);
    // Into a forward spurt: the speed ramps at 1.2 rad/s per second.
    s->rng().set_seed(1);
    // Tries seeds until one gives a first draw of at least 0.35, the draw that picks a forward
    // spurt, and then gives the hazard that same seed. The trial generator is a separate one, so
    // the hazard's own first draw is still unused when the warning ends.
    for (uint64_t seed = 1;; ++seed) {
        eng::Random r(seed);
        if (r.randf() >= 0.35) {
            s->rng().set_seed(seed);
            break;
        }
    }
    // The warning is set up as already run to its full length, so the very next step starts the
    // spurt.
    s->_state = Carousel::WARNING;
    s->_t = Carousel::WARN;
    w.steps(1);
    ASSERT_EQ(s->_state, Carousel::SPURTING);
    EXPECT_DOUBLE_EQ(s->_target, Carousel::FAST_SPEED);
    // The step that began the spurt has ramped too, so 25 steps count in all: 0.5 + 1.2 * 25 / 60
    // = 1.0.
    w.steps(24);
    EXPECT_NEAR(s->omega, 0.5 + 1.2 * 25 / 60.0, 1e-4) << "still ramping";
    w.steps(60);
    EXPECT_NEAR(s->omega, Carousel::FAST_SPEED, 1e-6);
    EXPECT_FLOAT_EQ(s->lights_energy(), 3.0f);
    // The spurt has already run for 85 steps, so adding its whole length passes its end even
    // though int() rounds down.
    w.steps(int(Carousel::SPURT * 60));
    EXPECT_EQ(s->_state, Carousel::CRUISE);
    EXPECT_DOUBLE_EQ(s->_target, Carousel::BASE_SPEED);
}

TEST(Carousel, WarningBlinksAndCreaks) {
    HazardWorld w;
    auto* s = w.add<Carousel>();
    w.car({40, 0, 40});
    HazardWorld::wake(*s);
    // Shorter than one step of 1/60 s, so the next step ends the cruise.
    s->_timer = 0.001;
    w.steps(1);
    ASSERT_EQ(s->_state, Carousel::WARNING);
    ASSERT_EQ(w.count("carousel_creak"), 1);
    EXPECT_DOUBLE_EQ(w.last("carousel_creak")->strength, 1.0);
    // Both start outside the range of the lights, so the first sample replaces them. Half a second
    // of steps must then meet the dimmest and the brightest level.
    float lo = 10, hi = 0;
    for (int i = 0; i < 30; ++i) {
        w.steps(1);
        lo = std::min(lo, s->lights_energy());
        hi = std::max(hi, s->lights_energy());
    }
    EXPECT_FLOAT_EQ(lo, 0.3f);
    EXPECT_FLOAT_EQ(hi, 4.5f);
}

TEST(Carousel, CarriesCarsOnItsSurfaceAndFlingsThemWhenFast) {
    struct Case {
        const char* name;
        double omega;
        bool on_disc;
        float outward;  // m/s² expected
    };
    // The fling is half of omega squared times the radius: 1.45 * 1.45 * 4 * 0.5 = 4.205 m/s² for
    // a car 4 m from the centre.
    const Case cases[] = {{"spurting", Carousel::FAST_SPEED, true, 1.45f * 1.45f * 4.0f * 0.5f},
                          {"cruising", Carousel::BASE_SPEED, true, 0.0f},
                          {"hopping off the disc", Carousel::FAST_SPEED, false, 0.0f}};
    for (const Case& c : cases) {
        HazardWorld w;
        auto* s = w.add<Carousel>();
        // Between the dishes, which stand on the x axis.
        const eng::Vec3 start(0, 0.5f, 4);
        auto* car = w.car(start);
        w.steps(1);
        car->ground = c.on_disc ? s->surface() : nullptr;
        car->set_linear_velocity(eng::Vec3(0.0f));
        car->set_global_position(start);
        HazardWorld::wake(*s);
        s->_state = c.omega > 1.0 ? Carousel::SPURTING : Carousel::CRUISE;
        s->_t = 0.0;
        // A long timer keeps the cruise from turning into a warning, and a target equal to the
        // speed leaves nothing to ramp.
        s->_timer = 100.0;
        s->omega = c.omega;
        s->_target = c.omega;
        w.steps(1);
        const eng::Vec3 p = car->global_position();
        const eng::Vec3 v = car->linear_velocity();
        if (!c.on_disc) {
            EXPECT_LT(glm::length(p - start), 1e-4f) << c.name;
            EXPECT_LT(glm::length(v), 1e-4f) << c.name;
            continue;
        }
        // Clockwise from above: +z turns toward -x.
        const float a = float(c.omega) * DT;
        // At 1.45 rad/s one step turns 0.0242 rad, so the car goes from (0, 4) to about (-0.097,
        // 3.999) in x and z. The tolerance leaves room for the fling, which adds at most about
        // 0.001 m in that step.
        EXPECT_NEAR(p.x, -4 * std::sin(a), 2e-3f) << c.name;
        EXPECT_NEAR(p.z, 4 * std::cos(a), 2e-3f) << c.name;
        // Speed gained in one step over the step's length is the acceleration. When cruising it
        // must be zero although the car has moved, so the disc carries by position and not by
        // velocity.
        EXPECT_NEAR(glm::length(eng::Vec3(v.x, 0, v.z)) / DT, c.outward, 0.05f) << c.name;
    }
}

TEST(Duck, GlidesTheFigureEightAtItsSpeedAndSqueaksOncePerCoolDown) {
    HazardWorld w(1.5f);
    auto* d = w.add<Duck>();
    w.steps(30);
    EXPECT_LT(glm::length(d->body()->position() - Duck::path(0)), 1e-5f) << "stands still until it wakes";
    EXPECT_NE(d->visual()->position().y, 0.0f) << "but bobs";
    auto* near1 = w.car({0.5f, 0.5f, 0.9f});
    auto* near2 = w.car({-0.5f, 0.5f, 0.9f});
    HazardWorld::wake(*d);
    eng::Vec3 prev = d->body()->global_position();
    float travelled = 0;
    for (int i = 0; i < 120; ++i) {
        w.steps(1);
        const eng::Vec3 now = d->body()->global_position();
        travelled += glm::length(now - prev);
        prev = now;
        // The path is given in the hazard's own frame, so it is compared with the local position,
        // while the distance is summed in the world, where the table's scale counts.
        EXPECT_LT(glm::length(d->body()->position() - Duck::path(d->_phase)), 1e-4f);
    }
    EXPECT_NEAR(travelled, 2 * Duck::SPEED * 1.5f, 0.1f) << "1.7 table units a second, larger at s = 1.5";
    EXPECT_EQ(w.count("duck_squeak"), 1) << "both near at the start: one squeak";
    EXPECT_EQ(near1->last_hazard, "duck") << "the first live car";
    EXPECT_TRUE(near2->last_hazard.empty());
    near2->set_global_position(d->body()->global_position() + eng::Vec3(0.5f, 0.5f, 0));
    w.steps(1);
    EXPECT_EQ(w.count("duck_squeak"), 2) << "the cool-down of 1.5 s is over";
    EXPECT_EQ(near2->last_hazard, "duck");
}

TEST(Vise, TheJawStrikesToTheMiddleAndComesBack) {
    HazardWorld w(1.5f);
    auto* v = w.add<Vise>();
    w.car({-40, 0, 40});
    HazardWorld::wake(*v);
    EXPECT_NEAR(v->jaw()->global_position().x, 9.3f * 1.5f, 1e-4f);
    v->_timer = 0.001;
    w.steps(1);
    ASSERT_EQ(v->_state, Vise::WARNING);
    EXPECT_EQ(w.count("vise"), 1);
    // One step more than the warning's length, since int() may drop part of a step.
    w.steps(int(Vise::WARN_TIME * 60) + 1);
    ASSERT_EQ(v->_state, Vise::STRIKE);
    EXPECT_DOUBLE_EQ(w.last("vise")->strength, 1.2);
    float min_x = 100;
    // The jaw does not stay in the middle, so its farthest reach is tracked over the strike.
    for (int i = 0; i < 30; ++i) {
        w.steps(1);
        min_x = std::min(min_x, v->jaw()->global_position().x);
    }
    EXPECT_NEAR(min_x, 5.6f * 1.5f, 1e-3f) << "13.95 to 8.4 at s = 1.5";
    w.steps(int((Vise::OPEN_TIME + Vise::RETURN_TIME) * 60));
    EXPECT_EQ(v->_state, Vise::IDLE);
    EXPECT_NEAR(v->jaw()->global_position().x, 9.3f * 1.5f, 1e-4f);
}

TEST(Vise, ItShovesCarsInFrontOfTheJawOncePerStrikeAndMarksThem) {
    struct Case {
        const char* name;
        eng::Vec3 pos;  // world, with the jaw at 9.3
        bool shoved;
    };
    // The front of the jaw lies 0.75 before its centre, at x = 8.55. A car 0.5 ahead of it is hit
    // and one 1.3 ahead is not.
    const float face = 9.3f - 0.75f;
    const Case cases[] = {{"in front", {face - 0.5f, 0.5f, 1.0f}, true},
                          {"too far to the side", {face - 0.5f, 0.5f, 2.3f}, false},
                          {"too high", {face - 0.5f, 1.5f, 0}, false},
                          {"too far in front", {face - 1.3f, 0.5f, 0}, false}};
    for (const Case& c : cases) {
        HazardWorld w;
        auto* v = w.add<Vise>();
        auto* car = w.car(c.pos);
        HazardWorld::wake(*v);
        w.steps(1);
        // Undoes whatever the step did to the car, so only the shove is measured.
        car->set_linear_velocity(eng::Vec3(0.0f));
        car->set_global_position(c.pos);
        v->shove();
        // The second call stands for a later step of the same strike, which must pass over a car
        // already shoved.
        v->shove();
        const eng::Vec3 dv = car->linear_velocity();
        if (c.shoved) {
            EXPECT_LT(glm::length(dv - Vise::SHOVE), 1e-4f) << c.name << ": once, not twice";
            EXPECT_EQ(car->last_hazard, "vise") << c.name;
            EXPECT_EQ(w.count("hit_heavy"), 1) << c.name;
        } else {
            EXPECT_EQ(glm::length(dv), 0.0f) << c.name;
            EXPECT_TRUE(car->last_hazard.empty()) << c.name;
        }
    }
}

TEST(Wasp, ChasesWarnsAndStingsSideways) {
    HazardWorld w;
    auto* wasp = w.add<Wasp>({-9.5f, 2.2f, -5.5f});
    auto* car = w.car({-8.0f, 0.5f, -4.5f});
    HazardWorld::wake(*wasp);
    wasp->_timer = 0.001;
    w.steps(1);
    ASSERT_EQ(wasp->_state, Wasp::CHASE);
    EXPECT_EQ(wasp->target(), car);
    ASSERT_EQ(w.count("wasp"), 1);
    EXPECT_DOUBLE_EQ(w.last("wasp")->strength, 0.6);
    // The loop has a limit, so a wasp that never reaches its car fails the next check instead of
    // hanging the test.
    for (int i = 0; i < 120 && wasp->_state == Wasp::CHASE; ++i) w.steps(1);
    ASSERT_EQ(wasp->_state, Wasp::WARN);
    car->set_linear_velocity(eng::Vec3(0.0f));
    for (int i = 0; i < 60 && wasp->_state == Wasp::WARN; ++i) w.steps(1);
    ASSERT_EQ(wasp->_state, Wasp::FLEE);
    const eng::Vec3 v = car->linear_velocity();
    // The car is not turned, so its side is the x axis; the sting may push either way.
    EXPECT_NEAR(std::abs(v.x), Wasp::STING_SIDE, 1e-3f) << "along the car's own side";
    EXPECT_NEAR(v.y, Wasp::STING_UP, 1e-3f);
    EXPECT_EQ(w.count("hit"), 1);
    EXPECT_NEAR(wasp->_goal.y, 3.9f, 1e-5f);
    EXPECT_TRUE(car->last_hazard.empty()) << "wasps leave no mark";
}

TEST(Wasp, AStingOnACarLyingOnItsSideNeverGivesNaN) {
    HazardWorld w;
    auto* wasp = w.add<Wasp>({0, 3, 0});
    auto* car = w.car({0, 0.5f, 0});
    w.steps(1);
    // Its right side points straight up: no horizontal side to push along.
    car->set_rotation({0, 0, 1.5707964f});
    wasp->set_target(car);
    // A quarter turn about z takes the x axis to (0, 1, 0). Its horizontal part has almost no
    // length, and dividing by that length is what could give NaN.
    wasp->sting();
    const eng::Vec3 v = car->linear_velocity();
    EXPECT_TRUE(test::finite(v));
    EXPECT_NEAR(v.y, Wasp::STING_UP, 1e-4f);
    EXPECT_NEAR(glm::length(eng::Vec3(v.x, 0, v.z)), 0.0f, 1e-3f);
}

TEST(Wasp, ItsWingsBeatAndItBobsEveryFrameUnlessPaused) {
    HazardWorld w;
    auto* wasp = w.add<Wasp>({-9.5f, 2.2f, -5.5f});
    // Whole frames, not bare physics steps. Ten of them at 45 a second advance the wings by 7.5.
    w.frames(10);
    const double flap = wasp->_flap;
    EXPECT_NEAR(flap, 10 * 45.0 / 60.0, 1e-6) << "in menus too: no car needed";
    EXPECT_NE(wasp->visual()->position().y, 0.0f);
    w.tree.paused = true;
    w.frames(10);
    EXPECT_DOUBLE_EQ(wasp->_flap, flap);
    w.tree.paused = false;
    wasp->_state = Wasp::WARN;
    w.frames(1);
    EXPECT_NEAR(wasp->_flap - flap, 70.0 / 60.0, 1e-6) << "faster wings while warning";
    EXPECT_GE(wasp->visual()->scale().x, 1.15f);
    EXPECT_TRUE(test::finite(wasp->global_position())) << "no car: it waits where it was placed";
}

TEST(Wasp, GivesUpOnAnEliminatedTargetAndTheSecondStartsLater) {
    HazardWorld w;
    auto* wasp = w.add<Wasp>({-9.5f, 2.2f, -5.5f});
    auto* car = w.car({8, 0.5f, 4});
    HazardWorld::wake(*wasp);
    wasp->_timer = 0.001;
    w.steps(1);
    ASSERT_EQ(wasp->_state, Wasp::CHASE);
    car->alive = false;
    w.steps(1);
    EXPECT_EQ(wasp->_state, Wasp::FLEE);
    EXPECT_EQ(w.count("hit"), 0);

    auto first = std::make_unique<Wasp>("Wasp1");
    auto second = std::make_unique<Wasp>("Wasp2");
    // Set before the wasp is added, because its first timer is drawn while it is set up: 3 to 6 s,
    // and 8 to 11 s with the extra 5.
    second->start_delay_extra = 5.0;
    HazardWorld w2;
    auto* a = w2.add(std::move(first));
    auto* b = w2.add(std::move(second));
    // The fixture seeds the generator only after adding the hazard, so this first draw is checked
    // by range, not by value.
    EXPECT_GE(a->_timer, 3.0);
    EXPECT_LE(a->_timer, 6.0);
    EXPECT_GE(b->_timer, 8.0);
    EXPECT_LE(b->_timer, 11.0);
}

}  // namespace
}  // namespace pf
