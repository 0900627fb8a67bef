// The big-screen screen over a running Remote: role choice, the address and its QR code, the phone list.
#include "game/remote/remote_screen.h"

#include "../../core/fake_platform.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "game/core/frame_counter.h"
#include "game/core/input_actions.h"
#include "remote_test_support.h"

namespace pf::test {
namespace {

// A made-up interface that is up, with each address under a /24 mask. An empty list gives an
// interface without an IPv4 address, which NoAddressWarnsAndCodesTheLoopbackAddress relies on.
eng::LocalInterface lan(const std::string& name, std::vector<std::string> addresses) {
    eng::LocalInterface i;
    i.name = i.friendly_name = name;
    i.up = true;
    for (auto& a : addresses) i.ipv4.push_back({a, "255.255.255.0", "", 24});
    return i;
}

// Runs the screen in a headless scene tree that owns both the Game and the Remote. The base
// class's remote pointer stays null here, so its helpers that go through it, such as frame(),
// frames_until(), join() and leave(), must not be called; step run instead and use live.
class ScreenTest : public RemoteTest {
  protected:
    eng::HeadlessRunner run;
    Game* game = nullptr;
    Remote* live = nullptr;

    void open(std::vector<std::string> addresses = {"10.77.0.1"}) {
        network = eng::FixedNetworkInfo({lan("lo", {"127.0.0.1"}), lan("lan0", addresses)}, {});
        run.tree.register_screen("mode_select", [] { return std::make_unique<eng::Node>("ModeSelect"); });
        run.tree.register_screen("lobby", [] { return std::make_unique<eng::Node>("Lobby"); });
        game = static_cast<Game*>(
            run.tree.add_service(std::make_unique<Game>(std::make_unique<FakePlatform>())));
        RemoteHooks h = hooks();
        // Without the collecting sink, pad input is not caught in events;
        // APhonesBackButtonLeavesForTheModeChoice needs it to reach the tree.
        h.sink = nullptr;
        live = static_cast<Remote*>(run.tree.add_service(std::make_unique<Remote>(h)));
        register_remote_screen(run.tree);
        enter();
    }
    void enter() {
        game->goto_screen(RemoteScreen::SCREEN);
        run.step(2);
    }
    // Null while another screen is current, so a test that has left must call enter() before it
    // uses this again.
    RemoteScreen* screen() { return dynamic_cast<RemoteScreen*>(run.tree.current_screen()); }
    // Emits the button's signal directly, so neither layout nor hit testing plays a part. A failed
    // ASSERT returns from press() alone and the test goes on.
    void press(const std::string& text) {
        ASSERT_NE(screen(), nullptr);
        eng::ui::Button* b = screen()->button(text);
        ASSERT_NE(b, nullptr) << text;
        b->pressed.emit();
        run.step();
    }
    Phone& phone(const std::string& id, const std::string& name) {
        // Held by pointer, so the Phone references handed out earlier stay valid when the vector
        // grows.
        phones.push_back(std::make_unique<Phone>(ctx));
        Phone& p = *phones.back();
        EXPECT_FALSE(p.ws.connect("ws://127.0.0.1:8081/"));
        eng::test::wait_until([&] {
            run.step();
            return p.ws.is_open();
        });
        p.hello(id, name);
        // Waiting for the welcome means the phone has its slot when this returns, so calls in a
        // row fill the slots in call order.
        eng::test::wait_until([&] {
            run.step();
            return p.has("welcome");
        });
        return p;
    }
};

TEST_F(ScreenTest, RoleChoiceStartsTheServiceAndShowsTheAddressAndItsCode) {
    open();
    ASSERT_NE(screen(), nullptr);
    EXPECT_FALSE(screen()->showing_big_screen());
    EXPECT_NE(screen()->button("DIT IS EEN CONTROLLER"), nullptr);
    press("DIT IS HET GROTE SCHERM");
    EXPECT_TRUE(live->running());
    EXPECT_TRUE(screen()->showing_big_screen());
    EXPECT_EQ(screen()->address_text(), "http://10.77.0.1:8080");
    EXPECT_EQ(screen()->qr(), QrCode::encode("http://10.77.0.1:8080"));
    EXPECT_EQ(screen()->button("ANDER ADRES"), nullptr) << "one address: nothing to choose";
    EXPECT_EQ(screen()->phone_lines(), std::vector<std::string>{"Nog geen telefoons verbonden..."});
}

TEST_F(ScreenTest, PortsBusyKeepsTheRoleChoiceWithAWarning) {
    // Takes the port before the button is pressed, since the service starts at the press, and
    // holds it until the test ends.
    eng::TcpListener squatter(ctx);
    ASSERT_FALSE(squatter.listen(8080));
    open();
    press("DIT IS HET GROTE SCHERM");
    EXPECT_FALSE(screen()->showing_big_screen());
    EXPECT_EQ(screen()->status_text(), "Kan de controller-server niet starten (poort 8080/8081 bezet?)");
}

TEST_F(ScreenTest, PhoneListFollowsThePhonesInSlotColoursAndNames) {
    open();
    press("DIT IS HET GROTE SCHERM");
    phone("a", "jan");
    phone("b", "");
    phone("c", "piet");
    run.step();
    // Slot numbers show one higher than they count, so slot 0 is P1. Names come out in capitals,
    // and the phone with an empty name gets TELEFOON in its place.
    EXPECT_EQ(screen()->phone_lines(), (std::vector<std::string>{"P1  JAN", "P2  TELEFOON", "P3  PIET"}));
    phones[1]->ws.close();
    eng::test::wait_until([&] {
        run.step();
        return screen()->phone_lines().size() == 2;
    });
    // The third phone stays P3: a gap is left in the numbers, since a line follows its slot and
    // not its place in the list.
    EXPECT_EQ(screen()->phone_lines(), (std::vector<std::string>{"P1  JAN", "P3  PIET"}));
}

// The frame counter is on unless the player turned it off; it stays off the phone list and the title on
// the desktop window, a phone held sideways and a 4:3 screen.
TEST_F(ScreenTest, TheFrameCounterKeepsOffThePhoneListAndTheTitle) {
    open();
    press("DIT IS HET GROTE SCHERM");
    phone("a", "jan");
    phone("b", "piet");
    game->frame_counter()->set_fps(144);
    eng::ui::UiRoot& root = run.tree.ext<eng::ui::UiRoot>();
    auto* list = dynamic_cast<eng::ui::Control*>(screen()->find_child("Phones"));
    auto* title = dynamic_cast<eng::ui::Control*>(screen()->find_child("Top"));
    ASSERT_TRUE(list && title);
    for (eng::Vec2 window : {eng::Vec2(1280, 720), eng::Vec2(844, 390), eng::Vec2(1024, 768)}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        // The fit, the step and the layout come before the rectangles are read, so that these
        // belong to this window size.
        root.fit_to_window(window);
        run.step();
        root.layout();
        eng::ui::Label* fps = game->frame_counter()->label();
        ASSERT_TRUE(fps->is_visible_in_tree());
        const eng::ui::Rect2 counter = fps->global_rect();
        EXPECT_FALSE(counter.intersects(list->global_rect()));
        // The title control spans the width; its banner is the part drawn.
        auto* banner = dynamic_cast<eng::ui::Control*>(title->child(0));
        ASSERT_TRUE(banner);
        EXPECT_FALSE(counter.intersects(banner->global_rect()));
        // Moving the counter past the window's left or top edge would also avoid the overlap, so
        // that is ruled out too.
        EXPECT_GE(counter.position.x, 0.0f);
        EXPECT_GE(counter.position.y, 0.0f);
    }
}

TEST_F(ScreenTest, OtherAddressWalksThroughTheRankedListAndComesBack) {
    open({"10.77.0.1", "192.168.5.9", "172.20.0.3"});
    press("DIT IS HET GROTE SCHERM");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        eng::ui::Button* other = screen()->button("ANDER ADRES");
        ASSERT_NE(other, nullptr);
        // Read before the press, so entry i is the state after i presses. The fourth entry shows
        // the step from (3/3) back to (1/3).
        seen.push_back(other->text() + " " + screen()->address_text());
        press("ANDER ADRES");
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "ANDER ADRES (1/3) http://192.168.5.9:8080", "ANDER ADRES (2/3) http://10.77.0.1:8080",
                  "ANDER ADRES (3/3) http://172.20.0.3:8080", "ANDER ADRES (1/3) http://192.168.5.9:8080"}));
}

