// The screens as the program registers them, all real: from the splash through the tutorial, the mode
// choice, the car choice and the table choice to a match won, its victory screen and the real main menu.
// Each screen's own tests use stand-ins for its neighbours; this one catches a road broken between them.
#include <gtest/gtest.h>

#include "game/match/car.h"
#include "game/screens/car_select.h"
#include "game/screens/game_screens.h"
#include "game/screens/main_menu.h"
#include "game/screens/mode_select.h"
#include "game/screens/name_entry.h"
#include "game/screens/splash.h"
#include "game/screens/table_select.h"
#include "game/screens/tutorial.h"
#include "game/screens/victory.h"
#include "screens_fixture.h"

namespace pf::test {
namespace {

struct WholeGame : ::testing::Test {
    ScreensPlatform* platform = nullptr;
    eng::HeadlessRunner run;
    Game* game = nullptr;
    Progress* progress = nullptr;

    WholeGame() {
        eng::ui::install_ui(run.tree);
        Hud::install(run.tree);
        auto p = std::make_unique<ScreensPlatform>();
        platform = p.get();
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        game->seed_random(20261231);
        progress =
            static_cast<Progress*>(run.tree.add_service(std::make_unique<Progress>(progress_deps(*game))));
        register_game_screens(run.tree, *game, *progress);
        run.step(1);
    }
    std::string screen() const { return run.tree.current_screen_name(); }
    template <class T>
    T* current() {
        return dynamic_cast<T*>(run.tree.current_screen());
    }
    bool reach(const std::string& name, double seconds) {
        return run.step_until([&] { return screen() == name; }, int(seconds * 60));
    }
    void key(int scancode) {
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::key(scancode, true));
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::key(scancode, false));
        run.step(2);
    }
    void press(eng::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        b->pressed.emit();
        run.step(2);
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
    EXPECT_EQ(arena->player->car_id, "rally");
    EXPECT_EQ(arena->table_id(), "kitchen");
    EXPECT_DOUBLE_EQ(game->table_scale(), 1.0);
    run.step_seconds(4.0);
    game->match().scores[arena->player->car_id] = ROUNDS_TO_WIN - 1;
    arena->_end_round(arena->player);
    ASSERT_TRUE(reach(Victory::SCREEN, 4.0));
    auto* victory = current<Victory>();
    ASSERT_NE(victory, nullptr) << "the real victory screen, not the match's stand-in";
    press(victory->menu_button());
    ASSERT_TRUE(reach(MainMenu::SCREEN, 0.5));
    EXPECT_NE(current<MainMenu>(), nullptr);
    EXPECT_TRUE(progress->tutorial_seen());
}

}  // namespace
}  // namespace pf::test
