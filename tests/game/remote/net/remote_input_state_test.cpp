// A phone read back the way the game reads any controller: the tree's input state and Game.
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "game/core/game.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

// Here the service under test is `live`, a Remote that runs as a service of the tree next to Game.
// The fixture's own `remote` is not started, so waiting has to step the tree instead of calling
// frame().
class InputStateTest : public RemoteTest {
  protected:
    eng::HeadlessRunner run;
    Game* game = nullptr;
    Remote* live = nullptr;

    void SetUp() override {
        RemoteTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // checked here.
        if (HasFatalFailure() || IsSkipped()) return;
        // The tree owns both services; `game` and `live` only borrow them.
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>()));
        RemoteHooks h = hooks();
        h.sink = nullptr;  // the tree's own input layer
        live = static_cast<Remote*>(run.tree.add_service(std::make_unique<Remote>(h)));
        ASSERT_TRUE(live->start());
    }
    template <class Done>
    bool steps_until(Done&& done) {
        return eng::test::wait_until([&] {
            run.step();
            return done();
        });
    }
    const eng::InputState& state() { return eng::InputServer::of(run.tree).state(); }
};

TEST_F(InputStateTest, PhoneButtonsAndTriggersLandOnItsDeviceAndLastJoyDeviceFollows) {
    // Opened by hand so that each wait goes through steps_until and thus runs `live`.
    phones.push_back(std::make_unique<Phone>(ctx));
    Phone& p = *phones.back();
    ASSERT_FALSE(p.ws.connect("ws://127.0.0.1:8081/"));
    ASSERT_TRUE(steps_until([&] { return p.ws.is_open(); }));
    p.hello("x");
    ASSERT_TRUE(steps_until([&] { return p.has("welcome"); }));
    p.press("gas", 1);
    ASSERT_TRUE(steps_until([&] { return state().get_joy_axis(100, eng::JOY_AXIS_TRIGGER_RIGHT) == 1.0f; }));
    p.press("a", 1);
    ASSERT_TRUE(steps_until([&] { return state().is_joy_button_pressed(100, eng::JOY_BUTTON_A); }));
    EXPECT_EQ(game->pads().last_joy_device, 100);
    p.send({{"t", "s"}, {"v", -0.5}});
    // -0.5 has an exact float value, so comparing with == is sound.
    ASSERT_TRUE(steps_until([&] { return state().get_joy_axis(100, eng::JOY_AXIS_LEFT_X) == -0.5f; }));
    // The phone goes: nothing stays held on its device.
    p.ws.close();
    // The trigger, button A and the steering are all still held when the phone closes.
    ASSERT_TRUE(steps_until([&] { return live->controllers().empty(); }));
    // One more step gives the releases time to reach the input state.
    run.step();
    EXPECT_FALSE(state().is_joy_button_pressed(100, eng::JOY_BUTTON_A));
    EXPECT_EQ(state().get_joy_axis(100, eng::JOY_AXIS_TRIGGER_RIGHT), 0.0f);
    EXPECT_EQ(state().get_joy_axis(100, eng::JOY_AXIS_LEFT_X), 0.0f);
}

}  // namespace
}  // namespace pf::test
