// The controller role against a real big screen in the same process (the test's own network namespace):
// found through the loopback probe, connected, its badge, touches reaching device 100, the panel
// following the screen's mode, a rename on the screen, the typed address and the back key.
#include "game/remote/remote_pad.h"

#include <unistd.h>

#include <filesystem>

#include "../../core/fake_platform.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

namespace fs = std::filesystem;

// Both ends run in this thread: the base's `remote` is the big screen and run.tree is the
// controller with its RemotePad. They share clock_ms, so advancing it moves the time limits on
// both sides.
class RemotePadTest : public RemoteTest {
  protected:
    eng::HeadlessRunner run;
    Game* game = nullptr;
    // Borrowed; Game owns the platform.
    FakePlatform* platform = nullptr;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pf_remote_pad_" + std::to_string(::getpid()));

    void SetUp() override {
        RemoteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fs::create_directories(dir);
        auto fake = std::make_unique<FakePlatform>();
        // The pointer is taken before the move below empties `fake`.
        platform = fake.get();
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(fake))));
        // A bare node under this name, so that going to that screen builds nothing more.
        run.tree.register_screen("remote_screen", [] { return std::make_unique<eng::Node>("RemoteScreen"); });
        // The factory runs whenever the screen is built. It captures the fixture, so each pad gets
        // the test's clock and the id file in `dir`.
        run.tree.register_screen(RemotePad::SCREEN, [this]() -> std::unique_ptr<eng::Node> {
            RemotePadHooks h;
            h.now_ms = [this] { return clock_ms; };
            h.id_path = (dir / "remote_id.txt").string();
            // Only loopback is probed, so finding the screen needs no other network.
            h.probe_targets = {"127.0.0.1"};
            return std::make_unique<RemotePad>(*game, ctx, h);
        });
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown. If SetUp
        // stopped early there is no folder, and that is no error.
        fs::remove_all(dir, ec);
    }
    // Null whenever another screen is current, which the tests use to see that the pad was left.
    RemotePad* pad() { return dynamic_cast<RemotePad*>(run.tree.current_screen()); }
    // One frame of both: the screen's service and the controller's tree.
    void both(double dt = 1.0 / 60) {
        // Whole milliseconds only: a frame of 1/60 s adds 16, not 16.67, so 60 frames are 960 ms
        // on the clock but 1.0 s in dt.
        clock_ms += uint64_t(dt * 1000);
        // Tests that never call start() have no big screen, and then only the controller's tree
        // runs.
        if (remote) remote->poll_frame(dt);
        run.step(1, dt);
    }
    bool both_until(const std::function<bool()>& done) {
        // The comma operator runs one frame first and then returns the condition.
        return eng::test::wait_until([&] { return both(), done(); }, 4000, 4000);
    }
    void enter() {
        game->goto_screen(RemotePad::SCREEN);
        // The new screen is not there right after goto_screen, so two steps run before it is
        // looked up.
        run.step(2);
        ASSERT_NE(pad(), nullptr);
    }
    void touch(int finger, bool down, eng::Vec2 at) {
        auto& ui = run.tree.ext<eng::ui::UiRoot>();
        // Laid out first, so the touch is tested against the places the controls have now. A mode
        // change or a new view may have moved them since the last step.
        ui.layout();
        ui.handle_event(eng::InputEvent::touch(finger, down, at));
    }
    eng::Vec2 centre_of(const std::string& id) {
        for (const PadControl& c : pad()->pad().controls())
            if (c.id == id) return c.centre;
        // An unknown id is recorded as a failure, and the test goes on with the origin.
        ADD_FAILURE() << "no " << id;
        return {};
    }
    // Searches everything received since the start of the test, because nothing in this fixture
    // clears `events`. For an axis `code` is the axis and the value may differ by 0.02; for a
    // button any value above 0 means pressed.
    bool seen(eng::InputEvent::Type type, int code, float value) {
        for (const eng::InputEvent& e : events)
            if (e.type == type && e.device == 100 &&
                (type == eng::InputEvent::Type::JoyAxis
                     ? e.axis == code && std::abs(e.axis_value - value) < 0.02f
                     : e.button == code && e.pressed == (value > 0)))
                return true;
        return false;
    }
};

