// The controller set-up overlay: its steps, the presses it takes or refuses, what it stores through Game,
// its pause and how it closes. Most cases drive a fake platform; the last ones use SDL's virtual joysticks.
#include "game/core/pad_setup_overlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/translation.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "fake_platform.h"
#include "game/core/pad_catcher.h"
#include "virtual_joysticks.h"

using pf::Game;
using pf::PadSetupOverlay;
using pf::test::FakePlatform;

namespace {

eng::Dictionary joy(int value) {
    return eng::Dictionary{{"kind", "joy"}, {"value", value}};
}

// A running game on a fake platform with the overlay installed, over a menu screen.
struct Harness {
    std::unique_ptr<eng::HeadlessRunner> runner = std::make_unique<eng::HeadlessRunner>();
    eng::HeadlessRunner& run = *runner;
    FakePlatform* fake = nullptr;
    Game* game = nullptr;
    std::vector<eng::InputEvent> below;  // what reached the screen's stage
    std::vector<std::string> sounds;
    int finished = 0;

    void start(std::vector<pf::ControllerInfo> pads = {{0, "guid0", "Pad, Zero"}}) {
        auto p = std::make_unique<FakePlatform>();
        fake = p.get();
        fake->pads = std::move(pads);
        fake->now_ms = 1000;
        run.tree.register_screen("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
        run.tree.register_screen("splash", [] { return std::make_unique<eng::Node>("Splash"); });
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        pf::install_pad_setup(*game);
        game->sfx_event.connect([this](std::string name, eng::Vec3, double) { sounds.push_back(name); });
        input().add_handler(nullptr, eng::InputStage::ScreenEarly, [this](const eng::InputEvent& ev) {
            below.push_back(ev);
            return false;
        });
        game->goto_screen("main_menu");
        run.step(2);
    }
    eng::InputServer& input() { return eng::InputServer::of(run.tree); }
    PadSetupOverlay* overlay() {
        return dynamic_cast<PadSetupOverlay*>(run.tree.root()->find_child(PadSetupOverlay::NODE_NAME, false));
    }
    // Opens through the automatic check, as the running game does: a controller is used first.
    PadSetupOverlay* open(int device = 0) {
        send(eng::InputEvent::joy_button(device, eng::JOY_BUTTON_RIGHT_STICK, true));
        send(eng::InputEvent::joy_button(device, eng::JOY_BUTTON_RIGHT_STICK, false));
        run.step_seconds(0.6);
        return overlay();
    }
    void send(const eng::InputEvent& ev, int64_t advance_ms = 0) {
        fake->now_ms += advance_ms;
        input().parse_input_event(ev);
        run.step(1);
    }
    // A press and its release, `advance_ms` after the previous input.
    void press(int device, int button, int64_t advance_ms = 400) {
        send(eng::InputEvent::joy_button(device, button, true), advance_ms);
        send(eng::InputEvent::joy_button(device, button, false));
    }
    void key(int scancode, int keycode, int64_t advance_ms = 400) {
        send(eng::InputEvent::key(scancode, true, keycode), advance_ms);
        send(eng::InputEvent::key(scancode, false, keycode));
    }
    void back_gesture(int64_t advance_ms = 400) { key(pf::BACK_REQUEST_SCANCODE, 0, advance_ms); }
    std::string seen() { return overlay()->seen_label()->text(); }
};

struct Setup : ::testing::Test, Harness {};

}  // namespace

TEST_F(Setup, OpensOverTheScreenPausedAndInRawCapture) {
    start({{0, "guid0", "Pad, Zero"}, {1, "guid1", "Other"}});
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->layer, PadSetupOverlay::LAYER);
    EXPECT_TRUE(run.tree.paused);
    EXPECT_TRUE(game->pads().pad_setup_open);
    EXPECT_TRUE(game->pad_capture_active());
    EXPECT_EQ(o->device(), 0);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    EXPECT_EQ(o->name_label()->displayed_text(), "PAD, ZERO");
    EXPECT_EQ(o->title_label()->text(), "DRUK OP DE KNOP OM VERDER TE GAAN");
    EXPECT_EQ(o->hint_label()->text(), "Op een PlayStation-controller is dat het kruisje.");
    EXPECT_EQ(o->seen_label()->text(), "");
    // Both connected controllers were given the identity line.
    int identity = 0;
    for (const std::string& line : fake->installed)
        identity += line.find(",a:b0,b:b1,x:b2,") != std::string::npos;
    EXPECT_EQ(identity, 2);
    // The catcher stays the first stage even though the overlay came later under the root.
    run.step(1);
    EXPECT_EQ(run.tree.root()->child(run.tree.root()->child_count() - 1), game->pad_catcher());
}

