// Which controls drive a human car, per device, with dead zones and button combinations.
#include "game/match/car_input.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "fake_controls.h"
#include "game/core/device_ids.h"

using namespace pf;
using pf::test::FakeControls;

TEST(CarInput, DeadZone) {
    struct Case {
        double in, out;
    };
    for (Case c : {Case{0.14, 0.0}, Case{0.15, 0.15}, Case{-0.149, 0.0}, Case{-0.6, -0.6}})
        EXPECT_DOUBLE_EQ(apply_dead_zone(c.in), c.out);
}

TEST(CarInput, ControllerOfItsOwnDevice) {
    FakeControls s;
    s.axes[{1, eng::JOY_AXIS_LEFT_X}] = 0.4;
    s.axes[{1, eng::JOY_AXIS_TRIGGER_RIGHT}] = 0.1;  // inside the dead zone
    s.buttons[{1, eng::JOY_BUTTON_A}] = true;
    s.buttons[{1, eng::JOY_BUTTON_RIGHT_SHOULDER}] = true;
    s.axes[{0, eng::JOY_AXIS_LEFT_X}] = -1.0;  // another player's stick
    CarControls c = read_car_controls(s, 1, 2);
    EXPECT_DOUBLE_EQ(c.steer, 0.4);
    EXPECT_DOUBLE_EQ(c.throttle, 1.0);
    EXPECT_TRUE(c.boost);
    // D-pad left and right held together steer left; A with the left trigger fully pressed gives 0.
    s.buttons[{1, eng::JOY_BUTTON_DPAD_LEFT}] = true;
    s.buttons[{1, eng::JOY_BUTTON_DPAD_RIGHT}] = true;
    s.axes[{1, eng::JOY_AXIS_TRIGGER_LEFT}] = 1.0;
    c = read_car_controls(s, 1, 2);
    EXPECT_DOUBLE_EQ(c.steer, -1.0);
    EXPECT_DOUBLE_EQ(c.throttle, 0.0);
}

TEST(CarInput, KeyboardTouchAndUnknownDevices) {
    FakeControls s;
    s.keys = {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LSHIFT};
    CarControls k = read_car_controls(s, DEVICE_KEYBOARD, 3);
    EXPECT_DOUBLE_EQ(k.throttle, 0.0);  // W and S together
    EXPECT_DOUBLE_EQ(k.steer, 1.0);
    EXPECT_TRUE(k.boost);
    s.t_steer = -0.3;
    s.t_throttle = -1;
    s.t_boost = true;
    CarControls t = read_car_controls(s, DEVICE_TOUCH, 2);
    EXPECT_DOUBLE_EQ(t.steer, -0.3);
    EXPECT_DOUBLE_EQ(t.throttle, -1.0);
    CarControls none = read_car_controls(s, DEVICE_PUPPET, 2);
    EXPECT_EQ(none.steer, 0.0);
    EXPECT_FALSE(none.boost);
}

TEST(CarInput, ASinglePlayerDrivesWithEveryLocalControl) {
    FakeControls s;
    s.actions["steer_right"] = 0.5;
    s.actions["accelerate"] = 1.0;
    s.t_steer = -0.8;  // larger in magnitude: the touch value wins
    for (int device : {0, DEVICE_KEYBOARD, DEVICE_ANY}) {
        CarControls c = read_car_controls(s, device, 1);
        EXPECT_DOUBLE_EQ(c.steer, -0.8);
        EXPECT_DOUBLE_EQ(c.throttle, 1.0);
    }
    CarControls any = read_car_controls(s, DEVICE_ANY, 4);
    EXPECT_DOUBLE_EQ(any.steer, -0.8);
}