TEST_F(RemotePadTest, FindsTheScreenConnectsAndDrivesDevice100) {
    start();
    enter();
    EXPECT_EQ(pad()->screen_lines(), std::vector<std::string>{"Zoeken..."});
    ASSERT_TRUE(
        both_until([&] { return pad()->screen_lines() == std::vector<std::string>{"TESTSCHERM   (0)"}; }));

    // Emits the signal directly, without a touch on the button.
    pad()->button("TESTSCHERM")->pressed.emit();
    run.step();
    ASSERT_TRUE(pad()->showing_pad());
    EXPECT_TRUE(platform->screen_kept_on);
    // The slot is only known once the screen's welcome has arrived, while the panel itself shows
    // at once.
    ASSERT_TRUE(both_until([&] { return pad()->look().slot == 0; }));
    EXPECT_EQ(pad()->look().label, "P1");
    EXPECT_EQ(pad()->look().colour, PLAYER_COLORS[0]);
    EXPECT_EQ(pad()->look().screen, "TESTSCHERM");
    ASSERT_EQ(remote->controllers().size(), 1u);
    EXPECT_EQ(remote->controllers()[0].kind, "app");

    drive = true;
    ASSERT_TRUE(both_until([&] { return pad()->pad().driving(); })) << "the panel follows the screen's mode";
    // Two fingers are held at once, so gas and turbo must both arrive without one releasing the
    // other.
    touch(0, true, centre_of("gas"));
    touch(1, true, centre_of("turbo"));
    ASSERT_TRUE(both_until([&] {
        return seen(eng::InputEvent::Type::JoyAxis, eng::JOY_AXIS_TRIGGER_RIGHT, 1.0f) &&
               seen(eng::InputEvent::Type::JoyButton, eng::JOY_BUTTON_RIGHT_SHOULDER, 1.0f);
    }));
    PadControl slider;
    for (const PadControl& c : pad()->pad().controls())
        if (c.id == "steer") slider = c;
    // The finger lands in the middle of the slider and is then dragged to 60 short of its right
    // end. With a width of 400 that is 140 right of the centre, and it already has to give full
    // steering.
    touch(2, true, slider.centre);
    run.tree.ext<eng::ui::UiRoot>().handle_event(
        eng::InputEvent::touch_drag(2, slider.centre + eng::Vec2(slider.size.x / 2 - 60, 0), {1, 0}));
    ASSERT_TRUE(both_until([&] { return seen(eng::InputEvent::Type::JoyAxis, eng::JOY_AXIS_LEFT_X, 1.0f); }));
    touch(0, false, centre_of("gas"));
    // A 0 counts only if it was really sent as an event, so this waits for the release itself.
    ASSERT_TRUE(
        both_until([&] { return seen(eng::InputEvent::Type::JoyAxis, eng::JOY_AXIS_TRIGGER_RIGHT, 0.0f); }));

    drive = false;  // the big screen's pause menu opens
    ASSERT_TRUE(both_until([&] { return !pad()->pad().driving(); }));
    // Fingers 1 and 2 were never lifted here; the pad forgets them by itself when the panel
    // changes.
    EXPECT_EQ(pad()->pad().fingers(), 0u) << "the mode change let everything go";

    remote->set_name_of_device(100, "bob");
    ASSERT_TRUE(both_until([&] { return game->record().player_name == "BOB"; }))
        << "a rename on the screen reaches the pad";
}

TEST_F(RemotePadTest, ATypedAddressWithPortConnectsOnTheControllerPort) {
    start();
    enter();
    // The typed port is that of the web page. The link drops it and uses 8081, as the url below
    // shows.
    pad()->address_field()->set_text("127.0.0.1:8080");
    // Spaces around the name are removed and it is put in capitals, so "  anna " becomes "ANNA".
    pad()->name_field()->set_text("  anna ");
    pad()->connect_typed();
    ASSERT_TRUE(pad()->showing_pad());
    EXPECT_EQ(pad()->link().url(), "ws://127.0.0.1:8081");
    EXPECT_EQ(game->record().player_name, "ANNA") << "the name field becomes the player name";
    ASSERT_TRUE(both_until([&] { return remote->controllers().size() == 1; }));
    EXPECT_EQ(remote->controllers()[0].name, "ANNA");
    EXPECT_EQ(remote->controllers()[0].kind, "app");
    // The folder was empty after SetUp, so anything in it was written while connecting.
    EXPECT_FALSE(fs::is_empty(dir)) << "the new controller id was kept";
}