TEST_F(Setup, ConfirmAndBackButtonsAreStoredAndTheOverlayClosesLater) {
    start({{0, "guid0", "Wireless Controller"}});
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    press(0, 1);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    EXPECT_EQ(o->seen_label()->text(), "ontvangen: knop 1");
    EXPECT_EQ(o->title_label()->text(), "DRUK NU OP DE KNOP VOOR TERUG");
    EXPECT_EQ(fake->clicks, 1);
    press(0, 17);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_DONE);
    EXPECT_EQ(o->title_label()->text(), "KLAAR!");
    EXPECT_EQ(fake->clicks, 2);
    EXPECT_EQ(sounds, std::vector<std::string>{"unlock"});
    // The older PlayStation layout also gets its X and Y.
    EXPECT_EQ(game->pads().pad_maps.get_dict("guid0"),
              (eng::Dictionary{{"name", "Wireless Controller"},
                               {"raw", eng::Dictionary{{"a", 1}, {"b", 17}, {"x", 0}, {"y", 2}}}}));
    EXPECT_TRUE(game->pad_watch_list().empty());
    // Still shown, still paused, and every press is swallowed and changes nothing.
    run.step_seconds(1.0);
    below.clear();
    press(0, 3, 0);
    EXPECT_TRUE(below.empty());
    ASSERT_EQ(overlay(), o);
    EXPECT_TRUE(run.tree.paused);
    run.step_seconds(0.3);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(run.tree.paused);
    EXPECT_FALSE(game->pads().pad_setup_open);
    EXPECT_FALSE(game->pad_capture_active());
}

TEST_F(Setup, CloseDelayIsRealTimeNotSlowedByTheTimeScale) {
    start();
    open();
    run.tree.time_scale = 0.1;
    press(0, 0);
    press(0, 1);
    run.step_seconds(1.3);
    EXPECT_EQ(overlay(), nullptr);
}

// What each way of answering the two questions stores.
TEST(PadSetup, EachKindOfPressStoresItsOwnWay) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> confirm, back;
        eng::Dictionary raw, keys;
    };
    const std::vector<Case> cases = {
        {"two buttons",
         [](Harness& s) { s.press(0, 2); },
         [](Harness& s) { s.press(0, 3); },
         eng::Dictionary{{"a", 2}, {"b", 3}},
         {}},
        {"button then back gesture",
         [](Harness& s) { s.press(0, 0); },
         [](Harness& s) { s.back_gesture(); },
         eng::Dictionary{{"a", 0}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness s;
        s.start();
        ASSERT_NE(s.open(), nullptr);
        c.confirm(s);
        c.back(s);
        ASSERT_EQ(s.overlay()->step(), PadSetupOverlay::STEP_DONE);
        EXPECT_EQ(s.game->pads().pad_maps.get_dict("guid0").get_dict("raw"), c.raw);
        EXPECT_EQ(s.game->pads().pad_keys, c.keys);
        s.run.step_seconds(1.3);
        EXPECT_EQ(s.overlay(), nullptr);
        // Stored: never offered again.
        s.run.step_seconds(1.5);
        EXPECT_EQ(s.overlay(), nullptr);
    }
}

TEST_F(Setup, SeenLineNamesEveryPress) {
    start();
    PadSetupOverlay* o = open();
    back_gesture();
    EXPECT_EQ(seen(), "ontvangen: terug-signaal van Android");
    EXPECT_EQ(o->confirm(), (eng::Dictionary{{"kind", "back"}, {"value", 0}}));
}

TEST_F(Setup, DpadStartAndBackAreNotTaken) {
    start();
    PadSetupOverlay* o = open();
    for (int b : {11, 12, 13, 14, 6, 4}) {
        press(0, b);
        EXPECT_EQ(seen(), "(knop " + std::to_string(b) + " genegeerd)");
        EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
        EXPECT_TRUE(o->confirm().empty());
    }
    EXPECT_EQ(fake->clicks, 0);
}

TEST_F(Setup, TheSameButtonTwiceIsRefused) {
    start();
    PadSetupOverlay* o = open();
    press(0, 5);
    press(0, 5);
    EXPECT_EQ(seen(), "Dat is dezelfde knop - druk op het rondje");
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    press(0, 7);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_DONE);
    EXPECT_EQ(game->pads().pad_maps.get_dict("guid0").get_dict("raw"), (eng::Dictionary{{"a", 5}, {"b", 7}}));
}

