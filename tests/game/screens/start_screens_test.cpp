// The first run as Game drives it: the splash leads to the name question, the answer is stored in the
// progress file, and the next start goes straight to the main menu.
#include "game/screens/start_screens.h"

#include <gtest/gtest.h>

#include "engine/core/config_file.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_setup.h"
#include "game/core/game.h"
#include "game/screens/name_entry.h"
#include "game/screens/splash.h"
#include "tests/game/core/fake_platform.h"

namespace pf {
namespace {

// Boots a headless game up to the splash screen, with the real start screens and a bare main menu.
// Given a folder, it starts on the files another run left there, which is how the tests follow a
// stored name from one start to the next. The tree owns the Game, and the game pointer is valid as
// long as run lives.
struct StartRun {
    eng::HeadlessRunner run;
    Game* game = nullptr;
    explicit StartRun(std::filesystem::path dir = {}) {
        auto p = std::make_unique<test::FakePlatform>();
        // Without a folder the platform keeps the one it came with.
        if (!dir.empty()) p->dir = dir;
        eng::ui::install_ui(run.tree);
        // An empty node under the menu's name is enough to see that the game arrives there.
        run.tree.register_screen("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        register_start_screens(run.tree, *game);
        game->goto_screen(Splash::SCREEN);
        run.step();
    }
    std::string screen() { return run.tree.current_screen_name(); }
};

TEST(StartScreens, TheFirstRunAsksTheNameOnce) {
    StartRun first;
    EXPECT_EQ(first.screen(), "splash");
    first.run.step_seconds(3.5);
    ASSERT_EQ(first.screen(), "name_entry");
    auto* entry = dynamic_cast<NameEntry*>(first.run.tree.current_screen());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), "NameEntry");
    // The name is typed in mixed case and stored in capitals, so "Sam" becomes "SAM".
    eng::InputServer::of(first.run.tree).parse_input_event(eng::InputEvent::text_input("Sam"));
    first.run.step();
    entry->save_button()->pressed.emit();
    first.run.step();
    EXPECT_EQ(first.screen(), "main_menu");
    EXPECT_EQ(first.game->record().player_name, "SAM");
    EXPECT_TRUE(first.game->record().name_asked);
    EXPECT_EQ(first.game->record().player_names[0], "SAM");

    // The first run stays alive while the second one uses its folder.
    const std::filesystem::path dir = first.game->platform().data_dir();
    StartRun second(dir);
    // The name is there before the splash has ended, so it was read at the start.
    EXPECT_EQ(second.game->record().player_name, "SAM");
    second.run.step_seconds(3.5);
    EXPECT_EQ(second.screen(), "main_menu");
}

TEST(StartScreens, AConnectedControllerBringsTheKeys) {
    auto p = std::make_unique<test::FakePlatform>();
    // The pad has to be added before the platform is moved into the Game, since p is null after
    // that.
    p->pads.push_back({0, "03000000de2800000112000001000000", "Pad"});
    eng::HeadlessRunner run;
    eng::ui::install_ui(run.tree);
    Game* game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
    register_start_screens(run.tree, *game);
    game->goto_screen(NameEntry::SCREEN);
    run.step(2);
    auto* entry = dynamic_cast<NameEntry*>(run.tree.current_screen());
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->has_keys());
}

}  // namespace
}  // namespace pf
