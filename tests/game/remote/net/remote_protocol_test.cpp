// The controller protocol as a phone sees it, and its input as the game sees it.
#include "engine/core/log.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

using ProtocolTest = RemoteTest;

TEST_F(ProtocolTest, WelcomeComesBeforeModeWithTheSlotsLabelColourAndScreen) {
    start();
    Phone& p = join("a");
    // Both messages must be in before the indexes below are used.
    ASSERT_TRUE(frames_until([&] { return p.types().size() >= 2; }));
    EXPECT_EQ(p.types(), (std::vector<std::string>{"welcome", "mode"}));
    EXPECT_EQ(p.got[0]["label"], "P1");
    EXPECT_EQ(p.got[0]["color"], "#e63b2e");
    EXPECT_EQ(p.got[0]["screen"], "TESTSCHERM");
    EXPECT_EQ(p.got[0]["proto"], 1);
    EXPECT_EQ(p.got[1]["m"], "menu");
}

TEST_F(ProtocolTest, HelloAndButtonsOfOneFrameAreInjectedInOrderInThatFrame) {
    start();
    Phone& p = open_phone();
    p.hello("a");
    p.press("a", 1);
    p.press("x", 1);
    p.press("a", 0);
    // Lets all four messages arrive, so that the single frame below has to handle them together.
    settle(50);
    frame();
    // The three button events can only come from this frame if the hello ahead of them was taken
    // in it as well.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].button, eng::JOY_BUTTON_A);
    EXPECT_EQ(events[1].button, eng::JOY_BUTTON_X);
    EXPECT_FALSE(events[2].pressed);
    for (auto& e : events) EXPECT_EQ(e.device, 100);
}

TEST_F(ProtocolTest, SteerBeforeHelloIsDiscarded) {
    start();
    Phone& p = open_phone();
    p.send({{"t", "s"}, {"v", 0.5}});
    // The steering is handled in a frame of its own before the hello, so a value kept for later
    // would show up as an event after the welcome.
    settle();
    frame();
    p.hello("a");
    ASSERT_TRUE(frames_until([&] { return p.has("welcome"); }));
    EXPECT_TRUE(events.empty());
}

TEST_F(ProtocolTest, InputReachesTheDeviceOfTheSlot) {
    start();
    join("zero");
    Phone& p = join("one");
    // The steps build on each other, so their order matters. A second press of "b" gives nothing
    // because it is already held, while a repeated "gas" is passed on again. Steering 0.001 away
    // from the centre is too small a change and 0.002 is enough. Text in "v" still gives an event,
    // a missing "v" does not.
    struct Step {
        nlohmann::json msg;
        size_t new_events;
    } steps[] = {
        {{{"t", "b"}, {"b", "gas"}, {"p", 1}}, 1},
        {{{"t", "b"}, {"b", "gas"}, {"p", 1.0}}, 1},
        {{{"t", "b"}, {"b", "b"}, {"p", 1.0}}, 1},
        {{{"t", "b"}, {"b", "b"}, {"p", 1}}, 0},
        {{{"t", "b"}, {"b", "b"}, {"p", 0}}, 1},
        {{{"t", "b"}, {"b", "fly"}, {"p", 1}}, 0},
        {{{"t", "s"}, {"v", 0.001}}, 0},
        {{{"t", "s"}, {"v", 0.002}}, 1},
        {{{"t", "s"}, {"v", 3}}, 1},
        {{{"t", "s"}, {"v", "abc"}}, 1},
        {{{"t", "s"}}, 0},
        {{{"t", "nope"}}, 0},
        {{{"b", "a"}, {"p", 1}}, 0},
        {{{"t", "hello"}, {"id", "other"}}, 0},
    };
    for (const Step& s : steps) {
        events.clear();
        p.send(s.msg);
        settle();
        frame();
        EXPECT_EQ(events.size(), s.new_events) << s.msg.dump();
        // Slot 1 is device 101; nothing may land on the first phone's device 100.
        for (auto& e : events) EXPECT_EQ(e.device, 101) << s.msg.dump();
    }
    events.clear();
    // Sent as raw text, because a json value built here could not hold a number beyond the range
    // of a double.
    p.ws.send_text(R"({"t":"s","v":1e999})");
    settle();
    frame();
    EXPECT_TRUE(events.empty()) << "a number out of range is no message";
    EXPECT_EQ(remote->controllers().size(), 2u);
}

TEST_F(ProtocolTest, DroppedPhoneLetsGoOfEverythingInPressOrder) {
    start();
    Phone& p = join("a");
    for (const char* b : {"horn", "gas", "up", "y"}) p.press(b, 1);
    p.send({{"t", "s"}, {"v", -0.4}});
    // Four presses and one steering message give five events.
    ASSERT_TRUE(frames_until([&] { return events.size() == 5; }));
    events.clear();
    leave(p);
    // Six events for five held inputs: the buttons come first in the order they were pressed, then
    // the three axes go to 0. The left trigger is among them although it was never used, and "gas"
    // is released as an axis, not as a button.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].button, eng::JOY_BUTTON_LEFT_SHOULDER);
    EXPECT_EQ(events[1].button, eng::JOY_BUTTON_DPAD_UP);
    EXPECT_EQ(events[2].button, eng::JOY_BUTTON_Y);
    EXPECT_EQ(events[3].axis, eng::JOY_AXIS_LEFT_X);
    EXPECT_EQ(events[4].axis, eng::JOY_AXIS_TRIGGER_RIGHT);
    EXPECT_EQ(events[5].axis, eng::JOY_AXIS_TRIGGER_LEFT);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(events[size_t(i)].axis_value, 0.0f);
}

