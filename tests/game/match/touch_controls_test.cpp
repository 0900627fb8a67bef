/*
 * Checks how raw touches on the match display turn into steering, throttle, boost and horn values
 * in the game's touch state. Events enter through the display's handle_input, which passes them to
 * the controls, and the tests read the result from game->touch(). Each finger number keeps the
 * role it got where it first went down, so the order of down, move and up matters. Controller
 * input, the pause menu and loss of focus can take the controls away.
 */
#include "game/match/touch_controls.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_root.h"
#include "game/match/hud.h"
#include "match_fixture.h"

using eng::InputEvent;
using eng::Vec2;
using pf::Hud;
using pf::TouchControls;

namespace {

// A display on a device that reports a touch screen, 1280 x 720.
struct Touch : ::testing::Test {
    eng::HeadlessRunner run;
    pf::Game* game = nullptr;
    Hud* hud = nullptr;
    TouchControls* touch = nullptr;
    void SetUp() override {
        game = static_cast<pf::Game*>(
            run.tree.add_service(std::make_unique<pf::Game>(std::make_unique<pf::test::QuietPlatform>())));
        run.step();
        auto h = std::make_unique<Hud>();
        h->mobile = false;
        h->touch_screen = true;
        hud = static_cast<Hud*>(run.tree.root()->add_child(std::move(h)));
        touch = hud->touch();
        // Lays out at once, as the tests aim at the positions of pads and buttons.
        run.tree.ext<eng::ui::UiRoot>().layout();
    }
    // Each helper also checks that the event is not consumed, so other handlers still get it.
    void down(int finger, Vec2 p) { EXPECT_FALSE(hud->handle_input(InputEvent::touch(finger, true, p))); }
    void up(int finger, Vec2 p) { EXPECT_FALSE(hud->handle_input(InputEvent::touch(finger, false, p))); }
    void move(int finger, Vec2 p) {
        // The relative motion is zero, so the outcome has to come from the finger's position.
        EXPECT_FALSE(hud->handle_input(InputEvent::touch_drag(finger, p, Vec2(0.0f))));
    }
    Vec2 gas() const { return touch->pads()[0].centre; }
    Vec2 rev() const { return touch->pads()[1].centre; }
    Vec2 rest() const { return touch->steer_rest(); }
};

}  // namespace

TEST_F(Touch, LayoutFollowsTheScreen) {
    EXPECT_TRUE(touch->is_on());
    // On 1280 x 720 this is 230 from the right edge and 250 above the bottom.
    EXPECT_EQ(gas(), Vec2(1050, 470));
    EXPECT_EQ(rev(), Vec2(780, 555));
    EXPECT_EQ(touch->pads()[2].centre, Vec2(980, 200));
    EXPECT_EQ(rest(), Vec2(280, 470));
}

TEST_F(Touch, DragDistancesGiveSteering) {
    struct Case {
        Vec2 drag;
        double steer;
    };
    // Full steering is 150 from the rest point: 30 / 150 = 0.2, and 200 is held at 1. A drag of
    // (150, 150) is first shortened to length 150, leaving x at 0.7071 of full. A drag of 17 falls
    // in the dead zone.
    for (Case c : {Case{{150, 150}, 0.7071},
                   {{17, 0}, 0.0},
                   {{30, 0}, 0.2},
                   {{200, 0}, 1.0},
                   {{-60, 0}, -0.4},
                   {{0, 120}, 0.0}}) {
        down(0, rest());
        move(0, rest() + c.drag);
        EXPECT_NEAR(game->touch().touch_steer, c.steer, 1e-3) << c.drag.x << "," << c.drag.y;
        up(0, rest() + c.drag);
        EXPECT_DOUBLE_EQ(game->touch().touch_steer, 0.0);
    }
}

TEST_F(Touch, PedalsHeldTogetherAndSlidOnto) {
    down(1, gas());
    down(2, rev());
    // Forward wins while both are held; letting go of it leaves reverse in force.
    EXPECT_EQ(game->touch().touch_throttle, 1);
    up(1, gas());
    EXPECT_EQ(game->touch().touch_throttle, -1);
    up(2, rev());
    EXPECT_EQ(game->touch().touch_throttle, 0);

    down(3, gas());
    EXPECT_EQ(game->touch().touch_throttle, 1);
    move(3, rev());
    EXPECT_EQ(game->touch().touch_throttle, -1);
    move(3, Vec2(1200, 100));  // empty screen
    EXPECT_EQ(game->touch().touch_throttle, 0);
    move(3, gas());  // once it let go of all buttons it presses nothing
    EXPECT_EQ(game->touch().touch_throttle, 0);
    // A new finger works although finger 3 is still down without a button.
    down(4, touch->pads()[2].centre);
    EXPECT_TRUE(game->touch().touch_boost);
}

