/*
 * Feeds a PhonePad the names and values a phone sends and checks the controller events that come
 * out of its callback. Buttons and the stick remember their last state and report only changes,
 * while the gas and rev triggers report each message. release_all depends on that memory: it lets
 * go of what is still held and then resets the axes.
 */
#include "game/remote/phone_pad.h"

#include <gtest/gtest.h>

namespace {

// Collects what the pad emits. The callback holds `this`, so a Recorded must stay where it was
// built and not be copied or moved. `events` is declared before `pad` so that it exists before the
// pad and outlives it.
struct Recorded {
    std::vector<eng::InputEvent> events;
    pf::PhonePad pad{103, [this](eng::InputEvent e) { events.push_back(std::move(e)); }};
};

// Repeating a state sends nothing, and neither does releasing a button that was not down, an
// unknown name or an empty one. Of the seven steps only the first press and the first release of
// "a" get through.
TEST(PhonePad, ButtonsChangeStateOnlyOnceAndCarryTheMark) {
    struct Step {
        const char* name;
        bool pressed;
        size_t new_events;
    } steps[] = {
        {"a", true, 1},      {"a", true, 0},        {"a", false, 1}, {"a", false, 0},
        {"turbo", false, 0}, {"nonsense", true, 0}, {"", true, 0},
    };
    Recorded r;
    for (const Step& s : steps) {
        size_t before = r.events.size();
        r.pad.button(s.name, s.pressed);
        EXPECT_EQ(r.events.size() - before, s.new_events) << s.name << (s.pressed ? " down" : " up");
    }
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].type, eng::InputEvent::Type::JoyButton);
    EXPECT_EQ(r.events[0].device, 103);
    EXPECT_EQ(r.events[0].button, eng::JOY_BUTTON_A);
    EXPECT_TRUE(r.events[0].pressed);
    EXPECT_EQ(r.events[0].pressure, 1.0f);
    EXPECT_TRUE(r.events[0].has_mark("pf_translated"));
    EXPECT_FALSE(r.events[1].pressed);
    EXPECT_EQ(r.events[1].pressure, 0.0f);
}

// gas and rev are not in this table; they move trigger axes.
TEST(PhonePad, EveryButtonNameReachesItsControllerButton) {
    const std::pair<const char*, int> table[] = {
        {"a", eng::JOY_BUTTON_A},
        {"b", eng::JOY_BUTTON_B},
        {"x", eng::JOY_BUTTON_X},
        {"y", eng::JOY_BUTTON_Y},
        {"up", eng::JOY_BUTTON_DPAD_UP},
        {"down", eng::JOY_BUTTON_DPAD_DOWN},
        {"left", eng::JOY_BUTTON_DPAD_LEFT},
        {"right", eng::JOY_BUTTON_DPAD_RIGHT},
        {"start", eng::JOY_BUTTON_START},
        {"turbo", eng::JOY_BUTTON_RIGHT_SHOULDER},
        {"horn", eng::JOY_BUTTON_LEFT_SHOULDER},
    };
    for (auto [name, button] : table) EXPECT_EQ(pf::phone_button(name), button) << name;
}

// Unlike buttons, a second gas press sends a second event, and releasing rev without a press sends
// one too. Trigger events also lack the mark that button events carry.
TEST(PhonePad, TriggersMoveOnEveryMessage) {
    Recorded r;
    r.pad.button("gas", true);
    r.pad.button("gas", true);
    r.pad.button("rev", false);
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].axis, eng::JOY_AXIS_TRIGGER_RIGHT);
    EXPECT_EQ(r.events[1].axis_value, 1.0f);
    EXPECT_EQ(r.events[2].axis, eng::JOY_AXIS_TRIGGER_LEFT);
    EXPECT_EQ(r.events[2].axis_value, 0.0f);
    EXPECT_FALSE(r.events[0].has_mark("pf_translated"));
}

// The value is limited to -1..1 before it is compared with the last one sent, so 3 after 1 becomes
// 1 and is no change. Not-a-number starts from 0.5 here because from 0 its replacement value 0
// would send nothing.
TEST(PhonePad, SteerPassesOnChangesAboveOneThousandth) {
    struct Case {
        const char* name;
        double from;
        double value;
        bool injected;
        float want;
    } cases[] = {
        {"0.001 after 0 is too small", 0.0, 0.001, false, 0},
        {"0.002 after 0", 0.0, 0.002, true, 0.002f},
        {"3 is limited", 0.0, 3.0, true, 1.0f},
        {"-7 is limited", 0.0, -7.0, true, -1.0f},
        {"1 after 3 is no change", 1.0, 3.0, false, 0},
        {"not a number counts as 0", 0.5, std::nan(""), true, 0.0f},
    };
    for (const Case& c : cases) {
        Recorded r;
        r.pad.steer(c.from);
        // Drops the event that set the starting value, so only the tested step is counted.
        r.events.clear();
        r.pad.steer(c.value);
        ASSERT_EQ(r.events.size(), c.injected ? 1u : 0u) << c.name;
        if (c.injected) {
            EXPECT_EQ(r.events[0].axis, eng::JOY_AXIS_LEFT_X) << c.name;
            EXPECT_FLOAT_EQ(r.events[0].axis_value, c.want) << c.name;
        }
    }
}

// "a" is already up again, which leaves y and start in the order they were pressed: two button
// events plus three axes make five. The triggers are reset although neither was used.
TEST(PhonePad, ReleaseAllLetsGoInPressOrderThenZeroesStickAndTriggers) {
    Recorded r;
    r.pad.button("y", true);
    r.pad.button("a", true);
    r.pad.button("start", true);
    r.pad.button("a", false);
    r.pad.steer(0.5);
    r.events.clear();
    r.pad.release_all();
    ASSERT_EQ(r.events.size(), 5u);
    EXPECT_EQ(r.events[0].button, eng::JOY_BUTTON_Y);
    EXPECT_EQ(r.events[1].button, eng::JOY_BUTTON_START);
    EXPECT_FALSE(r.events[1].pressed);
    EXPECT_EQ(r.events[2].axis, eng::JOY_AXIS_LEFT_X);
    EXPECT_EQ(r.events[3].axis, eng::JOY_AXIS_TRIGGER_RIGHT);
    EXPECT_EQ(r.events[4].axis, eng::JOY_AXIS_TRIGGER_LEFT);
    EXPECT_TRUE(r.pad.held().empty());
    // The remembered value must return to 0 too, since the next steer is compared with it.
    EXPECT_EQ(r.pad.last_steer(), 0.0);
}

}  // namespace
