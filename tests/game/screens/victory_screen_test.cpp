// The victory screen as a player meets it: the banner growing in, the unlock notice once, the podium,
// the confetti, the two buttons and the back input, in a local and in a LAN game, and the way a match
// that ends under the pause menu still lands on it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/ui/particles_2d.h"
#include "game/match/car.h"
#include "game/screens/victory.h"
#include "screens_fixture.h"

namespace pf::test {
namespace {

// Writes a match outcome into the game, opens the victory screen on it and checks what that screen
// shows, sounds and leads to. State goes in before the screen is opened, because the screen builds
// its banner, notice and podium from it. Tests then step the run by seconds or single frames, so
// animations are sampled at chosen moments. The button tests build a fresh world for each row of a
// table, so that no screen, score or click count carries over from one row to the next.
struct VictoryTest : ::testing::Test {
    ScreensWorld w;
    // Hands the pointer back unchecked: a fatal gtest assertion needs a function returning void,
    // so each caller does its own ASSERT_NE before using it.
    Victory* open() {
        w.go(Victory::SCREEN);
        return w.current<Victory>();
    }
    // The winner is written after reset_match, so the reset cannot touch it. Tests that add
    // unlocks do so after this call for the same reason.
    void quick_win() {
        w.game->set_quick_game();
        w.game->reset_match();
        w.game->match().match_winner = "rally";
    }
};

TEST_F(VictoryTest, BannerGrowsInAndTheSecondButtonHasTheFocus) {
    quick_win();
    Victory* v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->name(), "Victory");
    // Read before the test steps any time, while the banner is still small; half a second later it
    // must be at full size.
    EXPECT_LT(v->banner()->scale.x, 0.5f);
    EXPECT_EQ(w.focus(), v->second_button());
    EXPECT_EQ(v->second_button()->text(), "OPNIEUW");
    EXPECT_EQ(v->menu_button()->text(), "MENU");
    EXPECT_EQ(v->subtitle()->text(), "JIJ HEBT GEWONNEN!");
    EXPECT_EQ(v->unlock_notice(), nullptr);
    w.run.step_seconds(0.5);
    EXPECT_FLOAT_EQ(v->banner()->scale.x, 1.0f);
}

TEST_F(VictoryTest, ALongTitleShrinksToFitTheScreen) {
    PlayerEntry a, b;
    a.index = 0;
    a.car = "taxi";
    // Twelve of the widest capitals plus the added " (P1)" are too wide at font size 110, which
    // forces the shrinking this test is about.
    a.name = "WWWWWWWWWWWW";
    b.index = 1;
    b.car = "rally";
    w.game->setup().mode = "multi";
    w.game->setup().players = {a, b};
    w.game->reset_match();
    w.game->match().match_winner = "taxi";
    Victory* v = open();
    ASSERT_NE(v, nullptr);
    auto* text = dynamic_cast<eng::ui::Label*>(v->banner()->find_child("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "WWWWWWWWWWWW (P1)");
    EXPECT_LT(text->font_size, 110);
    // The banner may take at most 1200 of the 1280 units, and the measure is its whole minimum
    // size, not just that of the text label.
    EXPECT_LE(v->banner()->combined_minimum_size().x, 1280.0f - 80.0f);
}

TEST_F(VictoryTest, UnlockNoticeSoundsGrowsAndShowsOnce) {
    quick_win();
    w.game->match().new_unlocks = {"monster", "schoolbus"};
    Victory* v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->unlock_notice(), nullptr);
    // Opening the screen uses up the list. That is what keeps the notice from returning when the
    // screen is opened a second time below.
    EXPECT_TRUE(w.game->match().new_unlocks.empty());
    auto* accent = dynamic_cast<eng::ui::Label*>(v->unlock_notice()->find_child("Accent"));
    ASSERT_NE(accent, nullptr);
    EXPECT_EQ(accent->text(), "BEER, MEESTER!");
    auto unlocks = [&] { return std::count(w.sounds.begin(), w.sounds.end(), "unlock"); };
    // The notice waits: at 0.8 s it is still at scale 0 and silent, by 1.0 s its sound has played
    // once, and by 1.45 s it has reached full size. Two unlocks share one notice and so one sound.
    w.run.step_seconds(0.8);
    EXPECT_EQ(unlocks(), 0);
    EXPECT_FLOAT_EQ(v->unlock_notice()->scale.x, 0.0f);
    w.run.step_seconds(0.2);
    EXPECT_EQ(unlocks(), 1);
    w.run.step_seconds(0.45);
    EXPECT_FLOAT_EQ(v->unlock_notice()->scale.x, 1.0f);
    // It pulses on without end.
    float brightest = 0.0f;
    // The brightness goes up and down, so one sample could hit a dim moment. Stepping frame by
    // frame and keeping the maximum finds the peak, which must pass 1.1, while the sound count
    // stays at 1.
    for (int i = 0; i < 120; ++i) {
        w.run.step(1);
        brightest = std::max(brightest, v->unlock_notice()->modulate.r);
    }
    EXPECT_GT(brightest, 1.1f);
    EXPECT_EQ(unlocks(), 1);

    v = open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->unlock_notice(), nullptr);
}

TEST_F(VictoryTest, PodiumOfATeamWinAndOfARace) {
    w.game->setup().mode = "multi";
    w.game->setup().multi_mode = "teams";
    w.game->setup().players = {};
    w.game->reset_match();
    w.game->match().match_winner_team = 0;
    // The winner is the first car of team 0, so its mate must be the second one, and the two cars
    // of the other team are the beaten ones.
    w.game->match().match_winner = w.game->team_cars(0)[0];
    Victory* v = open();
    ASSERT_NE(v, nullptr);
    VictoryPodium* p = v->podium();
    ASSERT_NE(p->mate(), nullptr);
    EXPECT_EQ(p->mate()->get_meta("car_id").as_string(), w.game->team_cars(0)[1]);
    EXPECT_NEAR(p->cup()->position().x, 0.05f, 1e-5);
    EXPECT_EQ(p->beaten().size(), 2u);

    w.game->setup().multi_mode = "race";
    w.game->reset_match();
    w.game->match().match_winner = w.game->match().match_cars[0];
    // The line-up doubles as the finishing order, with the winner at index 0. The beaten cars then
    // start at index 1: beaten()[0] is race_results[1], the second place, and beaten()[1] is
    // race_results[2], the third.
    w.game->match().race_results = w.game->match().match_cars;
    v = open();
    ASSERT_NE(v, nullptr);
    p = v->podium();
    EXPECT_EQ(p->mate(), nullptr);
    ASSERT_EQ(p->beaten().size(), 3u);
    EXPECT_EQ(p->beaten()[0]->get_meta("car_id").as_string(), w.game->match().race_results[1]);
    auto* third_body = dynamic_cast<eng::Node3D*>(p->beaten()[1]->child(0));
    ASSERT_NE(third_body, nullptr);
    EXPECT_EQ(p->beaten()[1]->get_meta("car_id").as_string(), w.game->match().race_results[2]);
    // The third car lies on its roof, half a turn about z. The absolute value is taken because +pi
    // and -pi are the same pose and either may come back.
    EXPECT_NEAR(std::abs(third_body->rotation().z), std::numbers::pi_v<float>, 1e-4);
}

TEST_F(VictoryTest, WinnerHopsOnTheTopBook) {
    quick_win();
    Victory* v = open();
    ASSERT_NE(v, nullptr);
    eng::Node3D* winner = v->podium()->winner();
    // Both start outside the expected range, so the first frame already replaces them. Over 90
    // frames the lowest point must be the standing height and the highest 0.18 above it.
    float low = 9.0f, high = 0.0f;
    for (int i = 0; i < 90; ++i) {
        w.run.step(1);
        low = std::min(low, winner->position().y);
        high = std::max(high, winner->position().y);
    }
    EXPECT_NEAR(low, VictoryPodium::WINNER_HEIGHT, 0.02f);
    EXPECT_NEAR(high, VictoryPodium::WINNER_HEIGHT + 0.18f, 0.02f);
}

TEST_F(VictoryTest, ConfettiIsFallingFromTheStartAndFollowsTheScreenSize) {
    quick_win();
    Victory* v = open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->confetti().size(), 6u);
    for (eng::ui::Particles2D* p : v->confetti()) EXPECT_GT(p->alive_count(), 0);
    auto& ui = w.run.tree.ext<eng::ui::UiRoot>();
    // At a width of 1558 the emitters must sit in the middle, at 779, and reach 0.6 * 1558 = 934.8
    // to either side. That is 155.8 past each edge, so the confetti covers the corners too.
    ui.viewport_size = eng::Vec2(1558.0f, 720.0f);
    w.run.step(2);
    for (eng::ui::Particles2D* p : v->confetti()) {
        EXPECT_FLOAT_EQ(p->position().x, 779.0f);
        EXPECT_FLOAT_EQ(p->emission_half_extent.x, 0.6f * 1558.0f);
    }
}

