/*
 * Drives the pause menu through a real HUD in a headless scene tree, by emitting button presses
 * and sending key events. Opening goes through the HUD, which decides whether the menu shows and
 * whether the tree stops; the menu then picks its buttons from the match setup. The tests follow
 * visibility, texts, keyboard focus and the screen asked for. Team swaps leave the menu through a
 * callback, which the fixture records.
 */
#include "game/match/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/input/input_server.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/match/hud.h"
#include "match_fixture.h"

using pf::Hud;
using pf::PauseMenu;
namespace ui = eng::ui;

namespace {

// The tree owns the game service and the HUD; the pointers here are borrowed and last as long as
// run does.
struct Pause : ::testing::Test {
    eng::HeadlessRunner run;
    pf::Game* game = nullptr;
    Hud* hud = nullptr;
    PauseMenu* menu = nullptr;
    std::vector<std::string> swapped;
    void SetUp() override {
        game = static_cast<pf::Game*>(
            run.tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::test::QuietPlatform>())));
        run.step();
        auto h = std::make_unique<Hud>();
        // Set before the HUD enters the tree, so that it starts up in its desktop form whatever
        // machine runs the test.
        h->mobile = h->touch_screen = false;
        hud = static_cast<Hud*>(run.tree.root()->add_child(std::move(h)));
        menu = hud->pause_menu();
        menu->on_team_swap = [this](const std::string& id) { swapped.push_back(id); };
        // Escape counts as the interface's back too, as on the desktop.
        static_cast<pf::test::QuietPlatform&>(game->platform())
            .map.action_add_event("ui_cancel", eng::ActionInput::physical_key(41));
    }
    // Sets up one human, in the rally car on team 0, and three computer cars, two cars a side. The
    // line-up is written after reset_match so that the reset cannot wipe it.
    void teams(const std::string& mode) {
        game->setup().mode = "multi";
        game->setup().multi_mode = mode;
        pf::PlayerEntry me;
        me.index = 0;
        me.car = "rally";
        me.team = 0;
        game->setup().players = {me};
        game->reset_match();
        game->match().match_cars = {"rally", "pickup", "buggy", "van"};
        game->match().car_teams = {{"rally", 0}, {"pickup", 0}, {"buggy", 1}, {"van", 1}};
    }
    // Gives null when no control has the focus, which is what a closed menu should leave behind.
    ui::Control* focused() { return run.tree.ext<ui::UiRoot>().focus_owner(); }
    // The Escape key: both the pause action and the interface's back.
    bool escape() { return hud->handle_input(eng::InputEvent::key(41 /* Escape */, true)); }
};

}  // namespace

TEST_F(Pause, OfflineMenuOffersRestartAndMenuWithFocusOnResume) {
    game->set_quick_game();
    hud->set_paused(true);
    EXPECT_TRUE(menu->resume_button()->visible);
    EXPECT_FALSE(menu->swap_button()->visible);
    EXPECT_TRUE(menu->restart_button()->visible);
    EXPECT_EQ(menu->leave_button()->text(), "MENU");
    EXPECT_EQ(focused(), menu->resume_button());
    menu->resume_button()->pressed.emit();
    EXPECT_FALSE(hud->is_paused());
    EXPECT_EQ(focused(), nullptr) << "a closed menu keeps no focus";
}

TEST_F(Pause, LanMenuHasNoSwapOrRestartAndSaysStop) {
    teams("teams");
    game->setup().net_online = true;
    hud->set_paused(true);
    EXPECT_FALSE(menu->swap_button()->visible);
    EXPECT_FALSE(menu->restart_button()->visible);
    EXPECT_EQ(menu->leave_button()->text(), "STOPPEN");
    // Online the menu opens without stopping the tree, since the other players' match goes on.
    EXPECT_FALSE(run.tree.paused);
}

