/*
 * Checks how Game gives buttons their click and focus sounds, and how it finds a button to focus
 * for a controller. The Menu fixture puts a Game with a fake platform in a headless tree,
 * registers two screens and goes to the menu. Tests then emit signals, grab focus or send a
 * controller press through InputServer. What came of it is read from the counters of the fake and
 * from the focus owner of UiRoot.
 */
#include <gtest/gtest.h>

#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/node3d.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "fake_platform.h"

using eng::ui::Button;
using pf::Game;

namespace {

struct Menu : ::testing::Test {
    eng::HeadlessRunner run;
    // Borrowed: Game owns the fake, and the tree owns Game.
    pf::test::FakePlatform* fake = nullptr;
    Game* game = nullptr;
    Button* top_right = nullptr;
    Button* top_left = nullptr;
    Button* low = nullptr;
    Button* hidden = nullptr;
    int selected = 0;

    Button* add_button(eng::Node* root, const char* name, float x, float y) {
        auto* b = root->add<Button>(name, name);
        b->focus_mode = eng::ui::FocusMode::All;
        b->set_position(eng::Vec2(x, y));
        b->set_size(eng::Vec2(200, 60));
        b->pressed.connect([this] { ++selected; });
        return b;
    }
    void SetUp() override {
        auto p = std::make_unique<pf::test::FakePlatform>();
        fake = p.get();
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        // Each run of this builder points the four button fields at the new buttons.
        run.tree.register_screen("menu", [this] {
            auto root = std::make_unique<eng::Node>("Menu");
            // Hidden lies above and left of the rest, so it would win the choice of focus if
            // invisible buttons counted.
            hidden = add_button(root.get(), "Hidden", 10, 10);
            hidden->visible = false;
            low = add_button(root.get(), "Low", 10, 400);
            top_right = add_button(root.get(), "TopRight", 600, 100);
            // A little lower than TopRight but far more to the left: with x counted at a
            // thousandth, 100.3 beats 100.6, where sorting by y alone would pick TopRight.
            top_left = add_button(root.get(), "TopLeft", 100, 100.2f);
            return root;
        });
        run.tree.register_screen("arena", [] { return std::make_unique<eng::Node3D>("Arena"); });
        game->goto_screen("menu");
        // Lets the quiet time after the change of screen run out, or the first focus sound would
        // not be counted.
        run.step_seconds(0.5);
    }
    eng::ui::UiRoot& ui() { return run.tree.ext<eng::ui::UiRoot>(); }
};

}  // namespace

TEST_F(Menu, ButtonsGetTheirSoundsOnce) {
    EXPECT_TRUE(low->get_meta("ui_sound_hooked").as_bool());
    low->pressed.emit();
    EXPECT_EQ(fake->clicks, 1);
    low->grab_focus();
    EXPECT_EQ(fake->focus_sounds, 1);
}

TEST_F(Menu, NoFocusSoundWhileClickingOrRightAfterAChangeOfScreen) {
    fake->mouse_left = true;
    low->grab_focus();
    EXPECT_EQ(fake->focus_sounds, 0);
    // With the mouse released, only the change of screen can still keep the next focus silent.
    fake->mouse_left = false;
    game->goto_screen("menu");
    top_left->grab_focus();
    EXPECT_EQ(fake->focus_sounds, 0);
}

TEST_F(Menu, ControllerPressWithNothingFocusedPicksTopThenLeft) {
    ASSERT_EQ(ui().focus_owner(), nullptr);
    eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::joy_button(0, eng::JOY_BUTTON_A, true));
    run.step(2);
    EXPECT_EQ(ui().focus_owner(), top_left);  // 100.2 + 0.1 beats 100 + 0.6
    EXPECT_EQ(selected, 0);                   // the press itself selects nothing
    top_left->visible = false;
    game->ensure_focus();
    run.step(1);
    EXPECT_EQ(ui().focus_owner(), top_right);
}

TEST_F(Menu, NoRescueOnTheMatchScene) {
    game->goto_screen("arena");
    run.step(1);
    game->ensure_focus();
    run.step(1);
    EXPECT_EQ(ui().focus_owner(), nullptr);
}