TEST_F(VictoryTest, ButtonsAndBackInALocalGame) {
    struct Case {
        const char* name;
        std::string mode;
        int button;  // 0 menu, 1 second, -1 the back input
        std::string screen;
        int clicks;
    };
    const Case cases[] = {
        {"menu", "quick", 0, "main_menu", 1},
        {"again", "quick", 1, "arena", 1},
        {"back input", "quick", -1, "main_menu", 0},
        {"again after a tournament", "tournament", 1, "arena", 1},
    };
    for (const Case& c : cases) {
        ScreensWorld world;
        Game& g = *world.game;
        if (c.mode == "tournament") {
            // A finished tournament at its last table, index 3, with points on the board: playing
            // again has to bring the index, the finished flag and the points back to their start.
            g.start_tournament();
            g.tournament().tour_finished = true;
            g.tournament().tour_index = 3;
            g.tournament().tour_points = {{g.match().match_cars[0], 20}};
        } else {
            g.set_quick_game();
            // Table 4 is a choice of the player and must survive playing again, while the score of
            // 3 and round 5 set below belong to the old match and must not.
            g.setup().selected_table = 4;
            g.reset_match();
            g.match().scores[g.match().match_cars[0]] = 3;
            g.match().round_number = 5;
        }
        g.match().match_winner = g.match().match_cars[0];
        world.go(Victory::SCREEN);
        auto* v = world.current<Victory>();
        ASSERT_NE(v, nullptr) << c.name;
        // Clicks are counted from here, so those made on the way to the screen do not matter. A
        // button gives one click and the back input none.
        const int clicks = world.platform->clicks;
        if (c.button < 0)
            world.press("ui_cancel");
        else
            world.click(c.button == 0 ? *v->menu_button() : *v->second_button());
        world.run.step(2);
        EXPECT_EQ(world.screen(), c.screen) << c.name;
        EXPECT_EQ(world.platform->clicks - clicks, c.clicks) << c.name;
        if (c.screen == "arena") {
            EXPECT_EQ(g.match().round_number, 1) << c.name;
            for (const auto& [id, wins] : g.match().scores) EXPECT_EQ(wins, 0) << c.name << " " << id;
            if (c.mode == "tournament") {
                EXPECT_EQ(g.tournament().tour_index, 0) << c.name;
                EXPECT_FALSE(g.tournament().tour_finished) << c.name;
                for (const auto& [id, points] : g.tournament().tour_points) EXPECT_EQ(points, 0) << c.name;
            } else {
                EXPECT_EQ(g.setup().selected_table, 4) << c.name;
            }
        }
    }
}