// A press too soon after opening, after a taken press or after "OPNIEUW" shows but counts for nothing.
TEST_F(Setup, PressesTooSoonAreShownButNotTaken) {
    start();
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    fake->now_ms = 1000 + 349 - 400;  // open() entered at 1000: the press below lands at 1349
    press(0, 2);
    EXPECT_EQ(seen(), "ontvangen: knop 2");
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    press(0, 2, 1);  // 1350
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    press(0, 3, 299);
    EXPECT_EQ(seen(), "ontvangen: knop 3");
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    o->retry();
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    EXPECT_EQ(seen(), "");
    EXPECT_TRUE(o->confirm().empty());
    press(0, 3, 249);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    press(0, 3, 1);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    EXPECT_EQ(o->confirm(), joy(3));
}

// Keys are no answer: a stored Space or Escape would become a controller press everywhere, and the
// keyboard player would lose boost and pause.
TEST_F(Setup, KeysAreNoAnswerAndKeepTheirJobs) {
    start();
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    below.clear();
    key(44, 32);                 // Space
    key(41, 27);                 // Escape
    key(40, 13);                 // Return
    key(4, 0);                   // a key with no key code
    EXPECT_TRUE(below.empty());  // still nothing below acts on them while the question is up
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    EXPECT_TRUE(o->confirm().empty());
    EXPECT_EQ(seen(), "");
    press(0, 2);
    key(41, 27);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    press(0, 3);
    ASSERT_EQ(o->step(), PadSetupOverlay::STEP_DONE);
    EXPECT_TRUE(game->pads().pad_keys.empty());
    run.step_seconds(1.3);
    ASSERT_EQ(overlay(), nullptr);
    // Afterwards Space and Escape reach the screen as keys, not as controller presses.
    below.clear();
    key(44, 32);
    key(41, 27);
    ASSERT_EQ(below.size(), 4u);
    for (const eng::InputEvent& ev : below) EXPECT_EQ(ev.type, eng::InputEvent::Type::Key);
}

// One table per controller: another controller's press does not answer, and that controller is asked
// afterwards by an overlay of its own.
TEST_F(Setup, AnotherControllerIsAskedByItsOwnOverlay) {
    start({{0, "guid0", "First"}, {1, "guid1", "Second"}});
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    const uint64_t first_overlay = o->tree_serial();
    press(0, 0);
    press(1, 1);
    press(1, 2);
    EXPECT_EQ(o->device(), 0);
    EXPECT_EQ(o->name_label()->displayed_text(), "FIRST");
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    EXPECT_EQ(seen(), "ontvangen: knop 0");
    press(0, 1);
    ASSERT_EQ(o->step(), PadSetupOverlay::STEP_DONE);
    EXPECT_EQ(game->pads().pad_maps.get_dict("guid0").get_dict("raw"), (eng::Dictionary{{"a", 0}, {"b", 1}}));
    EXPECT_FALSE(game->pads().pad_maps.has("guid1"));
    run.step_seconds(1.3 + 0.6);
    PadSetupOverlay* next = overlay();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->tree_serial(), first_overlay);
    EXPECT_EQ(next->device(), 1);
    EXPECT_EQ(next->step(), PadSetupOverlay::STEP_CONFIRM);
    press(1, 4 + 1);
    press(1, 7);
    EXPECT_EQ(game->pads().pad_maps.get_dict("guid1").get_dict("raw"), (eng::Dictionary{{"a", 5}, {"b", 7}}));
    EXPECT_EQ(game->pads().pad_maps.get_dict("guid0").get_dict("raw"), (eng::Dictionary{{"a", 0}, {"b", 1}}));
}

