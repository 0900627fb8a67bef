// The game with every screen as the program registers them, all real, headless and driven by input: the
// base of the tests that follow a road across several screens.
#pragma once

#include <gtest/gtest.h>

#include "game/screens/game_screens.h"
#include "screens_fixture.h"

namespace pf::test {

struct RealScreens : ::testing::Test {
    ScreensPlatform* platform = nullptr;
    eng::HeadlessRunner run;
    Game* game = nullptr;
    Progress* progress = nullptr;

    RealScreens() {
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
    void press(eng::ui::Button* b) {
        ASSERT_NE(b, nullptr);
        b->pressed.emit();
        run.step(2);
    }
};

}  // namespace pf::test
