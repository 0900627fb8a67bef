// The screens as the program registers them, all real: from the splash through the tutorial, the mode
// choice, the car choice and the table choice to a match won, its victory screen and the real main menu.
// Each screen's own tests use stand-ins for its neighbours; this one catches a road broken between them.
#include <gtest/gtest.h>

#include "game/match/car.h"
#include "game/screens/car_select.h"
#include "game/screens/lobby.h"
#include "game/screens/main_menu.h"
#include "game/screens/mode_select.h"
#include "game/screens/name_entry.h"
#include "game/screens/splash.h"
#include "game/screens/standings.h"
#include "game/screens/table_select.h"
#include "game/screens/tutorial.h"
#include "game/screens/victory.h"
#include "real_screens_fixture.h"

namespace pf::test {
namespace {

// Plays the game through its real screens with key and pad events and button presses, and checks
// after each step that the expected screen has come up. The helpers cover the stretches that tests
// share: from the main menu to the lobby, joining and getting ready there, and winning a match.
// They build on each other, as joining needs the lobby open and winning needs the arena. Matches
// are not driven to their end; the score is set one round short and the round is ended by hand.
struct WholeGame : RealScreens {
    void key(int scancode) {
        // Press and release go in together, so no key stays held for the next call. The two steps
        // after them give the screens time to react.
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::key(scancode, true));
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::key(scancode, false));
        run.step(2);
    }
    void pad(int device, int button) {
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::joy_button(device, button, true));
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::joy_button(device, button, false));
        run.step(2);
    }
    // From the main menu to the mode choice's row, the tutorial taken as seen.
    void to_lobby(const char* way) {
        // Must come before the play button is pressed, because a first play goes to the tutorial
        // and not to the mode choice.
        progress->set_tutorial_seen(true);
        game->goto_screen(MainMenu::SCREEN);
        ASSERT_TRUE(reach(MainMenu::SCREEN, 0.5));
        press(current<MainMenu>()->play_button());
        ASSERT_TRUE(reach(ModeSelect::SCREEN, 0.5));
        // Stays null when no row has this text, so the argument must match a button's label
        // exactly.
        eng::ui::Button* row = nullptr;
        for (eng::ui::Button* b : current<ModeSelect>()->buttons())
            if (b->text() == way) row = b;
        press(row);
        ASSERT_TRUE(reach(Lobby::SCREEN, 0.5));
        ASSERT_NE(current<Lobby>(), nullptr) << "the real lobby, not a stand-in";
    }
    // Two pads and the keyboard join, the second pad chooses another car and all mark ready.
    void three_join_and_ready() {
        // The order of joining becomes the order of the players: pad 0, pad 1, then the keyboard
        // as players[2].
        pad(0, Lobby::A);
        pad(1, Lobby::X);
        key(7 /* D */);
        pad(1, Lobby::RIGHT);
        // The same button as at joining, but for a player who is already in it marks ready. That
        // is why all joins and the car change come first.
        pad(0, Lobby::A);
        pad(1, Lobby::A);
        key(40 /* Return */);
    }
    // The first car of the line-up wins the match: the others go out in line-up order.
    void win_match(Car* winner) {
        auto* arena = current<Arena>();
        ASSERT_NE(arena, nullptr);
        // Time runs before the match state is written, so nothing that happens in these four
        // seconds can change the values below.
        run.step_seconds(4.0);
        game->match().round_out_order.clear();
        // Filled from the back of the line-up without the winner: for cars a, b, c, d and winner a
        // the list reads d, c, b.
        for (auto it = game->match().match_cars.rbegin(); it != game->match().match_cars.rend(); ++it)
            if (*it != winner->car_id) game->match().round_out_order.push_back(*it);
        for (const std::string& c : game->match().match_cars) game->match().scores[c] = 0;
        // Needs the loop above first, which sets all scores to 0. The winner then stands one round
        // short and the others cannot have reached the goal, so ending this round ends the match.
        game->match().scores[winner->car_id] = game->rounds_to_win() - 1;
        arena->_end_round(winner);
    }
};