TEST_F(Setup, AConnectedControllerNobodyPressesIsNeverAsked) {
    start({{0, "guid0", "Idle"}, {1, "guid1", "Used"}});
    run.step_seconds(3.0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(run.tree.paused);
    // An axis is no press: a resting stick that drifts must not stop the game.
    send(eng::InputEvent::joy_axis(0, eng::JOY_AXIS_LEFT_X, -0.9f));
    run.step_seconds(1.0);
    EXPECT_EQ(overlay(), nullptr);
    PadSetupOverlay* o = open(1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->device(), 1);
}

TEST_F(Setup, APressOfAControllerUnpluggedSinceIsForgotten) {
    start({{0, "guid0", "Gone"}});
    game->goto_screen("splash");
    run.step(1);
    press(0, 2, 0);
    fake->pads.clear();
    game->goto_screen("main_menu");
    run.step_seconds(1.5);
    EXPECT_EQ(overlay(), nullptr);
}

// A LAN game runs on for everyone else: it is never paused for one player's controller.
TEST_F(Setup, ALanGameIsNeverPausedForIt) {
    start();
    game->setup().net_online = true;
    EXPECT_EQ(open(), nullptr);
    EXPECT_FALSE(run.tree.paused);
    // Asked for all the same (say by the settings), it still leaves the game running.
    game->open_pad_setup(0);
    run.step(1);
    PadSetupOverlay* o = overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(run.tree.paused);
    o->skip();
    EXPECT_FALSE(run.tree.paused);
    // Once the LAN game is over, the controller that was pressed during it is asked.
    game->pads().pad_skip.clear();
    game->setup().net_online = false;
    EXPECT_NE(open(), nullptr);
    EXPECT_TRUE(run.tree.paused);
}

TEST_F(Setup, APhonesButtonsAreNotTaken) {
    start();
    PadSetupOverlay* o = open();
    press(100, 0);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    EXPECT_EQ(o->device(), 0);
}

// Nothing below the overlay sees controller or key input while it is open; the pointer still reaches it.
TEST_F(Setup, ControllerAndKeyInputStopsAtTheOverlay) {
    start();
    open();
    below.clear();
    game->pads().last_joy_device = -1;  // the press that asked for it came before
    fake->action_presses.clear();
    send(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, eng::Vec2(5, 5)));
    EXPECT_EQ(below.size(), 1u);
    below.clear();
    press(0, 9);
    send(eng::InputEvent::joy_axis(0, eng::JOY_AXIS_LEFT_X, -0.9f));
    key(4, 97);
    send(eng::InputEvent::key(4, true, 97, true));
    back_gesture();
    EXPECT_TRUE(below.empty());
    EXPECT_FALSE(input().is_joy_button_pressed(0, 9));
    EXPECT_TRUE(fake->action_presses.empty());  // the back gesture was no ui_cancel
    EXPECT_EQ(game->pads().last_joy_device, -1);
    // Once done, even the pointer stops there until it closes.
    ASSERT_EQ(overlay()->step(), PadSetupOverlay::STEP_DONE);
    send(eng::InputEvent::mouse_button(eng::MOUSE_BUTTON_LEFT, true, eng::Vec2(5, 5)));
    EXPECT_TRUE(below.empty());
}

