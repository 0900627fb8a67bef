/*
 * Tests the bomb mode in two layers. The plain functions for fuse, colour, shove and flee point
 * are checked against fixed inputs, without a match. BombMatch then runs the mode in a real match
 * and starts each test after the countdown, with the bomb already in a car's hands. From there the
 * tests set the fuse, report touches or drop cars themselves, and step the clock to see who holds
 * the bomb next.
 */
#include "game/match/modes/bomb_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "engine/render/label_3d.h"
#include "game/match/modes/bomb_model.h"
#include "game/match/modes/bomb_orders.h"
#include "mode_fixture.h"

using pf::BombMode;
using pf::Car;
using pf::test::ModeWorld;
namespace bomb = pf::bomb;

namespace {

// One moment of the fuse, with seconds left and the values expected for it. The rows fit urgency =
// 1 - left / 6, kept within 0 and 1, and interval = 1 - 0.86 * urgency. With 3 s left that gives
// 0.5 and 0.57. The label rounds up, so 14.3 shows 15 and 0 appears only once the fuse is out.
struct FuseCase {
    const char* name;
    double left;
    double urgency;
    double interval;
    int label;
};
// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of its
// raw bytes.
void PrintTo(const FuseCase& c, std::ostream* os) {
    *os << c.name;
}

class BombFuse : public testing::TestWithParam<FuseCase> {};

TEST_P(BombFuse, TicksAndLabelFollowTheFuseLeft) {
    const FuseCase& c = GetParam();
    EXPECT_NEAR(bomb::urgency(c.left), c.urgency, 1e-9);
    EXPECT_NEAR(bomb::tick_interval(bomb::urgency(c.left)), c.interval, 1e-9);
    EXPECT_EQ(bomb::label_seconds(c.left), c.label);
}

// The lambda turns the row's name into part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Bomb, BombFuse,
    testing::Values(FuseCase{"fresh_fuse", 15.0, 0.0, 1.0, 15}, FuseCase{"rounded_up", 14.3, 0.0, 1.0, 15},
                    FuseCase{"six_left_still_calm", 6.0, 0.0, 1.0, 6},
                    FuseCase{"half_way_to_the_end", 3.0, 0.5, 0.57, 3},
                    FuseCase{"last_second", 6.0 / 9.0 * 1.0, 1.0 - 1.0 / 9.0, 1.0 - 0.86 * (8.0 / 9.0), 1},
                    FuseCase{"out", 0.0, 1.0, 0.14, 0}, FuseCase{"past_zero", -0.2, 1.0, 0.14, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombFuse, InItsLastSecondTheBombTicksEveryQuarterSecondOrFaster) {
    // The slowest tick is at the start of this range: 1 s left gives urgency 5/6 and an interval
    // of about 0.283 s.
    for (double left = 1.0; left > 0; left -= 0.05)
        EXPECT_LE(bomb::tick_interval(bomb::urgency(left)), 0.287);
}

TEST(BombFuse, TheLabelTurnsFromYellowToRedInAFewShades) {
    EXPECT_EQ(bomb::label_color(0.0), pf::COLOR_YELLOW);
    EXPECT_EQ(bomb::label_color(1.0).to_html(), eng::Color::hex(0xff3b30).to_html());
    std::set<std::string> shades;
    // Walks the last six seconds frame by frame. Some 360 frames may yield at most 17 different
    // colours, so the colour has to move in steps and not change on every frame.
    for (double left = 6.0; left >= 0; left -= 1.0 / 60)
        shades.insert(bomb::label_color(bomb::urgency(left)).to_html());
    EXPECT_LE(shades.size(), 17u);
}

// A car's offset from the blast and the push it should get. Within reach the lift is 1.5 whatever
// the distance, while the outward part shrinks from 5 at one metre to 3 at two. Distance is
// measured flat, so the row with height 4 counts as two metres. At 3.5 metres even the lift is
// gone.
struct ShoveCase {
    const char* name;
    eng::Vec3 offset;
    eng::Vec3 expected;
};
void PrintTo(const ShoveCase& c, std::ostream* os) {
    *os << c.name;
}

class BombShove : public testing::TestWithParam<ShoveCase> {};
TEST_P(BombShove, CarsNearTheBlastAreThrownOutAndUp) {
    eng::Vec3 v = bomb::shove(GetParam().offset);
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-5);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-5);
    EXPECT_NEAR(v.z, GetParam().expected.z, 1e-5);
}
INSTANTIATE_TEST_SUITE_P(Bomb, BombShove,
                         testing::Values(ShoveCase{"on_the_spot_only_up", {0, 0, 0}, {0, 1.5f, 0}},
                                         ShoveCase{"one_metre_away", {1, 0, 0}, {5, 1.5f, 0}},
                                         ShoveCase{"height_does_not_count", {0, 4, -2}, {0, 1.5f, -3}},
                                         ShoveCase{"out_of_reach", {3.5f, 0, 0}, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BombFlee, AFleePointIsAlwaysANumberAndAwayFromTheCarrier) {
    // A car on the carrier's own spot has no direction to flee from: still a point, never NaN.
    eng::Vec3 p = bomb::flee_point({2, 0, 1}, {2, 0, 1}, 11, 6.5);
    EXPECT_TRUE(pf::test::finite(p));
    // Carrier at the +x end: the flee point lies at the other end.
    eng::Vec3 q = bomb::flee_point({0, 0, 0}, {8, 0, 0}, 11, 6.5);
    EXPECT_LT(q.x, -3.0f);
    EXPECT_TRUE(pf::test::finite(pf::flat_unit(eng::Vec3(0.0f))));
    // An offset that is purely vertical has no flat direction either, and must give zero instead
    // of a division by zero.
    EXPECT_EQ(pf::flat_unit(eng::Vec3(0, 5, 0)), eng::Vec3(0.0f));
}

// ---------------------------------------------------------------- in a match

struct BombMatch : testing::Test {
    ModeWorld w{"bomb", 11};
    BombMode* m = nullptr;
    void SetUp() override {
        m = w.mode<BombMode>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use the
        // mode and its holder without checking them again.
        ASSERT_NE(m, nullptr);
        w.run.step_seconds(3.1);  // past "GO!"
        w.freeze_cars();
        ASSERT_NE(m->holder, nullptr);
    }
    // Returns the first living car that is neither of the two given, or null when there is none.
    Car* other_than(Car* a, Car* b = nullptr) {
        for (Car* c : w.arena()->cars)
            if (c != a && c != b && c->alive) return c;
        return nullptr;
    }
};

TEST_F(BombMatch, TheControllerIsMadeNamedAndAnnounced) {
    EXPECT_EQ(m->name(), "Mode_bomb");
    EXPECT_EQ(w.arena()->banners().front(), "HETE AARDAPPEL - RONDE 1");
    EXPECT_TRUE(m->handles_sudden_death());
    EXPECT_TRUE(m->bomb_node()->visible);
    EXPECT_GE(m->fuse_total, 12.0);
    EXPECT_LE(m->fuse_total, 20.0);
}

TEST_F(BombMatch, PassesWaitForTheCoolDownAndNeedACarAlive) {
    Car* a = m->holder;
    Car* b = other_than(a);
    m->on_touched(a, b);  // within 0.7 s of the hand-out
    EXPECT_EQ(m->holder, a);
    w.run.step_seconds(0.75);
    m->on_touched(a, a->parent());  // not a car
    EXPECT_EQ(m->holder, a);
    // The holder may be either argument: here it is the first, while further down the bomb passes
    // from the second.
    m->on_touched(a, b);
    EXPECT_EQ(m->holder, b);
    m->on_touched(a, b);  // the second report of the same contact
    // Either report would hand the bomb straight back to the first car; the cool-down restarted by
    // the pass is what stops them.
    m->on_touched(b, a);  // and a touch back at once
    EXPECT_EQ(m->holder, b);
    w.run.step_seconds(0.75);
    Car* c = other_than(a, b);
    c->alive = false;
    m->on_touched(c, b);  // a fallen car takes nothing
    EXPECT_EQ(m->holder, b);
    c->alive = true;
    m->on_touched(c, b);
    EXPECT_EQ(m->holder, c);
}

TEST_F(BombMatch, FuseRangeAcrossManyHandOuts) {
    double lo = 100, hi = 0;
    // With this many draws both ends of the 12 to 20 s range should come up, so the checks below
    // catch a range that is too narrow as well as one that is too wide.
    for (int i = 0; i < 200; ++i) {
        m->give_bomb();
        lo = std::min(lo, m->fuse_total);
        hi = std::max(hi, m->fuse_total);
        EXPECT_EQ(m->fuse_left, m->fuse_total);
        EXPECT_DOUBLE_EQ(m->pass_cooldown, 0.7);
    }
    EXPECT_GE(lo, 12.0);
    EXPECT_LT(lo, 13.0);
    EXPECT_LE(hi, 20.0);
    EXPECT_GT(hi, 19.0);
}

TEST_F(BombMatch, TheFuseBurnsDownTicksAndBlowsTheCarrierOff) {
    Car* victim = m->holder;
    // With 0.5 s left the interval is about 0.21 s, so two or more ticks fit in the 0.45 s
    // stepped. Ticking once a second could add only one. The 0.05 s then remaining still shows as
    // 1, and the next 0.1 s sets the bomb off.
    m->fuse_left = 0.5;
    m->tick_timer = 0.0;
    const int ticks = m->ticks();
    w.run.step_seconds(0.45);
    EXPECT_GT(m->ticks(), ticks + 1);  // ticking faster than once a second
    EXPECT_EQ(m->bomb_node()->label()->text(), "1");
    w.run.step_seconds(0.1);
    EXPECT_EQ(m->holder, nullptr);
    EXPECT_TRUE(m->between_bombs);
    EXPECT_TRUE(victim->get_meta("exploded", false).as_bool());
    EXPECT_EQ(w.arena()->banners().back(), "BOEM!");
    // The victim falls through the table; 1.2 s after its elimination another car gets a new bomb.
    w.run.step_seconds(4.0);
    EXPECT_FALSE(victim->alive);
    ASSERT_NE(m->holder, nullptr);
    EXPECT_NE(m->holder, victim);
    EXPECT_FALSE(m->between_bombs);
}

TEST_F(BombMatch, TwoCarsLeftWhenTheFuseRunsOutTheOtherWinsAndNoNewBombComes) {
    Car* victim = m->holder;
    Car* survivor = other_than(victim);
    for (Car* c : w.arena()->cars)
        if (c != victim && c != survivor) ModeWorld::drop(c);
    // Lets the two dropped cars be eliminated. Neither carried the bomb, so it has to stay where
    // it was.
    w.run.step_seconds(0.2);
    ASSERT_EQ(m->alive_cars().size(), 2u);
    ASSERT_EQ(m->holder, victim);
    m->fuse_left = 0.05;
    // The same span in which a new bomb arrives when more cars are left, so an empty holder here
    // means that none was handed out.
    w.run.step_seconds(4.0);
    EXPECT_TRUE(m->finished);
    EXPECT_EQ(m->holder, nullptr);
    EXPECT_TRUE(w.arena()->_round_over);
    EXPECT_EQ(w.game->match().scores[survivor->car_id], 1);
    EXPECT_EQ(w.game->match().last_round_winner, survivor->car_id);
}

TEST_F(BombMatch, TheCarriersFallHandsTheBombToItsPusherASecondLater) {
    Car* carrier = m->holder;
    Car* pusher = other_than(carrier);
    // Has to be set before the drop, since the fall is what makes the mode look for a pusher.
    carrier->set_last_hit_by(pusher);
    ModeWorld::drop(carrier);
    w.run.step_seconds(0.1);
    EXPECT_FALSE(carrier->alive);
    EXPECT_EQ(m->holder, nullptr);
    EXPECT_TRUE(m->between_bombs);
    // 0.9 s after the drop nobody has the bomb yet; at 1.2 s the pusher does.
    w.run.step_seconds(0.8);
    EXPECT_EQ(m->holder, nullptr);
    w.run.step_seconds(0.3);
    EXPECT_EQ(m->holder, pusher);
    // The new fuse has been burning since the hand-out, hence the tolerance.
    EXPECT_NEAR(m->fuse_left, m->fuse_total, 0.25);  // a fresh fuse
}

TEST_F(BombMatch, APusherThatFellMeanwhileLeavesTheBombToARandomCar) {
    Car* carrier = m->holder;
    Car* pusher = other_than(carrier);
    carrier->set_last_hit_by(pusher);
    ModeWorld::drop(carrier);
    w.run.step_seconds(0.1);
    // The pusher falls during the wait, after the carrier is out, so whether it is alive must be
    // judged at the hand-out and not at the carrier's fall.
    ModeWorld::drop(pusher);
    w.run.step_seconds(1.2);
    ASSERT_NE(m->holder, nullptr);
    EXPECT_NE(m->holder, pusher);
    EXPECT_TRUE(m->holder->alive);
}

TEST_F(BombMatch, TheFuseStandsStillWhileTheGameIsPaused) {
    const double left = m->fuse_left;
    w.run.tree.paused = true;
    w.run.step_seconds(2.0);
    // Exact equality is meant: not even one frame of the pause may burn the fuse.
    EXPECT_EQ(m->fuse_left, left);
    w.run.tree.paused = false;
    w.run.step_seconds(1.0);
    EXPECT_NEAR(m->fuse_left, left - 1.0, 0.05);
}

TEST_F(BombMatch, ComputerCarsChaseWithTheBombAndFleeWithout) {
    for (Car* c : w.arena()->cars) c->controls_enabled = true;
    w.run.step_seconds(0.1);
    Car* carrier = m->holder;
    ASSERT_NE(carrier, nullptr);
    // The mode gives its orders as metadata on the cars: a goal for each, and for the carrier a
    // speed factor of 1.2 to catch the others with.
    EXPECT_DOUBLE_EQ(carrier->get_meta("mode_speed").as_real(), 1.2);
    for (Car* c : w.arena()->cars) {
        EXPECT_TRUE(c->has_meta("mode_goal")) << c->car_id;
        EXPECT_TRUE(pf::test::finite(c->get_meta("mode_goal").as_vec3()));
    }
}

}  // namespace