TEST_F(ProtocolTest, PingIsAnsweredAndUnparsableTextKeepsAPhoneButSilenceDropsIt) {
    start();
    Phone& p = join("a");
    p.send({{"t", "ping"}});
    EXPECT_TRUE(frames_until([&] { return p.has("pong"); }));
    for (int i = 0; i < 3; ++i) {
        // Three gaps of 6 s add up to 18 s, well over the 10 s limit, so the phone can only still
        // be there if text that does not parse also counts as a sign of life.
        clock_ms += 6000;
        p.ws.send_text("this is no json");
        settle();
        frame();
        EXPECT_EQ(remote->controllers().size(), 1u) << i;
    }
    clock_ms += 10001;
    frame();
    EXPECT_TRUE(remote->controllers().empty());
    EXPECT_TRUE(frames_until([&] { return p.ws.state() == eng::WsState::closed; }));
}

TEST_F(ProtocolTest, PendingConnectionWithoutHelloIsClosedAfterTenSeconds) {
    start();
    Phone& p = open_phone();
    frame();
    EXPECT_EQ(remote->pending_count(), 1u);
    // Exactly 10000 ms is still allowed; the one millisecond added below passes the limit.
    clock_ms += 10000;
    frame();
    EXPECT_EQ(remote->pending_count(), 1u);
    clock_ms += 1;
    frame();
    EXPECT_EQ(remote->pending_count(), 0u);
    EXPECT_TRUE(frames_until([&] { return p.ws.state() == eng::WsState::closed; }));
}

TEST_F(ProtocolTest, BuzzIsLimitedAndOnlySentToAConnectedPhone) {
    start();
    Phone& p = join("a");
    p.collect();
    p.got.clear();
    // 5 is raised to 10, 1000 is lowered to 400, 0 and -3 are not sent and 200 stays as it is,
    // which leaves three messages.
    for (int ms : {5, 1000, 0, -3, 200}) remote->buzz(100, ms);
    // Device 101 has no phone and 42 is outside the remote devices, so neither may add a message.
    remote->buzz(101, 200);
    remote->buzz(42, 200);
    ASSERT_TRUE(frames_until([&] { return p.types().size() >= 3; }));
    // Waits on after the third message, so that one too many would be seen.
    settle();
    p.collect();
    ASSERT_EQ(p.got.size(), 3u);
    EXPECT_EQ(p.got[0]["ms"], 10);
    EXPECT_EQ(p.got[1]["ms"], 400);
    EXPECT_EQ(p.got[2]["ms"], 200);
}

TEST_F(ProtocolTest, ModeFollowsThePauseMenuWithinAQuarterSecond) {
    start();
    Phone& p = join("a");
    drive = true;
    // 15 frames of 1/60 s are just the quarter second within which a change must be noticed.
    for (int i = 0; i < 15; ++i) frame(1.0 / 60);  // 0.25 s
    ASSERT_TRUE(frames_until([&] { return p.types().size() >= 3; }));
    EXPECT_EQ(p.got.back()["m"], "drive");
    // A phone that joins later gets the current mode right behind its welcome, without waiting for
    // a change.
    Phone& late = join("b");
    ASSERT_TRUE(frames_until([&] { return late.types().size() >= 2; }));
    EXPECT_EQ(late.got[1]["m"], "drive");
    drive = false;
    for (int i = 0; i < 15; ++i) frame(1.0 / 60);
    ASSERT_TRUE(frames_until([&] { return p.types().size() >= 4; }));
    EXPECT_EQ(p.got.back()["m"], "menu");
    // One message for each change and no repeats while the mode stays the same.
    EXPECT_EQ(p.types(), (std::vector<std::string>{"welcome", "mode", "mode", "mode"}));
}

TEST_F(ProtocolTest, LogLinesNameTheSlotTheNameAndTheKind) {
    // The capture starts before the service, so no line is missed.
    eng::Log::Capture log;
    start();
    Phone& p = join("a", "jan");
    leave(p);
    EXPECT_TRUE(log.contains("[remote] controller 0 verbonden: 'JAN' (web)"));
    EXPECT_TRUE(log.contains("[remote] controller 0 weg"));
}

TEST_F(ProtocolTest, PageUrlAndAddressesComeFromTheAddressList) {
    start();
    EXPECT_EQ(remote->addresses(), std::vector<std::string>{"10.77.0.1"});
    EXPECT_EQ(remote->page_url(), "http://10.77.0.1:8080");
    RemoteHooks h = hooks();
    h.addresses = [] { return std::vector<std::string>{}; };
    // Never started: these calls need no open ports. With an empty address list the page url falls
    // back to loopback.
    Remote none(h);
    EXPECT_EQ(none.page_url(), "http://127.0.0.1:8080");
    // Devices 100 to 107 belong to the eight slots; the numbers on either side do not.
    EXPECT_TRUE(none.is_remote_device(100));
    EXPECT_TRUE(none.is_remote_device(107));
    EXPECT_FALSE(none.is_remote_device(108));
    EXPECT_FALSE(none.is_remote_device(99));
}

}  // namespace
}  // namespace pf::test
