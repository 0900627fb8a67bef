/*
 * Checks how InputServer turns events into action state through the InputMap: dead zones, several
 * sources and devices, one-frame flags and presses made by the program. Events are built by hand,
 * so neither SDL_Init nor a controller is needed. In the fixture send() queues an event and
 * advances one frame, and the queries after it read the state of that frame. The just-pressed and
 * just-released answers change with the next frame, so they have to be read before another send.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "tests/shared/case_names.h"

namespace eng {
namespace {

class Actions : public ::testing::Test {
  protected:
    void SetUp() override {
        InputMap& m = in.map();
        // The three actions share a dead zone of 0.25, which the strengths expected below are
        // worked out from.
        for (const char* a : {"steer_left", "steer_right", "accelerate"}) m.add_action(a, 0.25f);
        m.action_add_event("steer_left", ActionInput::physical_key(SDL_SCANCODE_A));
        // The last argument picks the half of the axis that counts: -1 for the negative side, +1
        // for the positive one. One stick axis can thus feed two opposite actions.
        m.action_add_event("steer_left", ActionInput::joy_axis(JOY_AXIS_LEFT_X, -1));
        m.action_add_event("steer_right", ActionInput::joy_axis(JOY_AXIS_LEFT_X, +1));
        m.action_add_event("accelerate", ActionInput::joy_axis(JOY_AXIS_TRIGGER_RIGHT, +1));
        m.action_add_event("accelerate", ActionInput::joy_button(JOY_BUTTON_A));
    }
    // The event takes effect in the advance, not in the parse call, so a query between the two
    // would still see the old state.
    void send(InputEvent e) {
        in.parse_input_event(std::move(e));
        tree.advance(1.0 / 60);
    }
    // Declared before in, whose initializer uses it; members are initialized in the order of their
    // declaration.
    SceneTree tree;
    InputServer& in = InputServer::of(tree);
};

// One stick position and what it must give. left_strength is for steer_left alone, so a push to
// the right expects 0 there.
struct StickCase {
    float value;
    bool left, right;
    float left_strength;
};

// "stick_at_minus_0_50": where the stick stands.
std::string stick_case_name(const StickCase& c) {
    char buf[32];
    // The sign is taken off and spelled as a word, because gtest allows only letters, digits and
    // underscores in a parameter name.
    std::snprintf(buf, sizeof buf, "%.2f", double(std::fabs(c.value)));
    return std::string("stick_at_") + (c.value < 0 ? "minus_" : "") + test_util::case_name(buf);
}
// gtest finds this by its name and argument type and prints the case in words in its messages.
inline void PrintTo(const StickCase& c, std::ostream* os) {
    *os << stick_case_name(c);
}

class DeadZone : public Actions, public ::testing::WithParamInterface<StickCase> {};

TEST_P(DeadZone, StickCountsOnItsSideOnlyPastTheDeadZone) {
    const StickCase& c = GetParam();
    send(InputEvent::joy_axis(0, JOY_AXIS_LEFT_X, c.value));
    EXPECT_EQ(in.is_action_pressed("steer_left"), c.left) << c.value;
    EXPECT_EQ(in.is_action_pressed("steer_right"), c.right) << c.value;
    EXPECT_NEAR(in.get_action_strength("steer_left"), c.left_strength, 1e-4) << c.value;
    EXPECT_NEAR(in.get_joy_axis(0, JOY_AXIS_LEFT_X), c.value, 1e-6) << "held axis is the raw value";
}

// Strength is rescaled from the edge of the dead zone: -0.5 gives (0.5 - 0.25) / 0.75, about
// 0.333, and -1 gives 1. Exactly -0.25 still counts as inside, so the action needs more than the
// dead zone, not as much.
INSTANTIATE_TEST_SUITE_P(Table, DeadZone,
                         ::testing::Values(StickCase{-0.5f, true, false, (0.5f - 0.25f) / 0.75f},
                                           StickCase{-0.2f, false, false, 0.0f},
                                           StickCase{-0.25f, false, false, 0.0f},
                                           StickCase{-1.0f, true, false, 1.0f},
                                           StickCase{0.6f, false, true, 0.0f},
                                           StickCase{0.0f, false, false, 0.0f}),
                         [](const auto& info) { return stick_case_name(info.param); });

TEST_F(Actions, StickBackInsideDeadZoneReleasesTheAction) {
    send(InputEvent::joy_axis(0, JOY_AXIS_LEFT_X, -0.9f));
    ASSERT_TRUE(in.is_action_pressed("steer_left"));
    // -0.1 is not centred, but it lies inside the dead zone; the release must not wait for an
    // exact 0.
    send(InputEvent::joy_axis(0, JOY_AXIS_LEFT_X, -0.1f));
    EXPECT_FALSE(in.is_action_pressed("steer_left"));
    EXPECT_TRUE(in.is_action_just_released("steer_left"));
}

TEST_F(Actions, BrokenAxisValueCountsAsCentred) {
    send(InputEvent::joy_axis(0, JOY_AXIS_LEFT_X, std::nanf("")));
    EXPECT_FALSE(in.is_action_pressed("steer_left"));
    // NaN equals nothing, itself included, so this fails if the broken value was stored.
    EXPECT_EQ(in.get_joy_axis(0, JOY_AXIS_LEFT_X), 0.0f);
}

TEST_F(Actions, KeysMatchByPhysicalPositionNotByLetter) {
    // On an AZERTY layout the key in the place of A prints Q.
    send(InputEvent::key(SDL_SCANCODE_A, true, SDLK_q));
    EXPECT_TRUE(in.is_action_pressed("steer_left"));
    EXPECT_TRUE(in.is_key_pressed(SDL_SCANCODE_A));
    // The same event is held under two names: the scancode for the place of the key and the
    // keycode for what it prints.
    EXPECT_TRUE(in.is_keycode_pressed(SDLK_q));
    send(InputEvent::key(SDL_SCANCODE_A, false, SDLK_q));
    EXPECT_FALSE(in.is_action_pressed("steer_left"));
}

TEST_F(Actions, SeveralSourcesHoldOneActionUntilTheLastLetsGo) {
    send(InputEvent::joy_button(0, JOY_BUTTON_A, true));
    send(InputEvent::joy_axis(1, JOY_AXIS_TRIGGER_RIGHT, 0.5f));
    // Without a device the strongest source wins: the button's 1.0 over the trigger's 0.333. With
    // device 1 given, only the trigger is counted.
    EXPECT_NEAR(in.get_action_strength("accelerate"), 1.0f, 1e-6);
    EXPECT_NEAR(in.get_action_strength("accelerate", 1), (0.5f - 0.25f) / 0.75f, 1e-4);
    send(InputEvent::joy_button(0, JOY_BUTTON_A, false));
    // Letting go of the button ends the action for controller 0, while the action as a whole goes
    // on through controller 1. The just-released flag follows the same split.
    EXPECT_TRUE(in.is_action_pressed("accelerate"));
    EXPECT_FALSE(in.is_action_pressed("accelerate", 0));
    EXPECT_FALSE(in.is_action_just_released("accelerate")) << "still held by controller 1";
    EXPECT_TRUE(in.is_action_just_released("accelerate", 0));
}

TEST_F(Actions, AxisHelperAndRawStrength) {
    send(InputEvent::joy_axis(0, JOY_AXIS_LEFT_X, 1.0f));
    EXPECT_FLOAT_EQ(in.get_axis("steer_left", "steer_right"), 1.0f);
    send(InputEvent::joy_axis(0, JOY_AXIS_LEFT_X, -0.5f));
    EXPECT_LT(in.get_axis("steer_left", "steer_right"), 0.0f);
    // The raw strength leaves the dead zone in: 0.5 here, where the plain strength would be 0.333.
    EXPECT_FLOAT_EQ(in.get_action_raw_strength("steer_left"), 0.5f);
}

TEST_F(Actions, EventQueriesForHandlers) {
    const InputMap& m = in.map();
    // Nothing is sent in this test. The map judges a single event by its bindings, as a handler
    // would ask, without touching the held state. Device 3 matches because the button was bound
    // without a device.
    InputEvent press = InputEvent::joy_button(3, JOY_BUTTON_A, true);
    EXPECT_TRUE(m.event_is_action_pressed(press, "accelerate"));
    EXPECT_FALSE(m.event_is_action_pressed(press, "steer_left"));
    EXPECT_TRUE(m.event_is_action_released(InputEvent::joy_button(3, JOY_BUTTON_A, false), "accelerate"));
    // The last argument marks a key repeat. Repeats do not count as presses unless the caller asks
    // for them with the third argument below.
    InputEvent echo = InputEvent::key(SDL_SCANCODE_A, true, 0, true);
    EXPECT_FALSE(m.event_is_action_pressed(echo, "steer_left"));
    EXPECT_TRUE(m.event_is_action_pressed(echo, "steer_left", true));
    EXPECT_FALSE(m.event_is_action(press, "no_such_action"));
}

TEST_F(Actions, AddingNeverDuplicatesOrRemoves) {
    InputMap& m = in.map();
    size_t before = m.action_get_events("ui_accept").size();
    ASSERT_GT(before, 0u) << "the interface actions exist from the start";
    m.action_add_event("ui_accept", ActionInput::joy_button(JOY_BUTTON_A));
    m.action_add_event("ui_accept", ActionInput::joy_button(JOY_BUTTON_A));
    // The button was added twice but is listed once, so the count grows by 1, not 2.
    EXPECT_EQ(m.action_get_events("ui_accept").size(), before + 1);
    m.add_action("ui_accept", 0.5f);
    EXPECT_EQ(m.action_get_events("ui_accept").size(), before + 1) << "re-adding keeps the inputs";
    // Adding an input to an unknown action is ignored and does not create the action.
    m.action_add_event("missing", ActionInput::joy_button(JOY_BUTTON_A));
    EXPECT_FALSE(m.has_action("missing"));
}

TEST_F(Actions, DeviceBoundInputOnlyHearsItsController) {
    in.map().add_action("p2_horn");
    in.map().action_add_event("p2_horn", ActionInput::joy_button(JOY_BUTTON_Y, 2));
    send(InputEvent::joy_button(1, JOY_BUTTON_Y, true));
    EXPECT_FALSE(in.is_action_pressed("p2_horn"));
    send(InputEvent::joy_button(2, JOY_BUTTON_Y, true));
    EXPECT_TRUE(in.is_action_pressed("p2_horn"));
}

TEST_F(Actions, WheelNotchIsPressedAndReleasedInOneFrame) {
    in.map().add_action("zoom");
    in.map().action_add_event("zoom", ActionInput::mouse_button(MOUSE_BUTTON_WHEEL_UP));
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // One SDL event has to become a press and a release, as a wheel has no button that goes up
    // again. After the frame just-pressed is true and pressed is false, so code that polls only
    // is_action_pressed misses a notch.
    e.wheel.y = 1;
    in.feed_sdl_event(e);
    tree.advance(1.0 / 60);
    EXPECT_TRUE(in.is_action_just_pressed("zoom"));
    EXPECT_FALSE(in.is_action_pressed("zoom"));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(ProgramActions, PressAndReleaseByProgramActAtOnce) {
    SceneTree tree;
    InputServer& in = InputServer::of(tree);
    tree.advance(1.0 / 60);
    // Unlike a parsed event, this shows without an advance: both queries below run in the same
    // frame as the call.
    in.action_press("ui_cancel");
    EXPECT_TRUE(in.is_action_pressed("ui_cancel"));
    EXPECT_TRUE(in.is_action_just_pressed("ui_cancel"));
    EXPECT_FALSE(in.is_action_pressed("ui_cancel", 0)) << "a program press belongs to no controller";
    tree.advance(1.0 / 60);
    // The new frame ends the just-pressed flag but not the press, which lasts until
    // action_release.
    EXPECT_FALSE(in.is_action_just_pressed("ui_cancel"));
    in.action_release("ui_cancel");
    EXPECT_FALSE(in.is_action_pressed("ui_cancel"));
    EXPECT_TRUE(in.is_action_just_released("ui_cancel"));
}

}  // namespace
}  // namespace eng
