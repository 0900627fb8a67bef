/*
 * Plays rounds and whole matches through MatchWorld, stepping the scene clock by hand and reading
 * back the arena, its banners and the match score. A new round brings a new Arena, so the pointer
 * is fetched from w.arena() again after time has passed, and an old one is not read once its scene
 * has gone. Timing rules are checked just before and just after their moment. Some tests call
 * _end_round or _on_car_eliminated directly, so the result doesn't depend on how the cars happen
 * to drive.
 */
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/match/ai_driver.h"
#include "match_fixture.h"

using pf::Arena;
using pf::ArenaOptions;
using pf::Car;
using pf::test::MatchWorld;

namespace {

ArenaOptions computer_only(uint64_t seed) {
    ArenaOptions o;
    o.computer_only = true;
    o.seed = seed;
    return o;
}

}  // namespace

TEST(Arena, SetUpPlacesFourCarsFacingTheCentreAndCountsDown) {
    MatchWorld w;
    w.start();
    Arena* a = w.arena();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->child(0), a->table());
    ASSERT_EQ(a->cars.size(), 4u);
    ASSERT_NE(a->player, nullptr);
    EXPECT_EQ(a->humans.size(), 1u);
    for (Car* c : a->cars) {
        EXPECT_FALSE(c->controls_enabled);
        EXPECT_EQ(c->device, pf::DEVICE_ANY);
        // Height is dropped so that only the heading counts. A car looks along the negative of its
        // third basis column, and a dot product above 0.99 leaves it about 8 degrees of error.
        eng::Vec3 to_centre =
            eng::safe_normalize(eng::Vec3(-c->global_position().x, 0, -c->global_position().z));
        EXPECT_GT(glm::dot(c->global_transform().basis[2] * -1.0f, to_centre), 0.99f) << c->car_id;
        EXPECT_EQ(c->find_child("AiDriver", false) != nullptr, !c->is_player);
    }
    // "GO!" comes 3.05 s after the countdown begins; the digits before it.
    w.run.step_seconds(3.0);
    // At 3.0 s the countdown has 0.05 s to go; the next 0.1 s carries it past 3.05 s.
    EXPECT_FALSE(a->cars[0]->controls_enabled);
    w.run.step_seconds(0.1);
    EXPECT_TRUE(a->cars[0]->controls_enabled);
    EXPECT_EQ(a->banners(), (std::vector<std::string>{"RONDE 1", "3", "2", "1", "GO!"}));
}

TEST(Arena, SuddenDeathComesAtFortyFiveSecondsOfSceneClock) {
    MatchWorld w(computer_only(3));
    w.start();
    Arena* a = w.arena();
    for (Car* c : a->cars) c->set_physics_process(false);  // keep everyone on the table
    // Stops 0.1 s short of the 45 s mark, then steps to 0.1 s beyond it.
    w.run.step_seconds(44.9);
    EXPECT_FALSE(a->_sudden_death);
    w.run.step_seconds(0.2);
    EXPECT_TRUE(a->_sudden_death);
    for (Car* c : a->cars) EXPECT_TRUE(c->sudden_death);
    EXPECT_EQ(a->banners().back(), "SUDDEN DEATH!");
}

TEST(Arena, ARoundThatSuddenDeathCannotDecideEndsInADrawAtNinetySeconds) {
    for (const char* multi_mode : {"", "teams"}) {
        MatchWorld w(computer_only(4));
        if (*multi_mode) {
            // The setup must be filled in before reset_match(), which begins the match that the
            // arena then plays.
            w.game->setup().mode = "multi";
            w.game->setup().multi_mode = multi_mode;
            w.game->setup().players = {pf::PlayerEntry{0, pf::DEVICE_KEYBOARD, "rally", 0, -1, ""},
                                       pf::PlayerEntry{1, 0, "pickup", 1, -1, ""}};
            w.game->reset_match();
            w.game->goto_screen(Arena::SCREEN);
            w.run.step(1);
        } else {
            w.start();
        }
        Arena* a = w.arena();
        for (Car* c : a->cars) c->set_physics_process(false);  // nobody ever meets anybody
        // Ends 0.2 s before the limit; the following 0.3 s ends 0.1 s after it. The draw banner is
        // read 0.8 s past the limit and the next round number 3.3 s past it.
        w.run.step_seconds(Arena::ROUND_TIME_LIMIT - 0.2);
        EXPECT_FALSE(a->_round_over) << multi_mode;
        w.run.step_seconds(0.3);
        EXPECT_TRUE(a->_round_over) << multi_mode;
        for (Car* c : a->cars) EXPECT_FALSE(c->controls_enabled) << multi_mode;
        w.run.step_seconds(0.7);
        EXPECT_EQ(a->banners().back(), "GELIJKSPEL!") << multi_mode;
        w.run.step_seconds(2.5);
        EXPECT_EQ(w.game->match().round_number, 2) << multi_mode;
        // Team scores and car scores are added together, so one check covers both ways of scoring:
        // a draw gives nobody a point.
        int total = w.game->match().team_scores[0] + w.game->match().team_scores[1];
        for (const auto& [id, n] : w.game->match().scores) total += n;
        EXPECT_EQ(total, 0) << multi_mode;
    }
}