TEST_F(Pause, SwapInTeamsShowsTheComingTeamAndHandsBothCarsOn) {
    teams("teams");
    hud->set_paused(true);
    ASSERT_TRUE(menu->swap_button()->visible);
    menu->swap_button()->pressed.emit();
    ASSERT_TRUE(menu->swap_open());
    EXPECT_EQ(menu->hint()->text(), PauseMenu::HINT_TEAMS);
    ASSERT_EQ(menu->car_buttons().size(), 4u);
    EXPECT_EQ(focused(), menu->car_buttons()[0]);
    EXPECT_EQ(menu->car_buttons()[0]->text(), game->player_label(0) + ": BLIKSEM   TEAM ROOD");
    EXPECT_EQ(menu->car_buttons()[1]->text(), "CPU: BULLDOZER   TEAM ROOD");
    menu->car_buttons()[0]->pressed.emit();
    // One press moves two cars: rally crosses over and buggy, the first car of the other side,
    // comes back in exchange, so the teams stay two against two.
    EXPECT_EQ(swapped, (std::vector<std::string>{"rally", "buggy"}));
    // The list is rebuilt after a swap, so buttons are fetched again by index; a pointer kept from
    // before would refer to an old button.
    ASSERT_EQ(menu->car_buttons().size(), 4u);
    EXPECT_EQ(menu->car_buttons()[0]->text(), game->player_label(0) + ": BLIKSEM   TEAM BLAUW");
    EXPECT_EQ(menu->car_buttons()[2]->text(), "CPU: SPRINKHAAN   TEAM ROOD");
    EXPECT_EQ(game->team_of("rally"), 0) << "the car on the table keeps its team until the next round";
    run.step(2);  // the old buttons are freed after the frame
    EXPECT_EQ(menu->car_buttons().size(), 4u);
}

TEST_F(Pause, ARefusedSwapKeepsTheFocusAndSaysWhy) {
    teams("soccer");
    // One car against three. Here the press on rally is refused: the callback is not called, and
    // only the hint changes.
    game->match().car_teams = {{"rally", 0}, {"pickup", 1}, {"buggy", 1}, {"van", 1}};
    hud->set_paused(true);
    menu->open_swap();
    EXPECT_EQ(menu->hint()->text(), PauseMenu::HINT_NOW);
    menu->press_car(0);
    EXPECT_TRUE(swapped.empty());
    EXPECT_EQ(menu->hint()->text(), PauseMenu::HINT_REFUSED);
    EXPECT_EQ(focused(), menu->car_buttons()[0]);
}

TEST_F(Pause, BackLeavesTheSwapPanelAndPauseClosesEverything) {
    teams("teams");
    hud->set_paused(true);
    menu->open_swap();
    EXPECT_TRUE(escape());  // Escape is back and pause at once: back wins while the panel is open
    EXPECT_TRUE(hud->is_paused());
    EXPECT_FALSE(menu->swap_open());
    EXPECT_EQ(focused(), menu->swap_button());
    menu->open_swap();
    // P is pause but not back, so a single press closes the swap panel and the menu together,
    // where Escape needs two.
    EXPECT_TRUE(hud->handle_input(eng::InputEvent::key(19 /* P */, true)));
    EXPECT_FALSE(hud->is_paused());
    hud->set_paused(true);
    EXPECT_FALSE(menu->swap_open()) << "the next opening shows the main list";
    EXPECT_TRUE(escape());
    EXPECT_FALSE(hud->is_paused());
    EXPECT_TRUE(escape());
    EXPECT_TRUE(hud->is_paused());
}

TEST_F(Pause, RestartAndLeaveLiftThePauseAndChangeScreen) {
    game->set_quick_game();
    run.tree.register_screen("arena", [] { return std::make_unique<eng::Node>("Arena"); });
    run.tree.register_screen("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
    hud->set_paused(true);
    menu->restart_button()->pressed.emit();
    EXPECT_FALSE(run.tree.paused);
    // No step is run, so the change is still only requested; the later press on leave replaces
    // "arena" with "main_menu".
    EXPECT_EQ(run.tree.pending_screen(), "arena");
    EXPECT_TRUE(hud->is_paused()) << "the menu stays until the screen changes";
    hud->set_paused(true);
    menu->leave_button()->pressed.emit();
    EXPECT_FALSE(run.tree.paused);
    EXPECT_EQ(run.tree.pending_screen(), "main_menu");
}