TEST_F(ScreenTest, NoAddressWarnsAndCodesTheLoopbackAddress) {
    // The braces make an empty list; leaving the argument out would give the default 10.77.0.1.
    open({});
    press("DIT IS HET GROTE SCHERM");
    EXPECT_EQ(screen()->address_text(), "http://127.0.0.1:8080");
    EXPECT_EQ(screen()->qr(), QrCode::encode("http://127.0.0.1:8080"));
}

TEST_F(ScreenTest, BackLeavesThePhonesConnectedAndStopDropsThem) {
    open();
    press("DIT IS HET GROTE SCHERM");
    phone("a", "jan");
    press("TERUG");
    run.step();
    EXPECT_EQ(run.tree.current_screen_name(), "mode_select");
    EXPECT_EQ(live->controllers().size(), 1u);
    enter();
    // The service is still running, so the screen opens on the big-screen view and skips the role
    // choice.
    ASSERT_TRUE(screen()->showing_big_screen());
    EXPECT_EQ(screen()->phone_lines(), std::vector<std::string>{"P1  JAN"});
    press("STOP CONTROLLERS");
    EXPECT_FALSE(live->running());
    EXPECT_FALSE(screen()->showing_big_screen());
    EXPECT_TRUE(live->controllers().empty());
}

TEST_F(ScreenTest, ButtonsLeadOnWithTheModeTheyChooseAndTheServiceKeepsRunning) {
    open();
    run.tree.register_screen("car_select", [] { return std::make_unique<eng::Node>("CarSelect"); });
    run.tree.register_screen("remote_pad", [] { return std::make_unique<eng::Node>("RemotePad"); });
    press("DIT IS EEN CONTROLLER");
    EXPECT_EQ(run.tree.current_screen_name(), "remote_pad");
    // Choosing the controller role starts no service, so the enter() below lands on the role
    // choice again.
    EXPECT_FALSE(live->running());
    enter();
    press("DIT IS HET GROTE SCHERM");
    struct Case {
        const char* button;
        const char* screen;
        const char* mode;
    } cases[] = {
        {"NAAR MULTIPLAYER", "lobby", "multi"},
        {"TOERNOOI", "lobby", "tournament"},
        {"SNEL SPEL", "car_select", "quick"},
    };
    for (const Case& c : cases) {
        // A mode that none of the three buttons sets, so a button that left the mode alone would
        // fail instead of passing on the value from the round before.
        game->setup().mode = "challenge";
        enter();
        ASSERT_TRUE(screen()->showing_big_screen()) << c.button;
        press(c.button);
        run.step();
        EXPECT_EQ(run.tree.current_screen_name(), c.screen) << c.button;
        EXPECT_EQ(game->setup().mode, c.mode) << c.button;
        EXPECT_TRUE(live->running()) << c.button;
    }
}

TEST_F(ScreenTest, APhonesBackButtonLeavesForTheModeChoice) {
    open();
    // The game's own actions on the live input map, as the real platform has them (the fake keeps its own).
    register_input_actions(eng::InputServer::of(run.tree).map());
    press("DIT IS HET GROTE SCHERM");
    Phone& p = phone("a", "jan");
    p.press("b", 1);
    EXPECT_TRUE(eng::test::wait_until([&] {
        run.step();
        return run.tree.current_screen_name() == "mode_select";
    }));
    // Leaving the screen this way keeps the phone connected, as TERUG does.
    EXPECT_EQ(live->controllers().size(), 1u);
}

}  // namespace
}  // namespace pf::test
