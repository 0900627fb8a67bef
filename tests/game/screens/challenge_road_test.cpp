// A first challenge through the real screens as the program registers them: the mode choice's
// "UITDAGINGEN", the challenges menu's START, the round with the challenge's title as its opening banner
// and the tracker's goal panel, the result screen, and "VOLGENDE" back to the menu on the next challenge.
#include <gtest/gtest.h>

#include "game/match/car.h"
#include "game/match/hud.h"
#include "game/match/pause_menu.h"
#include "game/progress/challenge_result_screen.h"
#include "game/progress/challenge_tracker.h"
#include "game/progress/challenges_menu.h"
#include "game/screens/mode_select.h"
#include "real_screens_fixture.h"

namespace pf::test {
namespace {

struct ChallengeRoad : RealScreens {};

// The attempt is over, the player pauses before the result screen: the wait holds under the pause menu,
// and once play resumes the result screen opens unpaused, its buttons alive.
TEST_F(ChallengeRoad, APauseInTheWaitEndsOnALiveResultScreen) {
    game->start_challenge("eerste_rit", "rally");
    game->goto_screen(Arena::SCREEN);
    ASSERT_TRUE(reach(Arena::SCREEN, 0.5));
    auto* arena = current<Arena>();
    auto* tracker = arena->find_child_of_type<ChallengeTracker>(false);
    ASSERT_TRUE(run.step_until([&] { return tracker->running; }, 60 * 5));
    eng::Transform xf = arena->player->global_transform();
    xf.origin.y = -3.0f;
    arena->player->teleport(xf);
    run.step(2);
    ASSERT_TRUE(tracker->finished);
    auto* hud = dynamic_cast<Hud*>(arena->hud);
    ASSERT_NE(hud, nullptr);
    run.step(30);
    hud->set_paused(true);
    run.step_seconds(4.0);
    EXPECT_EQ(screen(), Arena::SCREEN) << "nothing opens under the pause menu";
    press(hud->pause_menu()->resume_button());
    ASSERT_TRUE(reach(ChallengeResultScreen::SCREEN, 2.0));
    EXPECT_FALSE(run.tree.paused);
    auto* result = current<ChallengeResultScreen>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->reason()->text(), "JE VIEL PLOFRAND");
    press(result->menu_button());
    EXPECT_TRUE(reach(ChallengesMenu::SCREEN, 0.5));
}

TEST_F(ChallengeRoad, FromTheModeChoiceThroughAFirstChallengeToTheNext) {
    game->goto_screen(ModeSelect::SCREEN);
    ASSERT_TRUE(reach(ModeSelect::SCREEN, 0.5));
    eng::ui::Button* challenges = nullptr;
    for (eng::ui::Button* b : current<ModeSelect>()->buttons())
        if (b->text() == "UITDAGINGEN") challenges = b;
    press(challenges);
    ASSERT_TRUE(reach(ChallengesMenu::SCREEN, 0.5));
    auto* menu = current<ChallengesMenu>();
    ASSERT_NE(menu, nullptr) << "the real menu, not a stand-in";
    EXPECT_EQ(menu->_index, 0) << "a first visit opens on the first challenge";
    press(menu->start_button());
    ASSERT_TRUE(reach(Arena::SCREEN, 0.5));

    auto* arena = current<Arena>();
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->table_id(), "kitchen");
    EXPECT_EQ(arena->cars.size(), 4u);
    ASSERT_FALSE(arena->banners().empty());
    EXPECT_EQ(arena->banners().front(), "EERSTE RIT");
    auto* tracker = arena->find_child_of_type<ChallengeTracker>(false);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->goal_line()->text(), "DOEL: WIN DE RONDE");
    ASSERT_TRUE(run.step_until([&] { return tracker->running; }, 60 * 5));

    // The three computer cars leave the table on their own.
    for (Car* c : arena->cars) {
        if (c == arena->player) continue;
        eng::Transform xf = c->global_transform();
        xf.origin.y = -3.0f;
        c->teleport(xf);
    }
    ASSERT_TRUE(reach(ChallengeResultScreen::SCREEN, 3.0));
    auto* result = current<ChallengeResultScreen>();
    ASSERT_NE(result, nullptr) << "the real result screen";
    EXPECT_EQ(result->head()->text(), "GEHAALD!");
    EXPECT_EQ(game->record().challenge_stars["eerste_rit"], 2) << "won within 40 s, nobody pushed off";
    ASSERT_NE(result->next_button(), nullptr);
    EXPECT_EQ(run.tree.ext<eng::ui::UiRoot>().focus_owner(), result->next_button());
    press(result->next_button());
    ASSERT_TRUE(reach(ChallengesMenu::SCREEN, 0.5));
    EXPECT_EQ(current<ChallengesMenu>()->_index, 1);
    EXPECT_EQ(current<ChallengesMenu>()->total(), 2);
}

}  // namespace
}  // namespace pf::test
