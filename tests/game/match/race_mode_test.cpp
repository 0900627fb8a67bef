/*
 * Tests the race in two layers. The course functions and the ranking value are called directly
 * with made-up tables and car states, without a match. The later tests run a whole race scene,
 * wait for the mode to be ready and for the countdown to pass, and freeze the cars so that only
 * the test moves them. They then either teleport a car into a gate, which also exercises the
 * detection, or call pass_gate to skip the driving. Gate indices start at 0 in the code, while the
 * names and messages count from 1.
 */
#include "game/match/modes/race_mode.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/match/modes/race_course.h"
#include "mode_fixture.h"

using pf::Car;
using pf::RaceMode;
using pf::test::ModeWorld;
namespace race = pf::race;

namespace {

void expect_near(const eng::Vec3& a, const eng::Vec3& b, float tol, const std::string& what) {
    EXPECT_LT(glm::length(a - b), tol) << what << ": (" << a.x << " " << a.y << " " << a.z << ") vs (" << b.x
                                       << " " << b.y << " " << b.z << ")";
}

// Gate 1 stands at z 3.588, which is 3.9 times 0.92. Gates 2 and 3 stand at plus and minus half of
// that, as steps of 60 degrees round an ellipse give.
TEST(RaceCourse, SixGatesRoundAnOpenTableAnticlockwiseFromTheNearSide) {
    auto gates = race::place_gates(11, 6.5, 2.0, [](const eng::Vec3&) { return true; });
    ASSERT_EQ(gates.size(), 6u);
    const eng::Vec3 expected[] = {{0, 0, 3.59f},  {5.72f, 0, 1.79f},   {5.72f, 0, -1.79f},
                                  {0, 0, -3.59f}, {-5.72f, 0, -1.79f}, {-5.72f, 0, 1.79f}};
    for (int i = 0; i < 6; ++i) expect_near(gates[i], expected[i], 0.01f, "gate " + std::to_string(i + 1));
    auto dirs = race::gate_dirs(gates);
    // The facing follows the driving order: +x is also the direction from gate 6 to gate 2.
    expect_near(dirs[0], {1, 0, 0}, 1e-4f, "gate 1 faces +x");
    for (double s : race::segment_lengths(gates)) EXPECT_GE(s, 1.0);
}

// The fallback keeps six gates in play even if the table is nearly full, and it no longer asks
// whether a spot is free: gate 1 lands at z 3.9 although the test function refuses everything
// above -1.
TEST(RaceCourse, FewerThanFourFreeSpotsGiveSixGatesOnThePlainEllipse) {
    int calls = 0;
    // Only spots on the far side pass: three gates at most, so all are dropped.
    auto gates = race::place_gates(11, 6.5, 2.0, [&calls](const eng::Vec3& p) {
        ++calls;
        return p.z < -1.0f;
    });
    ASSERT_EQ(gates.size(), 6u);
    expect_near(gates[0], {0, 0, 3.9f}, 1e-3f, "gate 1 without the 0.92");
    // More than 30 calls for six gates means that several candidate spots are tried per gate
    // before it is given up.
    EXPECT_GT(calls, 30);
}

TEST(RaceCourse, ABlockedSpotMovesItsGateOrLeavesItOut) {
    // The first candidate of gate 1 is blocked: the next offset takes its place.
    auto gates = race::place_gates(
        11, 6.5, 2.0, [](const eng::Vec3& p) { return glm::length(p - eng::Vec3(0, 0, 3.588f)) > 0.05f; });
    ASSERT_EQ(gates.size(), 6u);
    // The gate has slid sideways instead of disappearing, so the count stays at six.
    EXPECT_GT(std::fabs(gates[0].x), 0.1f);
    // Nothing passes near the +x end: gates 2 and 3 are left out, the rest move up.
    auto four = race::place_gates(11, 6.5, 2.0, [](const eng::Vec3& p) { return p.x < 2.0f; });
    // Four is the smallest course that is kept; with three the plain ellipse would take over.
    EXPECT_EQ(four.size(), 4u);
}

// The state starts with the index of the next gate, the laps done, whether the car has finished
// and its place. dist is what is left to the next gate.
struct ProgressCase {
    const char* name;
    race::CarState s;
    double dist;
    double expected;
};
// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class RaceProgress : public testing::TestWithParam<ProgressCase> {};
// The value is laps times six, plus gates passed in this lap, plus the share of the current
// segment. On lap index 1 heading for gate index 0, five gates are passed, so 6 + 5 + 0 = 11. The
// share stops at 0.99, so a car that has only reached a gate ranks below one that has passed it. A
// finisher gets 1000 minus its place, which puts it ahead of those still driving.
TEST_P(RaceProgress, FinishersFirstThenGatesPassed) {
    const ProgressCase& c = GetParam();
    EXPECT_NEAR(race::progress(c.s, 6, c.dist, 5.0), c.expected, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(
    Race, RaceProgress,
    testing::Values(ProgressCase{"on_the_grid", {1, 0, false, 0, {}, {}}, 5.0, 0.0},
                    ProgressCase{"half_way_to_gate_2", {1, 0, false, 0, {}, {}}, 2.5, 0.5},
                    ProgressCase{"at_gate_2_capped", {1, 0, false, 0, {}, {}}, 0.0, 0.99},
                    ProgressCase{"second_lap_heading_for_gate_1", {0, 1, false, 0, {}, {}}, 5.0, 11.0},
                    ProgressCase{"winner", {1, 3, true, 1, {}, {}}, 0.0, 999.0},
                    ProgressCase{"third", {1, 3, true, 3, {}, {}}, 0.0, 997.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- in a match

struct RaceMatch : testing::Test {
    ModeWorld w{"race", 9};
    RaceMode* m = nullptr;
    void SetUp() override {
        m = w.mode<RaceMode>();
        ASSERT_NE(m, nullptr);
        // The tests read the gates directly, so the course must stand first. A fatal failure here
        // keeps the test body from running.
        w.run.step(3);
        ASSERT_TRUE(m->ready());
    }
    // Waits just past the three seconds of countdown. Freezing comes after that, so no computer
    // car passes a gate on its own.
    void go() {
        w.run.step_seconds(3.1);
        w.freeze_cars();
    }
    // Drives a car through the gates from its next one up to and including gate `last`.
    void pass_up_to(Car* c, int laps_then_gate) {
        // The next gate is read afresh in each round, because pass_gate moves it on. The number is
        // a plain count of gates: with six gates, 12 means two laps.
        for (int i = 0; i < laps_then_gate; ++i) m->pass_gate(c, m->state_of(c)->next);
    }
    int gates() const { return int(m->gates.size()); }
};

TEST_F(RaceMatch, CarsStartOnTheGridBehindGateOneWithoutControls) {
    EXPECT_EQ(m->gates.size(), 6u);
    EXPECT_EQ(w.arena()->banners().front(), "RACE - 3 RONDES");
    const eng::Vec3 g1 = m->gates[0].pos, fwd = m->gates[0].dir;
    for (Car* c : w.arena()->cars) {
        EXPECT_FALSE(c->controls_enabled);
        // The dot product measures along the gate's direction, so below -1 means more than one
        // unit behind the gate. The next gate is already index 1, so crossing gate 1 off the grid
        // counts for nothing.
        EXPECT_LT(glm::dot(c->global_position() - g1, fwd), -1.0f) << c->car_id;
        EXPECT_EQ(m->state_of(c)->next, 1);
    }
    EXPECT_NE(m->find_child("Gate1"), nullptr);
    EXPECT_NE(m->find_child("Gate6"), nullptr);
}

TEST_F(RaceMatch, OnlyTheNextGateCountsAndNotBeforeGo) {
    Car* c = w.arena()->cars[0];
    // Two steps give the physics time to notice the car in the gate.
    auto put = [&](int gate) {
        c->teleport(eng::Transform{eng::Mat3(1.0f), m->gates[size_t(gate)].pos + eng::Vec3(0, 0.5f, 0)});
        w.run.step(2);
    };
    put(1);
    EXPECT_EQ(m->state_of(c)->next, 1) << "before GO";
    // Left in gate 2, the car could be counted there as soon as the race starts, and the check
    // after go() would mean nothing.
    c->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, 0.5f, 0)});  // between the gates
    go();
    EXPECT_EQ(m->state_of(c)->next, 1);
    put(2);
    EXPECT_EQ(m->state_of(c)->next, 1) << "gate 3 before gate 2";
    put(1);
    EXPECT_EQ(m->state_of(c)->next, 2);
    put(2);
    EXPECT_EQ(m->state_of(c)->next, 3);
}

TEST_F(RaceMatch, ThreeLapsFinishAndAllFinishedEndsAtOnce) {
    go();
    const auto& cars = w.arena()->cars;
    for (Car* c : cars) {
        pass_up_to(c, gates() * 2);
        EXPECT_EQ(m->state_of(c)->lap, 2) << c->car_id;
    }
    // The cars finish one after another in list order, so each place is the index plus one. The
    // race ends with the last of them, without any waiting time.
    for (size_t i = 0; i < cars.size(); ++i) {
        pass_up_to(cars[i], gates());
        EXPECT_TRUE(m->state_of(cars[i])->done);
        EXPECT_EQ(m->state_of(cars[i])->place, int(i) + 1);
    }
    EXPECT_TRUE(m->finished);
    EXPECT_TRUE(w.arena()->_round_over);
    std::vector<std::string> ids;
    for (Car* c : cars) ids.push_back(c->car_id);
    EXPECT_EQ(w.game->match().race_results, ids);
    EXPECT_EQ(w.game->match().match_winner, cars[0]->car_id);
    EXPECT_EQ(w.game->match().scores[cars[0]->car_id], 1);
}

// The end depends on who is still driving: 3 s after a human's win, 20 s after a computer's, and
// cut short to 3 s after the human comes in. Finishing 5 s behind the winner therefore gives 5 + 3
// = 8.
struct EndCase {
    const char* name;
    bool human_first;  // the human car finishes first, else a computer car
    bool human_finishes_later;
    double ends_after;  // seconds after the first finish
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class RaceEnd : public testing::TestWithParam<EndCase> {};
TEST_P(RaceEnd, EndRules) {
    const EndCase& e = GetParam();
    ModeWorld w("race", 13);
    auto* m = w.mode<RaceMode>();
    w.run.step(3);
    w.run.step_seconds(3.1);
    w.freeze_cars();
    auto& cars = w.arena()->cars;
    Car* human = cars[0];
    human->is_player = true;  // a human at the wheel, standing still
    Car* bot = cars[1];
    const int lapful = int(m->gates.size()) * pf::RACE_LAPS;
    auto run_home = [&](Car* c) {
        for (int i = 0; i < lapful; ++i) m->pass_gate(c, m->state_of(c)->next);
    };
    run_home(e.human_first ? human : bot);
    ASSERT_EQ(m->finish_order.size(), 1u);
    if (e.human_finishes_later) {
        w.run.step_seconds(5.0);
        run_home(human);
        // Stops 0.1 s before the expected end. The 0.2 s step further down then crosses it, so the
        // moment is pinned from both sides.
        w.run.step_seconds(e.ends_after - 5.0 - 0.1);
    } else {
        w.run.step_seconds(e.ends_after - 0.1);
    }
    EXPECT_FALSE(m->finished) << e.name;
    w.run.step_seconds(0.2);
    EXPECT_TRUE(m->finished) << e.name;
}
INSTANTIATE_TEST_SUITE_P(Race, RaceEnd,
                         testing::Values(EndCase{"human_wins_race_ends_3s_later", true, false, 3.0},
                                         EndCase{"computer_wins_race_ends_20s_later", false, false, 20.0},
                                         EndCase{"human_finishes_5s_after_the_winner", false, true, 8.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceMatch, AFallBringsTheCarBackAtTheLastGatePassed) {
    go();
    Car* c = w.arena()->cars[2];
    const eng::Vec3 grid = c->global_position();
    ModeWorld::drop(c);  // before any gate: back on its grid spot
    w.run.step_seconds(0.2);
    ASSERT_FALSE(c->alive);
    w.run.step_seconds(2.0);
    ASSERT_TRUE(c->alive);
    // The height is multiplied away, since the car may come back above the floor; only the spot on
    // the table is compared.
    expect_near(c->global_position() * eng::Vec3(1, 0, 1), grid * eng::Vec3(1, 0, 1), 0.3f, "grid spot");
    // Frozen again so that the car that came back stays put until the test moves it.
    w.freeze_cars();
    pass_up_to(c, 2);  // gates 2 and 3
    ModeWorld::drop(c);
    w.run.step_seconds(2.2);
    ASSERT_TRUE(c->alive);
    expect_near(c->global_position() * eng::Vec3(1, 0, 1), m->gates[2].pos, 0.8f, "gate 3");
    EXPECT_GT(c->shield_time, 0.0);
    // The fall costs no progress: gate index 3 is still next, and the car faces along the gate it
    // last passed, its forward being minus the third basis column.
    EXPECT_EQ(m->state_of(c)->next, 3);
    EXPECT_NEAR(glm::dot(-c->global_transform().basis[2], m->gates[2].dir), 1.0f, 1e-3f);
}

// Coming back must not hand the controls to a car that has finished. The second human keeps the
// race open long enough for the return to happen.
TEST_F(RaceMatch, AFinishedHumanPushedOffComesBackWithoutControls) {
    go();
    Car* c = w.arena()->cars[0];
    c->is_player = true;
    Car* other = w.arena()->cars[1];
    other->is_player = true;  // still racing, so the race runs on
    pass_up_to(c, int(m->gates.size()) * pf::RACE_LAPS);
    ASSERT_TRUE(m->state_of(c)->done);
    ModeWorld::drop(c);
    w.run.step_seconds(2.3);
    EXPECT_TRUE(c->alive);
    EXPECT_FALSE(c->controls_enabled);
}

}  // namespace