TEST_F(Setup, SkipMarksTheControllerAndClosesAtOnce) {
    start();
    PadSetupOverlay* o = open();
    o->skip_button()->pressed.emit();
    EXPECT_TRUE(game->pads().pad_skip.has("guid0"));
    EXPECT_FALSE(game->pads().pad_maps.has("guid0"));
    EXPECT_FALSE(run.tree.paused);
    EXPECT_FALSE(game->pads().pad_setup_open);
    EXPECT_GE(fake->clicks, 1);
    run.step(1);
    EXPECT_EQ(overlay(), nullptr);
    // Back to the platform's own mapping, and never asked again.
    EXPECT_TRUE(fake->installed.back().starts_with("guid0,Pad  Zero,"));
    EXPECT_EQ(fake->installed.back().find("touchpad:b20"), std::string::npos);
    run.step_seconds(2.0);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(Setup, SkipAfterTheControllerWasUnpluggedStillCounts) {
    start();
    PadSetupOverlay* o = open();
    fake->pads.clear();
    o->skip();
    EXPECT_TRUE(game->pads().pad_skip.has("guid0"));
}

TEST_F(Setup, ClosingTwiceFinishesOnce) {
    start();
    game->pads().pad_setup_factory = [this](int device,
                                            std::function<void()> done) -> std::unique_ptr<eng::Node> {
        return std::make_unique<PadSetupOverlay>(*game, device, [this, done] {
            ++finished;
            done();
        });
    };
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    o->close();
    o->close();
    o->skip();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(game->pads().pad_skip.empty());
}

TEST_F(Setup, AControllerPluggedInMeanwhileIsCapturedToo) {
    start();
    open();
    size_t before = fake->installed.size();
    fake->pads.push_back({1, "guid1", "Late"});
    send(eng::InputEvent::joy_connection(1, true));
    ASSERT_EQ(fake->installed.size(), before + 1);
    EXPECT_TRUE(fake->installed.back().starts_with("guid1,Late,a:b0,b:b1,"));
}

TEST_F(Setup, NeverOpensOnTheSplashOrWhilePaused) {
    start();
    game->goto_screen("splash");
    run.step(1);
    press(0, 2, 0);
    run.step_seconds(1.5);
    EXPECT_EQ(overlay(), nullptr);
    game->goto_screen("main_menu");
    run.tree.paused = true;
    run.step_seconds(1.5);
    EXPECT_EQ(overlay(), nullptr);
    run.tree.paused = false;
    run.step_seconds(0.6);
    EXPECT_NE(overlay(), nullptr);
}

TEST_F(Setup, APauseThatWasThereBeforeStaysAfterwards) {
    start();
    run.tree.paused = true;
    game->open_pad_setup(0);
    run.step(1);
    PadSetupOverlay* o = overlay();
    ASSERT_NE(o, nullptr);
    o->skip();
    EXPECT_TRUE(run.tree.paused);
}

// Freed by someone else, or the tree ending: the game must not stay paused, captured and marked open.
TEST_F(Setup, RemovedWithoutClosingReleasesTheGame) {
    start();
    PadSetupOverlay* o = open();
    ASSERT_NE(o, nullptr);
    o->queue_free();
    run.step(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(game->pads().pad_setup_open);
    EXPECT_FALSE(run.tree.paused);
    EXPECT_FALSE(game->pad_capture_active());
}

TEST_F(Setup, SeenFormatsAreTranslatedBeforeTheyAreFilled) {
    start();
    eng::Translation& tr = run.tree.ext<eng::Translation>();
    std::string err;
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    auto filled = [&](const char* format, const std::string& value) {
        std::string text = tr.translate(format);
        return text.replace(text.find("%d"), 2, value);
    };
    open();
    press(0, 4);
    EXPECT_EQ(seen(), filled(PadSetupOverlay::SEEN_IGNORED, "4"));
    EXPECT_NE(seen(), "(knop 4 genegeerd)");
    press(0, 3);
    EXPECT_EQ(seen(), filled(PadSetupOverlay::SEEN_BUTTON, "3"));
}

TEST(PadSetupTexts, EveryTextHasItsEnglishLine) {
    eng::Translation tr;
    std::string err;
    ASSERT_TRUE(tr.load_po_file("en", std::string(PF_SOURCE_DIR) + "/assets/i18n/en.po", err)) << err;
    tr.set_locale("en");
    std::vector<std::string> texts = {PadSetupOverlay::TITLE,       PadSetupOverlay::RETRY,
                                      PadSetupOverlay::SKIP,        PadSetupOverlay::SEEN_IGNORED,
                                      PadSetupOverlay::SEEN_BUTTON, PadSetupOverlay::SEEN_BACK,
                                      PadSetupOverlay::SAME_BUTTON};
    for (const auto& s : PadSetupOverlay::STEPS) texts.insert(texts.end(), {s.title, s.hint});
    for (const std::string& t : texts) {
        if (t == PadSetupOverlay::TITLE) continue;  // reads the same in English
        EXPECT_NE(tr.translate(t), t) << t;
    }
    for (const char* f : {PadSetupOverlay::SEEN_IGNORED, PadSetupOverlay::SEEN_BUTTON})
        EXPECT_NE(tr.translate(f).find("%d"), std::string::npos) << f;
}

// ---------------- real controllers through SDL's virtual joysticks ----------------

namespace {

// The real platform, with its own data folder and a clock that follows the simulated frames.
struct DataDirPlatform : pf::GamePlatform {
    std::filesystem::path dir = pf::test::fresh_data_dir();
    const int64_t* clock;
    explicit DataDirPlatform(const int64_t* c) : clock(c) {}
    std::string data_dir() const override { return dir.string(); }
    int64_t ticks_ms() const override { return *clock; }
};

struct VirtualSetup : pf::VirtualJoystickTest {
    std::vector<int> screen_saw;
    int64_t now_ms = 0;

    void start() {
        input = &eng::InputServer::of(run->tree);
        input->controllers();
        pump();
        run->tree.register_screen("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
        game = static_cast<Game*>(
            run->tree.add_service(std::make_unique<Game>(std::make_unique<DataDirPlatform>(&now_ms))));
        pf::install_pad_setup(*game);
        input->add_handler(nullptr, eng::InputStage::ScreenEarly, [this](const eng::InputEvent& ev) {
            if (ev.type == eng::InputEvent::Type::JoyButton && ev.pressed) screen_saw.push_back(ev.button);
            return false;
        });
        game->goto_screen("main_menu");
        pump();
    }
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->feed_sdl_event(e);
        run->tree.advance(1.0 / 60);
        now_ms += 17;
    }
    void wait(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) pump();
    }
    void press_raw(int idx, int raw) {
        SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(idx));
        SDL_JoystickSetVirtualButton(js, raw, SDL_PRESSED);
        pump();
        pump();
        SDL_JoystickSetVirtualButton(js, raw, SDL_RELEASED);
        pump();
        wait(0.4);
    }
    PadSetupOverlay* overlay() {
        return dynamic_cast<PadSetupOverlay*>(
            run->tree.root()->find_child(PadSetupOverlay::NODE_NAME, false));
    }
    // Uses a controller and waits until its overlay is up and takes presses.
    PadSetupOverlay* ask(int idx) {
        press_raw(idx, 9);
        wait(0.6);
        return overlay();
    }
};

}  // namespace