TEST(Arena, WaitsOfARoundNeverFireOnceTheSceneIsGone) {
    MatchWorld w(computer_only(5));
    w.start();
    Arena* a = w.arena();
    a->_end_round(a->cars[0]);
    // The scene is left before its 0.6 s wait runs out.
    w.game->goto_screen("main_menu");
    w.run.step(1);
    // Far longer than the pending wait. Had it survived the scene change, the first car would now
    // hold a point and be the last round's winner.
    w.run.step_seconds(4.0);
    int total = 0;
    for (const auto& [id, n] : w.game->match().scores) total += n;
    EXPECT_EQ(total, 0);
    EXPECT_TRUE(w.game->match().last_round_winner.empty());
    EXPECT_EQ(w.game->match().round_number, 1);
}

TEST(Arena, KnockoutCreditOnlyInsideThreeSecondsOfAHumanHit) {
    struct Case {
        double since_hit;
        int knockouts;
    };
    for (Case c : {Case{2.9, 1}, Case{3.1, 0}}) {
        // Each case gets its own world, so a knockout credited in the first can't be counted in
        // the second.
        MatchWorld w;
        w.start();
        Arena* a = w.arena();
        Car* victim = a->cars[1];
        ASSERT_FALSE(victim->is_player);
        victim->set_last_hit_by(a->player);
        // The hit is stamped with the tree's own clock, which the stepping below moves on. At 2.9
        // s the player still gets the knockout, at 3.1 s no longer.
        victim->last_hit_time = w.run.tree.monotonic_seconds();
        w.run.step_seconds(c.since_hit);
        a->_on_car_eliminated(victim);
        EXPECT_EQ(w.game->match().match_knockouts, c.knockouts) << c.since_hit;
    }
}

TEST(Arena, ThreeRoundWinsEndTheMatch) {
    MatchWorld w(computer_only(9));
    w.start();
    for (int round = 1; round <= 3; ++round) {
        Arena* a = w.arena();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(w.game->match().round_number, round);
        // The winner is looked up by car id in each round's arena, because Car pointers from the
        // round before belong to an arena that has been replaced.
        Car* winner = nullptr;
        for (Car* c : a->cars)
            if (c->car_id == w.game->match().match_cars[0]) winner = c;
        a->_end_round(winner);
        // Long enough for the round's end to play out and the next arena, or after the third win
        // the victory screen, to take over.
        w.run.step_seconds(3.1);
    }
    EXPECT_EQ(w.game->match().match_winner, w.game->match().match_cars[0]);
    EXPECT_EQ(w.run.tree.current_screen_name(), "victory");
    // The stand-in names the winner, so the match's end never looks like a hang, then a new match begins.
    auto* label = dynamic_cast<eng::ui::Label*>(w.run.tree.current_screen()->find_child("Winner"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), w.game->car_title(w.game->match().match_winner));
    w.run.step_seconds(3.1);
    ASSERT_NE(w.arena(), nullptr);
    EXPECT_EQ(w.game->match().round_number, 1);
    EXPECT_TRUE(w.game->match().match_winner.empty());
}

TEST(Arena, HeadlessMatchOfFourComputerCarsPlaysToAWinner) {
    MatchWorld w(computer_only(1234));
    w.start();
    int rounds = 0;
    Arena* current = nullptr;
    double game_seconds = 0;
    // The cap of 1200 game seconds, 72000 steps, makes a match that never ends fail at the victory
    // check instead of looping forever.
    while (w.run.tree.current_screen_name() == "arena" && game_seconds < 1200) {
        Arena* a = w.arena();
        if (a != current) {
            current = a;
            ++rounds;
        }
        w.run.step(1);
        game_seconds += 1.0 / 60;
        // The step may have replaced or removed the arena, so its cars are read only while it is
        // still the current one.
        if (w.arena() == a) {
            for (Car* c : a->cars) {
                ASSERT_TRUE(pf::test::finite(c->global_position())) << c->car_id;
                ASSERT_TRUE(pf::test::finite(c->linear_velocity())) << c->car_id;
                ASSERT_TRUE(std::isfinite(c->steer_input) && std::isfinite(c->throttle_input));
            }
            // A round is decided by the last car standing, or past the time limit as a draw.
            if (a->_round_over && a->_time <= Arena::ROUND_TIME_LIMIT) {
                int alive = 0;
                for (Car* c : a->cars) alive += c->alive;
                // None alive is allowed too, as the last cars can fall together.
                EXPECT_LE(alive, 1);
            }
        }
    }
    EXPECT_EQ(w.run.tree.current_screen_name(), "victory");
    ASSERT_FALSE(w.game->match().match_winner.empty());
    EXPECT_EQ(w.game->match().scores[w.game->match().match_winner], 3);
    // Draws use up a round without giving a point, so a winner with three points means three
    // rounds or more.
    EXPECT_GE(rounds, 3);
}