TEST_F(WholeGame, AFirstQuickGameFromTheSplashBackToTheMainMenu) {
    game->goto_screen(Splash::SCREEN);
    run.step_seconds(0.5);
    key(44 /* Space */);
    ASSERT_TRUE(reach(NameEntry::SCREEN, 1.0));
    key(41 /* Escape */);
    ASSERT_TRUE(reach(MainMenu::SCREEN, 0.5));
    ASSERT_NE(current<MainMenu>(), nullptr) << "the real menu, not a stand-in";

    press(current<MainMenu>()->play_button());
    ASSERT_TRUE(reach(Tutorial::SCREEN, 0.5)) << "the first play shows how to play";
    // Skipping counts as having seen the tutorial, which the last line of this test checks.
    press(current<Tutorial>()->skip_button());
    ASSERT_TRUE(reach(ModeSelect::SCREEN, 0.5));

    press(current<ModeSelect>()->buttons().front());  // "SNEL SPEL"
    ASSERT_TRUE(reach(CarSelect::SCREEN, 0.5));
    press(current<CarSelect>()->choose_button());
    ASSERT_TRUE(reach(TableSelect::SCREEN, 0.5));
    ASSERT_NE(current<TableSelect>(), nullptr) << "the real table choice, not the menus' stand-in";
    key(40 /* Return */);
    ASSERT_TRUE(reach(Arena::SCREEN, 0.5));

    auto* arena = current<Arena>();
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(game->match().round_number, 1);
    EXPECT_EQ(arena->cars.size(), 4u);
    ASSERT_NE(arena->player, nullptr);
    // No other car or table was picked on the way, so these are the defaults: the car "rally" on
    // the table "kitchen" at scale 1.
    EXPECT_EQ(arena->player->car_id, "rally");
    EXPECT_EQ(arena->table_id(), "kitchen");
    EXPECT_DOUBLE_EQ(game->table_scale(), 1.0);
    run.step_seconds(4.0);
    game->match().scores[arena->player->car_id] = ROUNDS_TO_WIN - 1;
    arena->_end_round(arena->player);
    // Allows 4 s, far more than for the other changes of screen, because the match waits a while
    // after its last round.
    ASSERT_TRUE(reach(Victory::SCREEN, 4.0));
    auto* victory = current<Victory>();
    ASSERT_NE(victory, nullptr) << "the real victory screen, not the match's stand-in";
    press(victory->menu_button());
    ASSERT_TRUE(reach(MainMenu::SCREEN, 0.5));
    EXPECT_NE(current<MainMenu>(), nullptr);
    EXPECT_TRUE(progress->tutorial_seen());
}

TEST_F(WholeGame, ThreeLocalPlayersThroughTheLobbyAndTheTableChoiceIntoAMatch) {
    to_lobby("MULTIPLAYER");
    three_join_and_ready();
    auto* lobby = current<Lobby>();
    // The ready state is checked before the start button is pressed, so a failed join or ready
    // shows up here and not as a missing table choice.
    ASSERT_TRUE(lobby->_all_ready());
    press(lobby->start_button());
    ASSERT_TRUE(reach(TableSelect::SCREEN, 0.5));
    ASSERT_NE(current<TableSelect>(), nullptr);
    key(40 /* Return */);
    ASSERT_TRUE(reach(Arena::SCREEN, 0.5));
    auto* arena = current<Arena>();
    ASSERT_EQ(arena->cars.size(), 4u);
    int humans = 0;
    // Cars driven by a person have a player index of 0 or more; a computer car's is negative.
    for (Car* c : arena->cars) humans += c->player_index >= 0 ? 1 : 0;
    EXPECT_EQ(humans, 3) << "three humans and one computer car";
    ASSERT_EQ(game->setup().players.size(), 3u);
    EXPECT_EQ(game->setup().players[2].device, DEVICE_KEYBOARD);
    // The second pad moved one car to the right in the lobby, and that choice must have reached
    // the match setup.
    EXPECT_NE(game->setup().players[0].car, game->setup().players[1].car);
}

TEST_F(WholeGame, ATournamentOverFourTablesToThePodiumAndOneGivenUp) {
    to_lobby("TOERNOOI");
    three_join_and_ready();
    pad(0, Lobby::START);
    ASSERT_TRUE(reach(Arena::SCREEN, 0.5)) << "a tournament goes straight to the first table";
    for (int table = 1; table <= 4; ++table) {
        SCOPED_TRACE(table);
        // The arena is fetched anew for each table, since pointers into the previous one do not
        // outlast the change of screen.
        win_match(current<Arena>()->cars.front());
        ASSERT_TRUE(reach(Standings::SCREEN, 5.0));
        auto* standings = current<Standings>();
        ASSERT_NE(standings, nullptr) << "the real standings, not the match's stand-in";
        if (table == 1) {
            // Searching with rfind at position 0 tests only the start of the title, so whatever
            // follows "1/4" is left open.
            EXPECT_EQ(standings->title().rfind("STAND NA TAFEL 1/4", 0), 0u) << standings->title();
            const char* gains[] = {"5", "3", "2", "1"};
            for (size_t i = 0; i < 4; ++i) EXPECT_EQ(standings->rows()[i].points, gains[i]);
        }
        if (table < 4) {
            press(standings->next_button());
            ASSERT_TRUE(reach(Arena::SCREEN, 0.5));
        } else {
            EXPECT_EQ(standings->title(), "EINDSTAND");
            EXPECT_EQ(standings->next_button()->text(), "NAAR HET PODIUM");
            // After the fourth table the same button leads to the podium, so the loop ends here
            // and the arrival is checked behind it.
            press(standings->next_button());
        }
    }
    ASSERT_TRUE(reach(Victory::SCREEN, 0.5));
    EXPECT_EQ(current<Victory>()->view().banner_text, "TOERNOOIWINNAAR:");

    // The second tournament is started directly on the game, without the lobby, and given up at
    // the standings after one table.
    game->start_tournament();
    game->goto_screen(Arena::SCREEN);
    ASSERT_TRUE(reach(Arena::SCREEN, 0.5));
    win_match(current<Arena>()->cars.front());
    ASSERT_TRUE(reach(Standings::SCREEN, 5.0));
    press(current<Standings>()->stop_button());
    ASSERT_TRUE(reach(MainMenu::SCREEN, 0.5));
}

}  // namespace
}  // namespace pf::test
