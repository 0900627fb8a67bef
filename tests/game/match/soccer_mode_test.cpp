/*
 * Checks the soccer mode at two levels. The SoccerRules tests call pure functions with plain
 * numbers: kick-off spots, clock text, scoring, roles and the orders for computer players. The
 * SoccerMatch tests run a whole match, wait out the kick-off with go(), then set scores, clocks or
 * positions by hand and step the world until the mode reacts. Team 0 is red and owns the half with
 * negative x, team 1 is blue with positive x. A goal is named by the sign of its side, so a ball
 * in goal 1 counts for red.
 */
#include "game/match/modes/soccer_mode.h"

#include <gtest/gtest.h>

#include "engine/physics/rigid_body_3d.h"
#include "game/match/modes/soccer_rules.h"
#include "mode_fixture.h"

using pf::Car;
using pf::SoccerMode;
using pf::test::ModeWorld;
namespace soccer = pf::soccer;

namespace {

void expect_near(const eng::Vec3& a, const eng::Vec3& b, float tol, const std::string& what) {
    EXPECT_LT(glm::length(a - b), tol) << what << ": (" << a.x << " " << a.y << " " << a.z << ") vs (" << b.x
                                       << " " << b.y << " " << b.z << ")";
}

TEST(SoccerRules, KickOffSpotsForEveryTeamSize) {
    // Spots are fractions of the distance from the centre to the goal line, not of the full half
    // length, which includes the goal's depth.
    const double fx = 11 - soccer::GOAL_DEPTH;
    auto one = soccer::kickoff_spots(-1, 1, 11, 6.5);
    ASSERT_EQ(one.size(), 1u);
    expect_near(one[0], {float(-0.5 * fx), 0, 0}, 1e-4f, "one car: middle of its half");
    auto two = soccer::kickoff_spots(1, 2, 11, 6.5);
    ASSERT_EQ(two.size(), 2u);
    // With two cars the front one stands at 0.35 of that distance and the rear one at 0.72, on
    // opposite sides of the middle line: z is -0.3 * 6.5 = -1.95 and +1.95.
    expect_near(two[0], {float(0.35 * fx), 0, float(-0.3 * 6.5)}, 1e-4f, "first of two");
    expect_near(two[1], {float(0.72 * fx), 0, float(0.3 * 6.5)}, 1e-4f, "second of two");
    // Three in one team after a swap: each its own spot, all in their own half.
    auto three = soccer::kickoff_spots(-1, 3, 11, 6.5);
    ASSERT_EQ(three.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LT(three[i].x, -1.0f);
        for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::length(three[i] - three[j]), 2.0f);
    }
    // A team without cars is valid input and gives an empty list.
    EXPECT_TRUE(soccer::kickoff_spots(1, 0, 11, 6.5).empty());
}

TEST(SoccerRules, ClockShowsWholeSecondsRoundedUp) {
    // Rounding up keeps 0:00 for a clock that has really run out: 0.3 still shows 0:01, and 59.01
    // becomes 60 and so 1:00. Negative time is held at zero.
    const std::pair<double, const char*> cases[] = {{120.0, "2:00"}, {119.2, "2:00"}, {60.0, "1:00"},
                                                    {59.01, "1:00"}, {9.5, "0:10"},   {0.3, "0:01"},
                                                    {0.0, "0:00"},   {-2.0, "0:00"}};
    for (auto [left, text] : cases) EXPECT_EQ(soccer::clock_text(left), text) << left;
}

TEST(SoccerRules, WhoScores) {
    // The argument is the side of the goal the ball entered and the result is the other side's
    // team.
    EXPECT_EQ(soccer::scoring_team(-1), 1) << "ball in red's goal";
    EXPECT_EQ(soccer::scoring_team(1), 0) << "ball in blue's goal";
    struct Case {
        const char* name;
        bool touched;
        double since;
        int toucher_team;
        bool has, own;
    } cases[] = {{"scorer", true, 1.0, 0, true, false},
                 {"own_goal", true, 1.0, 1, true, true},
                 {"touch_six_seconds_ago", true, 6.0, 0, false, false},
                 {"nobody_touched", false, 0.0, -1, false, false}};
    for (const Case& c : cases) {
        // The last argument is the team that got the goal, here red. A touch by team 1 therefore
        // makes an own goal, and a touch six seconds old no longer names a scorer.
        soccer::Scorer s = soccer::scorer_of(c.touched, c.since, c.toucher_team, 0);
        EXPECT_EQ(s.has, c.has) << c.name;
        EXPECT_EQ(s.own_goal, c.own) << c.name;
    }
    EXPECT_EQ(soccer::possession_winner(30.0, 30.0), 0) << "red on an exact tie";
    EXPECT_EQ(soccer::possession_winner(30.0, 30.5), 1);
    EXPECT_EQ(soccer::possession_winner(31.0, 30.0), 0);
}