TEST_F(RemotePadTest, WithoutANameTheHelloCarriesNoneAndBuzzesVibrate) {
    start();
    enter();
    // The default name is shown as an empty field, so it is not sent as if the player had chosen
    // it.
    EXPECT_EQ(pad()->name_field()->text(), "") << "SPELER is no name";
    pad()->address_field()->set_text("127.0.0.1");
    pad()->connect_typed();
    EXPECT_EQ(game->record().player_name, "SPELER") << "an empty field leaves the name";
    ASSERT_TRUE(both_until([&] { return remote->controllers().size() == 1; }));
    EXPECT_EQ(remote->controllers()[0].name, "");
    // 30 ms lies inside the limits of 10 and 400 that buzz applies, so it arrives unchanged.
    remote->buzz(100, 30);
    ASSERT_TRUE(both_until([&] { return !platform->handheld.empty(); }));
    EXPECT_EQ(platform->handheld.back(), 30);
}

TEST_F(RemotePadTest, StopOnThePadGoesBackToTheFindView) {
    start();
    enter();
    pad()->address_field()->set_text("127.0.0.1");
    pad()->connect_typed();
    ASSERT_TRUE(both_until([&] { return pad()->link().connected(); }));
    touch(0, true, centre_of("stop"));
    EXPECT_FALSE(pad()->showing_pad()) << "on the finger going down";
    // Not wanted any more means the link does not try to connect again.
    EXPECT_FALSE(pad()->link().wanted());
    run.step(2);
    EXPECT_NE(pad()->button("VERBINDEN"), nullptr);
}

TEST_F(RemotePadTest, AnInvalidAddressOnlyWarns) {
    enter();
    // One is a host name and the other has only three of the four numbers.
    for (const char* typed : {"tafel.local", "192.168.1"}) {
        pad()->address_field()->set_text(typed);
        pad()->connect_typed();
        EXPECT_FALSE(pad()->showing_pad()) << typed;
        EXPECT_EQ(pad()->status_text(), "Ongeldig IP-adres") << typed;
    }
}

TEST_F(RemotePadTest, BackTwiceStopsThePadAndOnceMoreLeaves) {
    start();
    enter();
    pad()->address_field()->set_text("127.0.0.1");
    pad()->connect_typed();
    ASSERT_TRUE(both_until([&] { return pad()->link().connected(); }));
    pad()->back();
    EXPECT_TRUE(pad()->showing_pad());
    EXPECT_EQ(pad()->toast(), "Nogmaals terug om te stoppen");
    // 60 frames are 1.0 s in dt and 960 ms on the clock, so the second back falls within the 2 s
    // by either count.
    for (int i = 0; i < 60; ++i) both();
    pad()->back();
    run.step();
    EXPECT_FALSE(pad()->showing_pad());
    EXPECT_FALSE(pad()->link().wanted());
    EXPECT_FALSE(platform->screen_kept_on);
    EXPECT_EQ(pad()->address_field()->text(), "127.0.0.1") << "the last address fills the field";
    // Leaving the pad also has to reach the big screen, which then frees the controller.
    ASSERT_TRUE(both_until([&] { return remote->controllers().empty(); }));
    // The same key now acts on the find view, where a single press is enough.
    pad()->back();
    run.step(2);
    EXPECT_EQ(pad(), nullptr) << "the find view's back leaves the screen";
}

TEST_F(RemotePadTest, BackTwiceMoreThan2sApartOnlyShowsTheToastAgain) {
    enter();
    pad()->address_field()->set_text("127.0.0.1");
    pad()->connect_typed();
    pad()->back();
    // 130 frames are about 2.17 s in dt and 2080 ms on the clock, just past 2 s by either count.
    // No big screen is needed, since the pad shows without a connection.
    for (int i = 0; i < 130; ++i) both();
    EXPECT_EQ(pad()->toast(), "") << "the toast lasts 2.0 s";
    pad()->back();
    EXPECT_TRUE(pad()->showing_pad());
}

TEST_F(RemotePadTest, AFullScreenGetsNoFurtherAttempt) {
    start();
    std::vector<Phone*> others;
    // Each id is different, so each phone takes a slot of its own and the pad is one too many.
    for (int i = 0; i < REMOTE_MAX_CONTROLLERS; ++i) others.push_back(&join("web-" + std::to_string(i)));
    enter();
    pad()->address_field()->set_text("127.0.0.1");
    pad()->connect_typed();
    ASSERT_TRUE(both_until([&] { return pad()->toast() == "Vol: max 8 controllers"; }));
    ASSERT_TRUE(both_until([&] { return !pad()->link().has_connection(); }));
    // 300 frames of 0.05 s are 15 s in which a further attempt would have raised the count.
    for (int i = 0; i < 300; ++i) both(0.05);
    EXPECT_EQ(pad()->link().attempts(), 1);
    EXPECT_TRUE(pad()->showing_pad()) << "the pad stays until STOP or back";
}

}  // namespace
}  // namespace pf::test
