// The car's rules as numbers: stats, punches, the boost meter, engine and brakes, steering and righting.
#include <gtest/gtest.h>

#include <cmath>

#include "game/match/car_stats.h"
#include "game/match/drive_model.h"
#include "game/match/ram_rule.h"

using namespace pf;

namespace {

// Looks a car up by id in the catalogue and returns a reference to its row, not a copy. An id that
// isn't there yields the first row rather than an error, so a mistyped id in a case table shows up
// as wrong numbers.
const CarInfo& row(std::string_view id) {
    for (const CarInfo& c : CARS)
        if (c.id == id) return c;
    return CARS[0];
}

}  // namespace

// Computer cars get weaker below difficulty 2, and only in top speed and engine. The buggy at
// difficulty 0 has 11.0 * 0.82 = 9.02 and 27.0 * 0.78 = 21.06, while its mass, grip and turn stay
// as they are at difficulty 2.
TEST(CarStats, WorkedExamplesAndSpecialRows) {
    struct Case {
        const char* id;
        bool human;
        int difficulty;
        double top, engine, mass, grip, turn, ride, resist;
    };
    // Factors are written out where a car or driver changes a base figure. The human rows turn
    // 1.35 times as fast, and the schoolbus and tractor weigh 1.25 and 1.5 times the monster's
    // 3.05.
    const Case cases[] = {
        {"rally", true, 1, 9.9, 24.8, 2.15, 8.3, 4.05, 0, 1},
        {"buggy", false, 0, 9.02, 21.06, 1.7, 9.5, 3.2, 0, 1},
        {"buggy", false, 2, 11.0, 27.0, 1.7, 9.5, 3.2, 0, 1},
        {"buggy", false, 1, 11.0 * 0.92, 27.0 * 0.9, 1.7, 9.5, 3.2, 0, 1},
        {"buggy", false, 7, 11.0, 27.0, 1.7, 9.5, 3.2, 0, 1},  // clamped to 2
        {"monster", true, 0, 8.8, 22.6, 3.05, 7.1 * 0.95, 2.8 * 1.35, 0.22, 1},
        {"schoolbus", true, 0, 7.7, 20.4, 3.05 * 1.25, 5.9, 2.6 * 1.35, 0, 1},
        {"tractor", true, 0, 6.6 * 0.9, 18.2, 3.05 * 1.5, 9.5, 3.2 * 1.35, 0, 0.55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " d" + std::to_string(c.difficulty));
        CarStats s = derive_car_stats(row(c.id), c.id, c.human, c.difficulty);
        EXPECT_NEAR(s.top_speed, c.top, 1e-9);
        EXPECT_NEAR(s.engine, c.engine, 1e-9);
        EXPECT_NEAR(s.base_mass, c.mass, 1e-9);
        EXPECT_NEAR(s.grip, c.grip, 1e-9);
        EXPECT_NEAR(s.turn, c.turn, 1e-9);
        EXPECT_NEAR(s.ride_height, c.ride, 1e-9);
        EXPECT_NEAR(s.knock_resist, c.resist, 1e-9);
    }
}

// The taxi row switches on boost alone and the van row sudden death alone. The pickup appears with
// neither and with both, where its punch goes from 1.7 to 3.3.
TEST(CarStats, PunchByCarBoostAndSuddenDeath) {
    struct Case {
        const char* id;
        bool boosting, sudden;
        double punch;
    };
    const Case cases[] = {
        {"pickup", false, false, 1.7},  {"schoolbus", false, false, 1.6}, {"monster", false, false, 1.2},
        {"tractor", false, false, 1.1}, {"rally", false, false, 0.9},     {"taxi", true, false, 1.4},
        {"pickup", true, true, 3.3},    {"van", false, true, 1.35},
    };
    for (const Case& c : cases) EXPECT_NEAR(ram_punch(c.id, c.boosting, c.sudden), c.punch, 1e-9) << c.id;
}

