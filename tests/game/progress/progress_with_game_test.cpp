// Progress as the game reaches it: recorded matches and in-match events arrive through Game, and a new
// match drops what an unfinished one counted.
#include <gtest/gtest.h>

#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "game/progress/progress.h"
#include "game/progress/progress_for_game.h"
#include "tests/game/core/fake_platform.h"

namespace pf {
namespace {

// Builds a real Game on a fake platform with Progress beside it. The tests drive Game only and
// read the results from Progress. The three pointers do not own: the tree keeps the services and
// Game keeps the platform.
struct WithGame : ::testing::Test {
    eng::HeadlessRunner run;
    test::FakePlatform* fake = nullptr;
    Game* game = nullptr;
    Progress* progress = nullptr;
    void SetUp() override {
        auto p = std::make_unique<test::FakePlatform>();
        // Taken before the pointer is moved into Game, because afterwards p is empty.
        fake = p.get();
        run.tree.register_screen("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        // Progress gets its dependencies from the game, so the Game service has to exist first.
        progress =
            static_cast<Progress*>(run.tree.add_service(std::make_unique<Progress>(progress_deps(*game))));
        run.step();
    }
};

TEST_F(WithGame, ItsFileLivesBesideTheGamesAndMatchesArrive) {
    // Checked before any match is recorded, so the file must already be there after start-up.
    EXPECT_TRUE(std::filesystem::exists(fake->dir / ProgressFile::FILE_NAME));
    game->reset_match();
    game->record_match(true, "desk");
    EXPECT_EQ(progress->counter("matches"), 1.0);
    EXPECT_EQ(progress->record().tables_won, std::vector<std::string>{"desk"});
    EXPECT_TRUE(progress->is_unlocked("first_win"));
}

TEST_F(WithGame, ALeftFootballMatchMakesNoHattrickInTheNext) {
    game->setup().mode = "multi";
    game->setup().multi_mode = "soccer";
    game->reset_match();
    // Goals are counted as they happen, which is why 3 remain at the end. The hattrick must not be
    // credited to the quick game, so the second reset has to drop what the unfinished match had
    // gathered.
    for (int i = 0; i < 3; ++i) game->progress_event("goal", {{"human", true}, {"team", 0}});
    // Left from the pause menu: nothing recorded. A quick game follows.
    game->set_quick_game();
    game->reset_match();
    game->record_match(false, "kitchen");
    EXPECT_EQ(progress->counter("hattricks"), 0.0);
    EXPECT_EQ(progress->counter("goals"), 3.0);
}

TEST_F(WithGame, TheTableScaleOfTheMatchCounts) {
    // Set before the reset, so the match begins with the larger table and its win counts as a big
    // one.
    game->settings().table_size_idx = 2;
    game->reset_match();
    game->record_match(true, "kitchen");
    EXPECT_EQ(progress->counter("big_wins"), 1.0);
}

}  // namespace
}  // namespace pf