TEST_F(VictoryTest, LanButtonsLeadBackToTheRoom) {
    struct Case {
        const char* name;
        int button;
        std::string screen;
        int leaves;
    };
    const Case cases[] = {
        {"to the room", 1, "online", 0},
        {"menu leaves the game first", 0, "main_menu", 1},
        {"back input keeps the game", -1, "online", 0},
    };
    for (const Case& c : cases) {
        ScreensWorld world;
        FakeNet* net = world.add_fake_net();
        // With net_online set the second button and the back input both lead to the room. Only the
        // menu button goes to the main menu, and it has to leave the LAN game first.
        world.game->setup().net_online = true;
        world.game->match().match_winner = "rally";
        world.go(Victory::SCREEN);
        auto* v = world.current<Victory>();
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->second_button()->text(), "NAAR DE KAMER") << c.name;
        if (c.button < 0)
            world.press("ui_cancel");
        else
            world.click(c.button == 0 ? *v->menu_button() : *v->second_button());
        world.run.step(2);
        EXPECT_EQ(world.screen(), c.screen) << c.name;
        EXPECT_EQ(net->leaves, c.leaves) << c.name;
        // Leaving and the online flag go together: one leave clears net_online, and no leave keeps
        // it set for the room.
        EXPECT_EQ(world.game->setup().net_online, c.leaves == 0) << c.name;
    }
}

// The match is decided while the pause menu is open, or paused during the 2.4 s wait: the game lands on a
// running victory screen whose buttons work.
TEST(VictoryAfterPause, AMatchEndingUnderThePauseMenuLandsOnAWorkingVictory) {
    // With false the menu is opened first and the round ends under it. With true the round ends
    // first and the menu opens 1.0 s into the wait.
    for (bool pause_in_wait : {false, true}) {
        ScreensWorld w;
        w.game->set_quick_game();
        w.game->reset_match();
        w.go(Arena::SCREEN);
        auto* arena = w.current<Arena>();
        ASSERT_NE(arena, nullptr);
        w.run.step_seconds(4.0);
        // One round short of the match, so that the single _end_round below decides it.
        w.game->match().scores[arena->player->car_id] = ROUNDS_TO_WIN - 1;
        if (!pause_in_wait) dynamic_cast<Hud*>(arena->hud)->set_paused(true);
        arena->_end_round(arena->player);
        w.run.step_seconds(1.0);
        if (pause_in_wait) dynamic_cast<Hud*>(arena->hud)->set_paused(true);
        ASSERT_TRUE(w.run.tree.paused);
        // The tree is still paused here, so the wait has to run on under the pause for the screen
        // to change. Up to 240 frames are allowed.
        ASSERT_TRUE(w.run.step_until([&] { return w.screen() == Victory::SCREEN; }, 60 * 4));
        EXPECT_FALSE(w.run.tree.paused) << pause_in_wait;
        auto* v = w.current<Victory>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->view().winner, "rally");
        // A banner at full size shows that the new screen's animation really runs, beyond the
        // paused flag being cleared.
        w.run.step_seconds(0.6);
        EXPECT_FLOAT_EQ(v->banner()->scale.x, 1.0f) << pause_in_wait;
        w.click(*v->menu_button());
        EXPECT_EQ(w.screen(), "main_menu") << pause_in_wait;
    }
}

}  // namespace
}  // namespace pf::test
