// The road of a quick game through the screens, driven by input in the headless runner from a fresh data
// folder: splash, name entry, the table choice, a match won, the victory screen and back to the menu, with
// what the two files then hold; and "OPNIEUW" starting the same table afresh. The main menu, mode choice and
// car choice are stand-ins here, so the road enters the table choice the way the car choice leaves for it.
#include <gtest/gtest.h>

#include "engine/core/config_file.h"
#include "game/match/car.h"
#include "game/progress/progress_record.h"
#include "game/screens/name_entry.h"
#include "game/screens/splash.h"
#include "game/screens/table_select.h"
#include "game/screens/victory.h"
#include "screens_fixture.h"

namespace pf::test {
namespace {

struct Road : ::testing::Test {
    ScreensWorld w;

    void key(int scancode) {
        eng::InputServer::of(w.run.tree).parse_input_event(eng::InputEvent::key(scancode, true));
        eng::InputServer::of(w.run.tree).parse_input_event(eng::InputEvent::key(scancode, false));
        w.run.step(1);
    }
    bool reach(const std::string& screen, double seconds) {
        return w.run.step_until([&] { return w.screen() == screen; }, int(seconds * 60));
    }
    // Ends the round after the countdown with the player's car as its last one.
    void win_round() {
        auto* arena = w.current<Arena>();
        ASSERT_NE(arena, nullptr);
        w.run.step_seconds(4.0);
        arena->_end_round(arena->player);
    }
    eng::ConfigFile file(const char* name) {
        eng::ConfigFile f;
        EXPECT_EQ(f.load(w.platform->dir / name), eng::ConfigFile::LoadResult::Ok) << name;
        return f;
    }
};

TEST_F(Road, AQuickGameFromTheSplashToTheMenuAndItsRecord) {
    w.go(Splash::SCREEN);
    w.run.step_seconds(0.5);
    key(44 /* Space */);
    ASSERT_TRUE(reach(NameEntry::SCREEN, 1.0));
    w.press("ui_cancel");
    ASSERT_TRUE(reach("main_menu", 0.5));

    // What "SNEL SPEL" and "KIEZEN" leave behind them: a quick game on the first car.
    w.game->set_quick_game();
    w.game->setup().selected_car = 0;
    w.go(TableSelect::SCREEN);
    auto* tables = w.current<TableSelect>();
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->index(), 0);
    w.press("ui_accept");
    ASSERT_TRUE(reach(Arena::SCREEN, 0.2));
    auto* arena = w.current<Arena>();
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(w.game->match().round_number, 1);
    EXPECT_EQ(arena->cars.size(), 4u);
    ASSERT_NE(arena->player, nullptr);
    EXPECT_EQ(arena->player->car_id, "rally");
    EXPECT_EQ(arena->table_id(), "kitchen");
    EXPECT_DOUBLE_EQ(w.game->table_scale(), 1.0);

    w.game->match().scores["rally"] = ROUNDS_TO_WIN - 1;
    win_round();
    ASSERT_TRUE(reach(Victory::SCREEN, 4.0));
    auto* victory = w.current<Victory>();
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->view().banner_text, "BLIKSEM");
    EXPECT_EQ(victory->subtitle()->text(), "JIJ HEBT GEWONNEN!");
    w.run.step(2);
    EXPECT_EQ(w.focus(), victory->second_button());
    // Left to "MENU", then accept.
    w.press("ui_left");
    EXPECT_EQ(w.focus(), victory->menu_button());
    w.press("ui_accept");
    ASSERT_TRUE(reach("main_menu", 0.2));

    eng::ConfigFile progress = file(Game::PROGRESS_FILE);
    EXPECT_TRUE(progress.get_value("progress", "name_asked").truthy());
    EXPECT_EQ(progress.get_value("progress", "stats").as_dict().get_int("matches"), 1);
    eng::ConfigFile extra = file(ProgressFile::FILE_NAME);
    EXPECT_DOUBLE_EQ(extra.get_value("p", "counters").as_dict().get_real("matches"), 1.0);
}

TEST_F(Road, AgainStartsTheSameTableAfresh) {
    w.game->set_quick_game();
    w.game->setup().selected_table = 6;
    w.go(TableSelect::SCREEN);
    w.press("ui_accept");
    ASSERT_TRUE(reach(Arena::SCREEN, 0.2));
    w.game->match().scores["rally"] = ROUNDS_TO_WIN - 1;
    win_round();
    ASSERT_TRUE(reach(Victory::SCREEN, 4.0));
    w.run.step(2);
    w.press("ui_accept");  // "OPNIEUW" has the focus
    ASSERT_TRUE(reach(Arena::SCREEN, 0.2));
    EXPECT_EQ(w.game->match().round_number, 1);
    EXPECT_EQ(w.game->setup().selected_table, 6);
    EXPECT_EQ(w.current<Arena>()->table_id(), "christmas");
    for (const auto& [id, wins] : w.game->match().scores) EXPECT_EQ(wins, 0) << id;
}

}  // namespace
}  // namespace pf::test