// Runs the meter frame by frame and feeds both the new value and the boosting state back in,
// because step_boost keeps no state of its own.
TEST(BoostMeter, EmptiesAndRefillsAtTheirRates) {
    struct Case {
        double start;
        bool hold, sudden;
        double until;  // the meter value that ends the run
        double seconds;
    };
    // The draining run covers 0.95 of the meter, since boost ends at BOOST_MIN and not at zero. At
    // 1.82 s for a whole meter that is about 1.73 s.
    const Case cases[] = {
        {1.0, true, false, BOOST_MIN, 0.95 / BOOST_DRAIN},  // a full meter lasts about 1.8 s
        {0.0, false, false, 1.0, 8.33},                     // an empty one refills in about 8.33 s
        {0.0, false, true, 1.0, 2.5},                       // and in 2.5 s after sudden death
    };
    const double dt = 1.0 / 60;
    EXPECT_NEAR(1.0 / BOOST_DRAIN, 1.82, 0.005);
    for (const Case& c : cases) {
        double m = c.start, t = 0;
        bool was = false;
        // The end test flips with the direction: a held boost runs down to the limit, a released
        // one climbs up to it. The cap of 1200 steps, 20 s, ends a run whose meter never gets
        // there, and the time check then fails.
        for (int i = 0; i < 60 * 20 && (c.hold ? m > c.until : m < c.until); ++i) {
            BoostStep s = step_boost(m, c.hold, true, was, c.sudden, dt);
            m = s.meter;
            was = s.boosting;
            t += dt;
        }
        // Time is counted in whole steps of 1/60 s, so a run can overshoot by up to one step; 0.03
        // s leaves room for that.
        EXPECT_NEAR(t, c.seconds, 0.03) << c.start << " " << c.sudden;
    }
}

// With the button held from an empty meter, the meter has to refill before boost starts, then
// drains again. That cycle must come round at least five times in 10 s, and started marks the
// first step of each burst.
TEST(BoostMeter, HeldOnAnEmptyMeterBoostsInShortBurstsEachWithANewStart) {
    double m = 0.0;
    bool was = false;
    int starts = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        BoostStep s = step_boost(m, true, true, was, false, 1.0 / 60);
        starts += s.started;
        m = s.meter;
        was = s.boosting;
    }
    EXPECT_GE(starts, 5);
    EXPECT_FALSE(step_boost(1.0, true, false, false, false, 0.1).boosting);  // no controls, no boost
}

// Each burst must run long enough to be a boost rather than a rattle: the meter refills past a margin
// before boost can start again, in normal play and in sudden death's faster refill.
TEST(BoostMeter, HeldOnAnEmptyMeterRestartsOnlyAfterAMargin) {
    // The two limits guard the same margin from both sides: too many starts or too short a burst
    // means boost flickers on and off.
    struct Case {
        const char* name;
        bool sudden;
        int most_starts;        // in 10 s
        double shortest_burst;  // seconds
    };
    // Sudden death is allowed more starts because the meter refills in 2.5 s instead of 8.33 s, so
    // the wait between bursts is shorter. The shortest burst allowed is the same.
    const Case cases[] = {{"normal refill", false, 10, 0.15}, {"sudden death", true, 25, 0.15}};
    const double dt = 1.0 / 60;
    for (const Case& c : cases) {
        double m = 0.0, burst = 0.0, shortest = 1e9;
        bool was = false;
        int starts = 0;
        for (int i = 0; i < 60 * 10; ++i) {
            BoostStep s = step_boost(m, true, true, was, c.sudden, dt);
            starts += s.started;
            if (s.boosting) burst += dt;
            // A burst is measured on the step where boosting turns off, then the counter is
            // cleared for the next one. A burst still running when the 10 s are over is not
            // measured.
            if (was && !s.boosting) shortest = std::min(shortest, burst), burst = 0.0;
            m = s.meter;
            was = s.boosting;
        }
        EXPECT_LE(starts, c.most_starts) << c.name;
        EXPECT_GE(shortest, c.shortest_burst) << c.name;
    }
    // The fourth argument says whether the car was already boosting. With false the meter must
    // reach BOOST_RESTART_MIN, and 0.01 below that is refused.
    EXPECT_FALSE(step_boost(BOOST_RESTART_MIN - 0.01, true, true, false, false, dt).boosting)
        << "a fresh press needs the margin too";
    // With true the lower BOOST_MIN applies instead. The gap between the two limits is what gives
    // a burst its length.
    EXPECT_TRUE(step_boost(BOOST_MIN + 0.01, true, true, true, false, dt).boosting)
        << "a running boost goes on down to the floor";
}