TEST(SoccerRules, RolesOneComputerDefendsPerTeamOfTwo) {
    // red: a human at -8 and a computer at -2; blue: two computers, the one at 9 nearer its end (+11).
    auto d = soccer::defenders({-8, -2, 3, 9}, {0, 0, 1, 1}, {false, true, true, true}, 11);
    // Flags come back in the order of the cars. The human at -8 is nearer red's end, yet the
    // computer at -2 gets the role, as a human takes no orders.
    EXPECT_EQ(d, (std::vector<bool>{false, true, false, true}));
    // One against one: nobody defends.
    EXPECT_EQ(soccer::defenders({-3, 3}, {0, 1}, {true, true}, 11), (std::vector<bool>{false, false}));
}

TEST(SoccerRules, BehindAnEndBoardIsBesideTheGoalPastTheBoard) {
    // Pitch of half length 11, goals 1.6 deep and 2.7 wide: the end boards stand at |x| 9.4 to 9.7.
    struct Case {
        const char* name;
        eng::Vec3 p;
        bool behind;
    };
    const Case cases[] = {
        {"in the red pen", {-9.9f, 0, -3.9f}, true},
        {"in the blue pen", {9.9f, 0, 3.6f}, true},
        {"in the goal", {-10.2f, 0, 1.0f}, false},
        {"on the pitch by the board", {-9.2f, 0, -4.0f}, false},
        {"on top of the board", {9.55f, 0, 4.0f}, false},
        {"mid pitch", {0, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(soccer::behind_end_board(c.p, 11, 1.6, 2.7), c.behind) << c.name;
}

TEST(SoccerRules, OrdersStayOnThePitchAndAreNumbers) {
    // With bx at 0 the ball is straight above the car, so the flat direction between them has no
    // length; dividing by it would give a goal that is not a number.
    for (float bx : {-9.0f, 0.0f, 9.0f})
        for (bool defender : {false, true}) {
            soccer::Order o = soccer::order_for({0, 0, 0}, {0, 0, 0}, 0, defender, {bx, 0.85f, 0}, {0, 0, 0},
                                                11, 6.5, 1.0, 2.7);
            EXPECT_TRUE(pf::test::finite(o.goal));
            // Goals keep a margin to the boards, 0.6 along x and 0.9 along z, so the limits are
            // 10.4 and 5.6. The 1e-4 allows for float rounding.
            EXPECT_LE(std::fabs(o.goal.x), 11 - 0.6 + 1e-4);
            EXPECT_LE(std::fabs(o.goal.z), 6.5 - 0.9 + 1e-4);
        }
}

// The pool table's middle pockets reach into the pitch along its side boards: a computer player's goal
// near one moves out to the clearance, away from the pocket; one clear of them stays.
TEST(SoccerRules, GoalsKeepClearOfPockets) {
    const std::vector<eng::Vec3> pockets = {{0, 0, -6.6f}, {0, 0, 6.6f}};
    struct Case {
        const char* name;
        eng::Vec3 goal, expected;
    } cases[] = {{"at the side board by a middle pocket", {0, 0, 5.6f}, {0, 0, 6.6f - 2.4f}},
                 {"beside it, pushed out along the line from the pocket", {1.8f, 0, 6.6f}, {2.4f, 0, 6.6f}},
                 {"right on the pocket: toward the middle", {0, 0, -6.6f}, {0, 0, -6.6f + 2.4f}},
                 {"clear of both", {3, 0, 4}, {3, 0, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A goal nearer than 2.4 to a pocket is moved to exactly 2.4. From z 5.6, 1.0 away from
        // the pocket at 6.6, it goes to 4.2. A goal on the pocket itself gives no direction to
        // push in, hence the case toward the middle. (3, 0, 4) is about 3.97 away and stays.
        const eng::Vec3 g = soccer::clear_of_pockets(c.goal, pockets, 2.4);
        EXPECT_LT(glm::length(g - c.expected), 1e-4f) << g.x << " " << g.z;
    }
}

TEST(SoccerRules, BlueOrdersMirrorRedOnes) {
    // No car stands right in line with the ball and the goal, where the way round is a fixed turn of the
    // line, the same turn for both teams.
    const eng::Vec3 cars[] = {{-6, 0, 1}, {2, 0, -3}, {7, 0, -3}, {-1, 0, 3}};
    const eng::Vec3 balls[] = {{0, 0.85f, 0}, {5, 0.85f, 2}, {-8, 0.85f, -1}};
    // Only x changes sign, because the teams face each other along x. Velocities have to be
    // mirrored as well, or the two orders would answer different situations.
    auto mirror = [](eng::Vec3 v) { return eng::Vec3(-v.x, v.y, v.z); };
    for (const eng::Vec3& c : cars)
        for (const eng::Vec3& b : balls)
            for (bool defender : {false, true}) {
                soccer::Order red =
                    soccer::order_for(c, {1, 0, 0}, 0, defender, b, {1, 0, 0.5f}, 11, 6.5, 1.0, 2.7);
                soccer::Order blue = soccer::order_for(mirror(c), {-1, 0, 0}, 1, defender, mirror(b),
                                                       {-1, 0, 0.5f}, 11, 6.5, 1.0, 2.7);
                EXPECT_LT(glm::length(mirror(red.goal) - blue.goal), 1e-4f);
                EXPECT_EQ(red.speed, blue.speed);
                EXPECT_EQ(red.boost, blue.boost);
            }
}

// ---------------------------------------------------------------- in a match

struct SoccerMatch : testing::Test {
    ModeWorld w{"soccer", 17};
    SoccerMode* m = nullptr;
    void SetUp() override {
        m = w.mode<SoccerMode>();
        ASSERT_NE(m, nullptr);
        w.run.step(3);
    }
    // Runs past the kick-off wait, since goals do not count until play is live, then freezes the
    // cars so that the test decides what happens to the ball.
    void go() {
        w.run.step_seconds(3.1);
        w.freeze_cars();
    }
    // Gives the first car of the team, or null if it has none.
    Car* car_of(int team) {
        for (Car* c : w.arena()->cars)
            if (c->team == team) return c;
        return nullptr;
    }
};

TEST_F(SoccerMatch, PitchGoalsAndACentredBall) {
    EXPECT_EQ(w.arena()->banners().front(), "VOETBAL - ROOD 0 : 0 BLAUW");
    EXPECT_NE(m->find_child("Goal_L"), nullptr);
    EXPECT_NE(m->find_child("Goal_R"), nullptr);
    ASSERT_NE(m->ball, nullptr);
    // The ball is no obstacle to its own kick-off spot: dead centre, 1.25 up.
    expect_near(m->ball->global_position(), {0, 1.25f, 0}, 0.05f, "ball");
    for (Car* c : w.arena()->cars) {
        EXPECT_EQ(c->global_position().x < 0, c->team == 0) << c->car_id;
        EXPECT_FALSE(c->controls_enabled);
        EXPECT_TRUE(c->get_meta("no_edge", false).as_bool());
    }
    EXPECT_EQ(m->round_text(), "2:00");
}

TEST_F(SoccerMatch, ThreeCarsInOneTeamEachGetAKickOffSpot) {
    auto& cars = w.arena()->cars;
    int moved = 0;
    // The counter goes up only for blue cars, as && stops before it for red ones. Just the first
    // blue car changes team, which makes three against one.
    for (Car* c : cars)
        if (c->team == 1 && moved++ == 0) c->set_team(0);  // a swap in the pause menu
    // Places the cars again from the teams as they are now, so the swapped car must land on red's
    // half.
    m->kickoff_positions();
    std::vector<eng::Vec3> red;
    for (Car* c : cars) {
        EXPECT_TRUE(c->alive);
        if (c->team == 0) red.push_back(c->global_position());
    }
    ASSERT_EQ(red.size(), 3u);
    for (size_t i = 0; i < red.size(); ++i) {
        EXPECT_LT(red[i].x, 0.0f);
        for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::length(red[i] - red[j]), 1.5f);
    }
}

TEST_F(SoccerMatch, GoalsOwnGoalsAndTheKickOffAfter) {
    go();
    Car* red = car_of(0);
    Car* blue = car_of(1);
    // The touch comes before the goal because the scorer is worked out from the last touch.
    m->on_ball_touch(red);
    m->on_goal(1);  // into blue's goal
    EXPECT_EQ(w.game->match().team_scores[0], 1);
    EXPECT_FALSE(m->live);
    EXPECT_EQ(w.arena()->banners().back(), "GOAL! ROOD");
    m->on_goal(1);  // play is not live: nothing
    EXPECT_EQ(w.game->match().team_scores[0], 1);
    // The restart comes in two stages: the banner and the centred ball are there after 2.1 s, but
    // play is live only after a further second.
    w.run.step_seconds(2.1);
    EXPECT_EQ(w.arena()->banners().back(), "AFTRAP!");
    expect_near(m->ball->global_position(), {0, 1.25f, 0}, 0.2f, "ball after the goal");
    w.run.step_seconds(1.0);
    EXPECT_TRUE(m->live);
    w.freeze_cars();
    m->on_ball_touch(blue);
    // The goal's side decides the score, not the toucher's team: blue's touch still brings red to
    // 2, one short of the three that end the match.
    m->on_goal(1);  // blue puts it into its own goal
    EXPECT_EQ(w.game->match().team_scores[0], 2);
    EXPECT_FALSE(m->finished);
}

TEST_F(SoccerMatch, TheThirdGoalEndsTheMatch) {
    go();
    w.game->match().team_scores = {0, 2};
    m->on_goal(-1);
    EXPECT_TRUE(m->finished);
    EXPECT_TRUE(w.arena()->_round_over);
    w.run.step_seconds(2.0);  // the goal's slow motion stretches the 0.5 s wait
    EXPECT_EQ(w.game->match().match_winner_team, 1);
    // The winner's goals come first, so team scores of 0 and 3 read 3 : 0.
    EXPECT_EQ(w.arena()->banners().back(), "TEAM BLAUW WINT! 3 : 0");
}

TEST_F(SoccerMatch, TheClockAtZeroWithALeaderEndsItElseAGoldenGoal) {
    go();
    w.game->match().team_scores = {2, 1};
    // Leaves so little time that six steps run the clock out.
    m->time_left = 0.05;
    w.run.step(6);
    EXPECT_TRUE(m->finished);
    // No goal was scored, so there is no slow motion and 0.6 s covers the 0.5 s wait before the
    // result.
    w.run.step_seconds(0.6);
    EXPECT_EQ(w.arena()->banners().back(), "TEAM ROOD WINT! 2 : 1");
    EXPECT_EQ(w.game->match().match_winner_team, 0);
}

TEST_F(SoccerMatch, ALevelClockStartsTheGoldenGoalAndTheNextGoalWins) {
    go();
    w.game->match().team_scores = {1, 1};
    m->time_left = 0.05;
    w.run.step(6);
    EXPECT_FALSE(m->finished);
    EXPECT_TRUE(m->golden);
    EXPECT_EQ(m->round_text(), "GOUDEN GOAL");
    EXPECT_EQ(w.arena()->banners().back(), "GOUDEN GOAL!");
    // One goal is enough here: blue wins with 2, although a normal match goes on to three.
    m->on_goal(-1);
    EXPECT_TRUE(m->finished);
    EXPECT_EQ(w.game->match().team_scores[1], 2);
}

TEST_F(SoccerMatch, SixtySecondsOfGoldenGoalGoToPossession) {
    go();
    w.game->match().team_scores = {1, 1};
    m->golden = true;
    m->time_left = 0;
    // Starts just short of the limit so that a few steps cross it. The score is still level at 1 :
    // 1, so possession decides, 20 against 19.
    m->golden_time = soccer::GOLDEN_MAX - 0.05;
    m->possession[0] = 20.0;  // red kept the ball in blue's half longer
    m->possession[1] = 19.0;
    w.run.step(6);
    EXPECT_TRUE(m->finished);
    w.run.step_seconds(0.6);
    EXPECT_EQ(w.game->match().match_winner_team, 0);
    EXPECT_EQ(w.arena()->banners().back(), "GELIJK! ROOD WINT OP BALBEZIT");
}

TEST_F(SoccerMatch, AFallenCarComesBackOnItsOwnHalf) {
    go();
    Car* c = car_of(1);
    ModeWorld::drop(c);
    w.run.step_seconds(0.2);
    ASSERT_FALSE(c->alive);
    w.run.step_seconds(3.0);
    ASSERT_TRUE(c->alive);
    const eng::Vec3 p = c->global_position();
    // Blue's half is the positive one. The car also comes back with a shield running.
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(std::fabs(p.z), 0.4 * m->hz + 3.0);
    EXPECT_GT(c->shield_time, 0.0);
}

// On the pool table the short cushion closes the pen behind an end board: a car that hops the board has
// no edge to fall from there and no room to turn.
TEST_F(SoccerMatch, ACarBehindAnEndBoardComesBackOnItsOwnHalfButOneInTheGoalStays) {
    go();
    Car* penned = car_of(1);
    Car* in_goal = car_of(0);
    const auto put = [](Car* c, eng::Vec3 p) {
        c->teleport(eng::Transform{eng::Mat3(1.0f), p});
        c->set_linear_velocity(eng::Vec3(0.0f));
    };
    const float x = float(m->hx - 0.6);
    // The blue car goes to red's end, beside the goal: 1.2 past the goal's half width and 0.6
    // short of the pitch's end. With a half length of 11 that is x -10.4, behind a board that ends
    // at 9.7. The red car is as deep, but between the posts.
    put(penned, {-x, 0.5f, -float(m->goal_half + 1.2)});
    put(in_goal, {-float(m->hx - 1.0), 0.5f, 0.0f});
    w.run.step_seconds(0.6);
    EXPECT_LT(penned->global_position().x, -float(m->hx - 1.5))
        << "not at once: a car may bounce off the board";
    // The two waits bracket the delay: still penned after 0.6 s, back after 1.4 s in all.
    w.run.step_seconds(0.8);
    ASSERT_TRUE(penned->alive);
    const eng::Vec3 p = penned->global_position();
    EXPECT_GT(p.x, 0.0f) << "back on blue's own half";
    EXPECT_FALSE(soccer::behind_end_board(p, m->hx, m->goal_depth, m->goal_half));
    EXPECT_LT(in_goal->global_position().x, -float(m->hx - 1.6)) << "a car in the goal is still in play";
}

TEST_F(SoccerMatch, ALostBallComesBackOverTheCentreAndTheClockRunsOn) {
    go();
    // Puts the ball past the end of the pitch and below the table. It is left there for 0.7 s and
    // has to be back by 1.0 s.
    m->ball->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(14, -2, 0)});
    const double clock = m->time_left;
    w.run.step_seconds(0.7);
    EXPECT_LT(m->ball->global_position().y, -1.5f);
    w.run.step_seconds(0.3);
    EXPECT_GT(m->ball->global_position().y, 1.0f);
    EXPECT_LT(std::hypot(m->ball->global_position().x, m->ball->global_position().z), 0.5f);
    EXPECT_EQ(w.arena()->banners().back(), "BAL TERUG!");
    // Nearly the whole second has gone from the clock, so a lost ball does not stop it.
    EXPECT_LT(m->time_left, clock - 0.9);
}

TEST_F(SoccerMatch, AStillBallIsNudgedTowardTheCentreAfterSixSeconds) {
    go();
    m->ball->teleport(eng::Transform{eng::Mat3(1.0f), eng::Vec3(4, float(soccer::BALL_R), 2)});
    m->ball->set_linear_velocity(eng::Vec3(0.0f));
    w.run.step(2);
    // Skips most of the wait. The spot is set along with the time, so that the ball counts as
    // having lain where it is now.
    m->still_time = soccer::STILL_TIME - 0.02;
    m->still_spot = m->ball->global_position();
    w.run.step(3);
    const eng::Vec3 v = m->ball->linear_velocity();
    // The nudge has an upward part as well as a push from (4, 2) toward the centre, so both x and
    // z go negative.
    EXPECT_GT(v.y, 0.8f);
    EXPECT_LT(v.x, -0.5f);  // toward the centre
    EXPECT_LT(v.z, 0.0f);
}

TEST(SoccerOneOnOne, TwoCarsKickOffFromTheMiddleOfTheirHalvesAndTheWinnerIsNamed) {
    ModeWorld w("soccer1", 21);
    auto* m = w.mode<SoccerMode>();
    ASSERT_NE(m, nullptr);
    w.run.step(3);
    ASSERT_EQ(w.arena()->cars.size(), 2u);
    for (Car* c : w.arena()->cars) EXPECT_NEAR(c->global_position().z, 0.0f, 0.05f);
    w.run.step_seconds(3.1);
    w.game->match().team_scores = {2, 0};
    m->on_goal(1);
    w.run.step_seconds(2.0);
    const std::string banner = w.arena()->banners().back();
    // With one car a side the banner names the winner in place of a team.
    EXPECT_EQ(banner.find("TEAM "), std::string::npos) << banner;
    EXPECT_NE(banner.find("WINT! 3 : 0"), std::string::npos) << banner;
}

}  // namespace