// A real controller: raw numbers reach the overlay, the table lands under its GUID, and afterwards its
// presses reach the screens translated by that table.
TEST_F(VirtualSetup, ARealControllerIsSetUpAndThenTranslated) {
    int idx = attach();
    start();
    wait(1.0);
    ASSERT_EQ(overlay(), nullptr);  // plugged in, not used yet
    PadSetupOverlay* o = ask(idx);  // the first use asks
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(run->tree.paused);
    screen_saw.clear();
    press_raw(idx, 3);
    EXPECT_EQ(o->confirm(), joy(3));
    press_raw(idx, 2);
    EXPECT_EQ(o->back(), joy(2));
    EXPECT_TRUE(screen_saw.empty());
    const std::string guid = input->get_joy_guid(0);
    EXPECT_EQ(game->pads().pad_maps.get_dict(guid).get_dict("raw"), (eng::Dictionary{{"a", 3}, {"b", 2}}));
    wait(1.3);
    ASSERT_EQ(overlay(), nullptr);
    EXPECT_FALSE(run->tree.paused);
    press_raw(idx, 3);
    press_raw(idx, 2);
    EXPECT_EQ(screen_saw, (std::vector<int>{eng::JOY_BUTTON_A, eng::JOY_BUTTON_B}));
}

// Two kinds of controller: each gets a table of its own, from its own two presses only.
TEST_F(VirtualSetup, TwoRealControllersEachGetTheirOwnTable) {
    int first = attach("Pad One", 0x0101);
    int second = attach("Pad Two", 0x0102);
    start();
    const std::string guid0 = input->get_joy_guid(0), guid1 = input->get_joy_guid(1);
    ASSERT_NE(guid0, guid1);
    PadSetupOverlay* o = ask(first);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->device(), 0);
    const uint64_t first_overlay = o->tree_serial();
    press_raw(first, 0);
    press_raw(second, 1);  // no answer: it is not the controller being asked
    EXPECT_EQ(o->device(), 0);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_BACK);
    press_raw(first, 1);
    EXPECT_EQ(game->pads().pad_maps.get_dict(guid0).get_dict("raw"), (eng::Dictionary{{"a", 0}, {"b", 1}}));
    EXPECT_FALSE(game->pads().pad_maps.has(guid1));
    wait(1.3 + 0.6);
    o = overlay();
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->tree_serial(), first_overlay);
    EXPECT_EQ(o->device(), 1);
    press_raw(second, 5);
    press_raw(second, 7);
    EXPECT_EQ(game->pads().pad_maps.get_dict(guid1).get_dict("raw"), (eng::Dictionary{{"a", 5}, {"b", 7}}));
    EXPECT_EQ(game->pads().pad_maps.get_dict(guid0).get_dict("raw"), (eng::Dictionary{{"a", 0}, {"b", 1}}));
}

// Keys from SDL's own event queue are no answer, and no key is stored.
TEST_F(VirtualSetup, RealKeysAreNoAnswer) {
    int idx = attach();
    start();
    PadSetupOverlay* o = ask(idx);
    ASSERT_NE(o, nullptr);
    for (SDL_Scancode sc : {SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e;
            SDL_zero(e);
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = sc;
            e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            pump();
        }
        wait(0.4);
    }
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_CONFIRM);
    EXPECT_TRUE(o->confirm().empty());
    press_raw(idx, 0);
    press_raw(idx, 1);
    EXPECT_EQ(o->step(), PadSetupOverlay::STEP_DONE);
    EXPECT_TRUE(game->pads().pad_keys.empty());
}