// Forward is -z, so a forward speed f goes in as z = -f and the force comes out with its sign
// turned. The mass is 2.0 and the result is divided by it, which shows that the force grows with
// mass.
TEST(DriveModel, EngineBrakesAndReverseLimits) {
    CarStats st = derive_car_stats(row("rally"), "rally", true, 1);
    struct Case {
        double f, throttle;
        double force;  // along forward, per unit of mass
    };
    const double e = st.engine, top = st.top_speed;
    // For this rally car, with engine 24.8 and top speed 9.9, braking gives -34.72 and reversing
    // -21.08. Reverse has its limit at -5.94, so the rows at 59 % and 61 % of top speed stand on
    // either side of it.
    const Case cases[] = {
        {0.0, 1.0, e},           // driving off
        {top + 0.1, 1.0, 0.0},   // no force forward at top speed
        {5.0, -1.0, -1.4 * e},   // braking at speed
        {0.4, -1.0, -0.85 * e},  // below 0.5 it reverses
        {-0.59 * top, -1.0, -0.85 * e},
        {-0.61 * top, -1.0, 0.0},  // reversing stops at 60 % of top speed
        {3.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        DriveState s;
        s.velocity = eng::Vec3(0, 0, -float(c.f));
        s.throttle = c.throttle;
        s.mass = 2.0;
        DriveResult r = compute_drive(st, "rally", s, 1.0 / 60);
        // The velocity passes through float, so the tolerance is much wider than for the stats,
        // which are compared as doubles.
        EXPECT_NEAR(-r.force.z / 2.0, c.force, 1e-3) << c.f << " " << c.throttle;
    }
}

TEST(DriveModel, BoostRaisesEngineAndTopExceptForTheVan) {
    // Round base figures, top speed 10 and engine 20, make the factors readable: boost gives 17
    // and 28, so 1.7 times the top speed and 1.4 times the engine. The van's top speed stays 10.
    CarStats st{10, 20, 1, 5, 2, 0, 1};
    DriveState s;
    s.boosting = true;
    EXPECT_NEAR(engine_figures(st, "rally", s).top, 17.0, 1e-9);
    EXPECT_NEAR(engine_figures(st, "taxi", s).engine, 28.0, 1e-9);
    EXPECT_NEAR(engine_figures(st, "van", s).top, 10.0, 1e-9);
    s.boosting = false;
    // Drag does not simply take its share off the top speed: 0.85 leaves 4.9 of 10, not 1.5.
    s.surface_drag = 0.85;
    EXPECT_NEAR(engine_figures(st, "rally", s).top, 4.9, 1e-9);
}

TEST(DriveModel, SteeringSpeedFactor) {
    struct Case {
        double f, throttle;
        bool human;
        double factor;
    };
    // A standing car without throttle cannot turn. Throttle at standstill gives a human 0.85 and
    // the computer 0.45. At speed 2 the factor is 0.5, and a throttle of 0.05 does not change it.
    const Case cases[] = {
        {0.0, 0.0, true, 0.0}, {0.0, 1.0, true, 0.85}, {0.0, 1.0, false, 0.45},
        {2.0, 0.0, true, 0.5}, {8.0, 0.0, false, 1.0}, {2.0, 0.05, false, 0.5},
    };
    for (const Case& c : cases) EXPECT_NEAR(steer_speed_factor(c.f, c.throttle, c.human), c.factor, 1e-9);
}

// Throttle, steering and sideways speed are all set, so engine, steering or grip acting in the air
// would show. The comparisons are exact because the spin must come back untouched.
TEST(DriveModel, InTheAirNothingPushes) {
    CarStats st = derive_car_stats(row("rally"), "rally", true, 1);
    DriveState s;
    s.grounded = false;
    s.throttle = 1.0;
    s.steer = 1.0;
    s.velocity = eng::Vec3(3, -2, 1);
    s.angular_velocity = eng::Vec3(0.5f, 1.0f, 0);
    DriveResult r = compute_drive(st, "rally", s, 1.0 / 60);
    EXPECT_EQ(r.force, eng::Vec3(0.0f));
    EXPECT_EQ(r.angular_velocity, s.angular_velocity);
    EXPECT_FALSE(r.dust);
}

// step_righting gets the time spent upside down and returns the new one, so the caller has to
// carry it from step to step.
TEST(DriveModel, SelfRightingAfterOneAndAHalfSecondsOnItsBack) {
    struct Case {
        double up_y, height, seconds;
        bool righted;
    };
    // An up_y of 0.29 counts as tipped over and 0.3 does not, even after 5 s. A car at height -0.6
    // is not righted either, however long it lies there.
    const Case cases[] = {
        {-1.0, 0.0, 1.45, false}, {-1.0, 0.0, 1.55, true},  {0.29, 0.0, 1.6, true},
        {0.3, 0.0, 5.0, false},   {-1.0, -0.6, 3.0, false},
    };
    for (const Case& c : cases) {
        double t = 0;
        bool righted = false;
        // The small 1e-9 keeps rounding in the summed 0.05 steps from adding one step too many:
        // 1.45 s has to be 29 steps.
        for (double s = 0; s < c.seconds - 1e-9; s += 0.05) {
            RightingStep r = step_righting(t, c.up_y, c.height, 0.05);
            t = r.upside_time;
            // The signal is latched, so a right_now that is true for a single step still counts.
            righted = righted || r.right_now;
        }
        EXPECT_EQ(righted, c.righted) << c.up_y << " " << c.height << " " << c.seconds;
    }
}

// Closing speed is the difference of the two velocities along the flat direction to the other car.
// In the third row that is 3 - 1 = 2.0. A hit needs at least 1.5, and the car must itself be
// moving towards the other.
TEST(RamRule, ThresholdsAndDirection) {
    struct Case {
        eng::Vec3 own_pos, own_vel, other_pos, other_vel;
        bool hit;
        double closing;
    };
    // 1.5 is exact in float, so the second row tests the limit itself and shows that it is
    // included. In the last row 0.6 + 3 = 3.6, and the car's own 0.6 is enough to make it a
    // rammer.
    const Case cases[] = {
        {{0, 0, 0}, {1.49f, 0, 0}, {1, 0, 0}, {0, 0, 0}, false, 1.49},
        {{0, 0, 0}, {1.5f, 0, 0}, {1, 0, 0}, {0, 0, 0}, true, 1.5},
        {{0, 0, 0}, {3, 0, 0}, {1, 5, 0}, {1, 0, 0}, true, 2.0},        // height difference dropped
        {{0, 0, 0}, {5, 0, 0}, {0.005f, 0, 0}, {0, 0, 0}, false, 0.0},  // same spot: ignored
        {{0, 0, 0}, {-5, 0, 0}, {1, 0, 0}, {0, 0, 0}, false, -5.0},     // moving apart
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-8, 0, 0}, false, 8.0},      // standing still: rammed, not ramming
        {{0, 0, 0}, {0.6f, 0, 0}, {1, 0, 0}, {-3, 0, 0}, true, 3.6},    // head-on: both sides ram
    };
    for (const Case& c : cases) {
        RamHit h = ram_contact(c.own_pos, c.own_vel, c.other_pos, c.other_vel);
        EXPECT_EQ(h.hit, c.hit) << c.closing;
        EXPECT_NEAR(h.closing, c.closing, 1e-5);
    }
    RamHit h = ram_contact({0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {0, 0, 0});
    // Closing 4 with punch 3.3 and 2.0 gives 4 * 3.3 * 2 * 0.55 = 14.52 along the ram. A quarter
    // of it, 3.63, goes upwards and lifts the car that is hit.
    eng::Vec3 j = ram_impulse(h, 3.3, 2.0);
    EXPECT_NEAR(j.x, 4 * 3.3 * 2 * 0.55, 1e-4);
    EXPECT_NEAR(j.y, 0.25 * 4 * 3.3 * 2 * 0.55, 1e-4);
}
