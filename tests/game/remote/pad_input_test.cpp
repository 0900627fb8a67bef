// Touches on the pad and the messages they send: press counts, steering and its send rules, swap, stop,
// release-all and a pad whose messages do not go out.
#include "game/remote/pad_input.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

// Drives PadInput with touches and no network. The send hook returns online, which stands for
// whether the message went out, and records the message only then.
class PadInputTest : public ::testing::Test {
  protected:
    std::vector<nlohmann::json> sent;
    std::vector<int> vibrations;
    int stops = 0;
    bool online = true;
    PadInput pad{PadInput::Hooks{[this](const nlohmann::json& m) {
                                     if (online) sent.push_back(m);
                                     return online;
                                 },
                                 [this](int ms) { vibrations.push_back(ms); }, [this] { ++stops; }}};

    void SetUp() override {
        pad.surface = {1600, 900};
        pad.mode = "drive";
    }
    eng::Vec2 at(const std::string& id) {
        for (const PadControl& c : pad.controls())
            if (c.id == id) return c.centre;
        ADD_FAILURE() << "no " << id;
        return {};
    }
    PadControl slider() {
        for (const PadControl& c : pad.controls())
            if (c.id == "steer") return c;
        return {};
    }
    // Hands over the messages and empties the list, so each call shows what was sent since the
    // last. The JSON library sorts the keys, hence b, p, t.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : sent) out.push_back(m.dump());
        sent.clear();
        return out;
    }
};

TEST_F(PadInputTest, TwoFingersOnOneButtonGiveOnePressAndOneRelease) {
    EXPECT_TRUE(pad.finger_down(0, at("gas")));
    // 20 to the right is still on the button, so gas is now held twice and no second message or
    // vibration follows.
    EXPECT_TRUE(pad.finger_down(1, at("gas") + eng::Vec2(20, 0)));
    EXPECT_EQ(texts(), std::vector<std::string>{R"({"b":"gas","p":1,"t":"b"})"});
    EXPECT_EQ(vibrations, std::vector<int>{12});
    EXPECT_TRUE(pad.finger_up(0));
    EXPECT_TRUE(texts().empty()) << "one finger still holds it";
    EXPECT_TRUE(pad.finger_up(1));
    EXPECT_EQ(texts(), std::vector<std::string>{R"({"b":"gas","p":0,"t":"b"})"});
    EXPECT_FALSE(pad.finger_up(1)) << "a finger without a control";
}

TEST_F(PadInputTest, SteeringAtTheCentreAndNearTheEnd) {
    const PadControl s = slider();
    // Steering is already full 60 short of the slider's end, so size.x / 2 - 60 is the travel to
    // one side.
    EXPECT_TRUE(pad.finger_down(0, s.centre + eng::Vec2(s.size.x / 2 - 60, 0)));
    EXPECT_NEAR(pad.steer(), 1.0, 1e-6);
    EXPECT_EQ(texts(), std::vector<std::string>{R"({"t":"s","v":1.0})"});
    EXPECT_TRUE(pad.finger_move(0, s.centre));
    EXPECT_DOUBLE_EQ(pad.steer(), 0.0);
    EXPECT_EQ(texts(), std::vector<std::string>{R"({"t":"s","v":0.0})"});
    EXPECT_TRUE(pad.finger_up(0));
    EXPECT_EQ(texts(), std::vector<std::string>{R"({"t":"s","v":0.0})"})
        << "a lift sends the steering, forced";
}

TEST_F(PadInputTest, ASmallChangeGoesOutWithin50MsRounded) {
    const PadControl s = slider();
    const double half = s.size.x / 2 - 60;
    pad.finger_down(0, s.centre + eng::Vec2(float(0.3 * half), 0));
    texts();
    pad.finger_move(0, s.centre + eng::Vec2(float(0.3104 * half), 0));
    EXPECT_TRUE(texts().empty()) << "0.0104 is below the 0.015 threshold";
    pad.check_steering(0.016);
    // Kept apart and joined below, since the one message may come at any of the four checks, 16 ms
    // apart.
    std::vector<std::string> first = texts();
    pad.check_steering(0.016);
    pad.check_steering(0.016);
    pad.check_steering(0.016);
    std::vector<std::string> all = first;
    for (auto& t : texts()) all.push_back(t);
    ASSERT_EQ(all.size(), 1u) << "one check in 64 ms of frames";
    EXPECT_EQ(nlohmann::json::parse(all[0])["v"].get<double>(), 0.31);
    // Keeping the rounded 0.31 would leave a difference of 0.0004, and the same value could go out
    // again every 50 ms.
    EXPECT_NEAR(pad.steer_sent(), 0.3104, 1e-4) << "the unrounded value is kept as sent";
    for (int i = 0; i < 10; ++i) pad.check_steering(0.016);
    EXPECT_TRUE(texts().empty()) << "nothing more once it went out";
}

