#include <gtest/gtest.h>

#include "match_fixture.h"

namespace pf::test {
namespace {

// The stand-in for the victory screen starts the next quick match on the next table, so a player sees
// every table in turn; after the last table comes the first again.
TEST(QuickMatch, TheNextMatchMovesOnToTheNextTable) {
    MatchWorld w;
    w.start();
    for (int expected : {1, 2, 0}) {
        w.game->setup().selected_table = (expected + int(TABLES.size()) - 1) % int(TABLES.size());
        w.game->match().match_winner = "rally";
        w.game->goto_screen("victory");
        w.run.step(1);
        ASSERT_EQ(w.run.tree.current_screen_name(), "victory");
        w.run.step(60 * 3 + 5);
        EXPECT_EQ(w.run.tree.current_screen_name(), Arena::SCREEN);
        EXPECT_EQ(w.game->setup().selected_table, expected);
    }
}

}  // namespace
}  // namespace pf::test