TEST_F(Touch, FingersThatStartElsewherePressNothing) {
    down(1, Vec2(1200, 680));  // empty screen on the right
    move(1, gas());
    EXPECT_EQ(game->touch().touch_throttle, 0);
    down(2, rest());
    move(2, gas());  // a steering finger sliding over the pedals
    EXPECT_EQ(game->touch().touch_throttle, 0);
    EXPECT_EQ(touch->steering_finger(), 2);
    down(3, rest() + Vec2(40, 0));  // a second finger in the zone while one steers
    EXPECT_EQ(touch->steering_finger(), 2);
    up(2, gas());
    // The steering zone starts at a quarter of the height, 720 / 4 = 180, so y 100 is above it. -1
    // means no finger steers.
    down(5, Vec2(300, 100));  // left half, but the top quarter
    EXPECT_EQ(touch->steering_finger(), -1);
}

TEST_F(Touch, HitTestPrefersTheNearestCentreWithinReach) {
    // The reach is 1.25 times the radius of 125, about 156: 155 hits and 157.5 misses.
    EXPECT_EQ(touch->hit_test(gas() + Vec2(125 * 1.24f, 0)), "gas");
    EXPECT_EQ(touch->hit_test(gas() + Vec2(0, 125 * 1.26f)), "");
    const Vec2 between = (gas() + rev()) * 0.5f;
    // The point is equally far from both centres, so float rounding may tip it; the expected name
    // comes from the same comparison, with a tie going to gas.
    EXPECT_EQ(touch->hit_test(between),
              glm::distance(between, gas()) <= glm::distance(between, rev()) ? "gas" : "rev");
}

TEST_F(Touch, ASecondFingerOnPauseOpensTheMenuAndThenTouchesDoNothing) {
    const Vec2 pause = hud->pause_button()->global_rect().center();
    down(0, pause);  // the first finger works the button through its primary press, not here
    EXPECT_FALSE(hud->is_paused());
    down(1, pause);
    EXPECT_TRUE(hud->is_paused());
    down(2, gas());
    EXPECT_EQ(game->touch().touch_throttle, 0);
    // Opening the menu also leaves no finger held, so no pedal stays pressed behind it.
    EXPECT_TRUE(touch->held().empty());
}

TEST_F(Touch, ASecondFingerOnTheHornHonksOnce) {
    const Vec2 horn = hud->horn_button()->global_rect().center();
    const int before = game->touch().touch_horn;
    down(0, horn);
    EXPECT_EQ(game->touch().touch_horn, before);
    down(1, horn);
    EXPECT_EQ(game->touch().touch_horn, before + 1);
}

TEST_F(Touch, ControllerHidesTouchAndTouchBringsItBackUntilLocked) {
    down(1, gas());
    hud->handle_input(InputEvent::joy_button(0, 0, true));
    EXPECT_FALSE(touch->is_on());
    EXPECT_EQ(game->touch().touch_throttle, 0) << "turning off lets go";
    hud->handle_input(InputEvent::joy_axis(0, 0, 0.3f));
    // Finger 1 never went up, but turning off dropped it, so it can go down afresh and bring the
    // controls back.
    down(1, gas());
    EXPECT_TRUE(touch->is_on());
    hud->handle_input(InputEvent::joy_axis(0, 0, 0.5f));
    EXPECT_FALSE(touch->is_on());
    // This setup turns the controls on and locks them, so the button press that hid them before
    // now changes nothing.
    hud->setup_players({{0, "rally"}, {1, "taxi"}}, true);
    EXPECT_TRUE(touch->is_on());
    hud->handle_input(InputEvent::joy_button(0, 0, true));
    EXPECT_TRUE(touch->is_on()) << "locked";
}

TEST_F(Touch, LosingTheFocusReleasesEverything) {
    down(0, rest());
    move(0, rest() + Vec2(100, 0));
    down(1, gas());
    // The fingers' up events may never arrive after this, so steering and throttle have to be
    // cleared here.
    hud->on_focus_lost(true);
    EXPECT_DOUBLE_EQ(game->touch().touch_steer, 0.0);
    EXPECT_EQ(game->touch().touch_throttle, 0);
    EXPECT_FALSE(hud->is_paused()) << "only a mobile build opens the menu";
}

TEST_F(Touch, TouchEventsAreNeverTaken) {
    EXPECT_FALSE(hud->handle_input(InputEvent::touch(0, true, gas())));
    EXPECT_FALSE(hud->handle_input(InputEvent::touch_drag(0, rev(), Vec2(1, 0))));
}