TEST_F(PadInputTest, AValueThatDidNotGoOutIsTriedEvery50Ms) {
    online = false;
    const PadControl s = slider();
    pad.finger_down(0, s.centre + eng::Vec2(100, 0));
    // The hook refused the message, so nothing counts as sent and the next due check tries again.
    EXPECT_EQ(pad.steer_sent(), PadInput::NEVER_SENT);
    online = true;
    pad.check_steering(0.05);
    EXPECT_EQ(texts().size(), 1u);
    pad.mark_steering_unsent();
    pad.check_steering(0.05);
    EXPECT_EQ(texts().size(), 1u) << "after a hello the current value goes out again";
}

TEST_F(PadInputTest, SwapWhileGasIsHeld) {
    pad.finger_down(0, at("gas"));
    texts();
    vibrations.clear();
    EXPECT_TRUE(pad.finger_down(1, at("swap")));
    // The swap lets go of what is held: first the gas, then the steering back to 0.
    EXPECT_EQ(texts(), (std::vector<std::string>{R"({"b":"gas","p":0,"t":"b"})", R"({"t":"s","v":0.0})"}));
    EXPECT_EQ(vibrations, std::vector<int>{15});
    EXPECT_FALSE(pad.driving());
    EXPECT_EQ(pad.manual(), "menu");
    EXPECT_FALSE(pad.finger_up(1)) << "a swap finger does nothing when it lifts";
    EXPECT_FALSE(pad.finger_up(0)) << "release-all forgot the gas finger";
    EXPECT_TRUE(texts().empty());
    // A mode message ends the choice made with swap, so manual() is empty again.
    pad.take_mode("drive");
    EXPECT_EQ(pad.manual(), "");
    EXPECT_TRUE(pad.driving());
}

TEST_F(PadInputTest, StopActsWhenTouchedDown) {
    // The false is no sign of a miss here, as the stop hook has run. ATouchOnNothingIsLeftAlone
    // gets the same false for a touch that hits nothing.
    EXPECT_FALSE(pad.finger_down(0, at("stop")));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(pad.finger_up(0));
    EXPECT_EQ(stops, 1);
}

TEST_F(PadInputTest, ATouchOnNothingIsLeftAlone) {
    // Near the lower left corner of the 1600 x 900 surface, where no control lies.
    EXPECT_FALSE(pad.finger_down(0, {5, 895}));
    EXPECT_FALSE(pad.finger_up(0));
    EXPECT_TRUE(texts().empty());
}

TEST_F(PadInputTest, WhileNotConnectedPressesShowAndVibrateButSendNothing) {
    online = false;
    EXPECT_TRUE(pad.finger_down(0, at("gas")));
    // Holding is counted on the pad itself, whether or not the message went out.
    EXPECT_EQ(pad.held("gas"), 1);
    EXPECT_EQ(vibrations, std::vector<int>{12});
    EXPECT_TRUE(sent.empty());
}

TEST_F(PadInputTest, AModeMessageReleasesEverything) {
    pad.finger_down(0, at("gas"));
    pad.finger_down(1, at("turbo"));
    texts();
    pad.take_mode("menu");
    // The two buttons come up one by one, then the steering goes to 0; that is sent although no
    // finger was on the slider.
    EXPECT_EQ(texts(), (std::vector<std::string>{R"({"b":"gas","p":0,"t":"b"})",
                                                 R"({"b":"turbo","p":0,"t":"b"})", R"({"t":"s","v":0.0})"}));
    EXPECT_EQ(pad.fingers(), 0u);
    EXPECT_FALSE(pad.driving());
}

}  // namespace
}  // namespace pf
