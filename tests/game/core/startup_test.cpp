/*
 * Checks Game as a whole service on a fake platform: its fixed start-up order, changes of screen,
 * rumble, the back button, controller setup, window settings and damaged files. The start() helper
 * lets a test prepare files, pads or language first, since Game reads them as it joins the tree.
 * After that a test sets the fake clock or feeds input events, steps frames, and reads what the
 * fake recorded. Much of the work finishes on a later frame, so the number of steps before a check
 * matters. Remote and net services are small fakes that Game meets through the tree.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/config_file.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "fake_platform.h"
#include "game/core/frame_counter.h"
#include "game/core/pad_catcher.h"

using pf::Game;
using pf::test::FakePlatform;

namespace {

// Answers for device numbers 100 to 107 and keeps each buzz in order, so that a test can compare
// device and length.
struct FakeRemote : eng::Node, pf::RemoteService {
    FakeRemote() : eng::Node("Remote") {}
    std::vector<std::pair<int, int>> buzzes;
    bool is_remote_device(int d) const override { return d >= 100 && d <= 107; }
    void buzz(int d, int ms) override { buzzes.emplace_back(d, ms); }
};

struct FakeHost : pf::NetHostApi {
    int ended = 0;
    void on_match_end() override { ++ended; }
};
// host() returns null as soon as hosting is false, so Game has to deal with a net service that has
// no host object.
struct FakeNet : eng::Node, pf::NetService {
    FakeNet() : eng::Node("Net") {}
    FakeHost host_obj;
    bool hosting = true;
    bool is_host() const override { return hosting; }
    pf::NetHostApi* host() override { return hosting ? &host_obj : nullptr; }
};

struct Started : ::testing::Test {
    eng::HeadlessRunner run;
    FakePlatform* fake = nullptr;
    Game* game = nullptr;
    // Runs prepare before Game is created, because Game reads files, pads and the system language
    // while it joins the tree. Calling it a second time in one test would add a second Game.
    void start(std::function<void(FakePlatform&)> prepare = {}) {
        auto p = std::make_unique<FakePlatform>();
        // Kept before the move. Game owns the platform from then on, so the pointer is good for as
        // long as the tree keeps Game.
        fake = p.get();
        if (prepare) prepare(*fake);
        run.tree.register_screen("main_menu", [] { return std::make_unique<eng::Node>("MainMenu"); });
        run.tree.register_screen("victory", [] { return std::make_unique<eng::Node>("Victory"); });
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
    }
};

}  // namespace

TEST_F(Started, StartUpRunsInItsFixedOrder) {
    start();
    // The order carries dependencies: language and controller tables come from the settings, so
    // the settings are read first. A new start-up step has to be entered here at its place.
    EXPECT_EQ(game->startup_log(),
              (std::vector<std::string>{"physics_interpolation_off", "actions", "settings", "language",
                                        "progress", "pad_maps", "controllers", "frame_counter_and_settings",
                                        "ui_sounds", "pad_catcher", "node_hook", "reset_match"}));
    EXPECT_EQ(game->match().match_cars.size(), 4u);
    EXPECT_TRUE(fake->map.has_action("steer_left"));
}

TEST_F(Started, StoredTablesAreInstalledAfterTheSettingsAreRead) {
    // Writes the settings file first, so that Game finds a stored controller table and a stored
    // key on its very first read.
    start([](FakePlatform& p) {
        eng::ConfigFile f;
        f.set_value("pads", "maps",
                    eng::Dictionary{{"0300beef", eng::Dictionary{{"name", "Old, Pad"},
                                                                 {"raw", eng::Dictionary{{"a", 1}}}}}});
        f.set_value("pads", "keys", eng::Dictionary{{"a", 13}});
        ASSERT_TRUE(f.save(p.dir / "settings.cfg"));
    });
    ASSERT_EQ(fake->installed.size(), 1u);
    // Commas separate the fields of a mapping string, so the one in "Old, Pad" becomes a space,
    // which leaves two spaces in the name.
    EXPECT_TRUE(fake->installed[0].starts_with("0300beef,Old  Pad,a:b0,b:b1,"));
    EXPECT_TRUE(fake->map.action_has_event("ui_accept", eng::ActionInput::keycode(13)));
}

TEST_F(Started, LanguageFollowsTheSystemUntilChosen) {
    start([](FakePlatform& p) { p.sys_lang = "nl"; });
    EXPECT_EQ(game->settings().language, "nl");
    EXPECT_EQ(fake->locale, "nl");
    EXPECT_EQ(game->settings().language_name(), "NEDERLANDS");
    // Changing the field does not reach the platform by itself here; apply_language() passes it
    // on.
    game->settings().language = "en";
    game->apply_language();
    EXPECT_EQ(fake->locale, "en");
    EXPECT_EQ(game->settings().language_name(), "ENGLISH");
}

TEST_F(Started, CatcherStaysTheLastChildOfTheRoot) {
    start();
    run.step(1);
    eng::Node* root = run.tree.root();
    ASSERT_NE(game->pad_catcher(), nullptr);
    EXPECT_EQ(root->child(root->child_count() - 1), game->pad_catcher());
    // The new service and the new screen are both added to the tree after the catcher, so it has
    // to move back behind them within the next frames.
    run.tree.add_service(std::make_unique<eng::Node>("Progress"));
    run.tree.change_screen("main_menu");
    run.step(2);
    EXPECT_EQ(root->child(root->child_count() - 1), game->pad_catcher());
}

TEST_F(Started, FocusSoundGateOpensAfterStartAndEveryChangeOfScreen) {
    start();
    EXPECT_FALSE(game->focus_sound_gate_open());
    // The gate is closed at 0.25 s and open at 0.35 s, so the wait after start lies between the
    // two.
    run.step_seconds(0.25);
    EXPECT_FALSE(game->focus_sound_gate_open());
    run.step_seconds(0.1);
    EXPECT_TRUE(game->focus_sound_gate_open());
    game->goto_screen("main_menu");
    EXPECT_FALSE(game->focus_sound_gate_open());
    // After a change of screen the wait is a little longer: still closed at 0.3 s, open at 0.4 s.
    // The change itself closes the gate at once.
    run.step_seconds(0.3);
    EXPECT_FALSE(game->focus_sound_gate_open());
    run.step_seconds(0.1);
    EXPECT_TRUE(game->focus_sound_gate_open());
}

TEST_F(Started, GotoClearsTouchValuesButNotTheHornCounter) {
    start();
    game->touch().touch_steer = -0.7;
    game->touch().touch_throttle = 1;
    game->touch().touch_boost = true;
    // This is a running count and not a held state, so going to another screen must leave it at 5.
    game->touch().touch_horn = 5;
    run.tree.time_scale = 0.25;
    run.tree.paused = true;
    game->goto_screen("main_menu");
    EXPECT_EQ(game->touch().touch_steer, 0.0);
    EXPECT_EQ(game->touch().touch_throttle, 0);
    EXPECT_FALSE(game->touch().touch_boost);
    EXPECT_EQ(game->touch().touch_horn, 5);
    // Speed and pause are put right during the call itself, while the new screen only appears
    // after the next step.
    EXPECT_EQ(run.tree.time_scale, 1.0);
    EXPECT_FALSE(run.tree.paused);                  // a new screen never starts stuck in a pause
    EXPECT_EQ(run.tree.current_screen(), nullptr);  // the change waits for the end of the frame
    run.step(1);
    ASSERT_NE(run.tree.current_screen(), nullptr);
    EXPECT_EQ(run.tree.current_screen()->name(), "MainMenu");
}

TEST_F(Started, GotoKeepsThePauseOfAnOpenControllerSetup) {
    start();
    // The open setup owns the pause, so changing the screen underneath it must not let the game
    // run on.
    game->pads().pad_setup_open = true;
    run.tree.paused = true;
    game->goto_screen("main_menu");
    EXPECT_TRUE(run.tree.paused);
}

TEST_F(Started, HostAnnouncesTheEndOfTheMatchOnlyForVictoryAndStandings) {
    start();
    auto* net = static_cast<FakeNet*>(run.tree.add_service(std::make_unique<FakeNet>()));
    game->goto_screen("victory");
    // The service is hosting, but the setup is not online, and both are needed.
    EXPECT_EQ(net->host_obj.ended, 0);  // not online
    game->setup().net_online = true;
    game->goto_screen("main_menu");
    EXPECT_EQ(net->host_obj.ended, 0);
    game->goto_screen("victory");
    game->goto_screen("screens/standings");
    // One call for "victory" and one for the standings make 2; the main menu in between added
    // none.
    EXPECT_EQ(net->host_obj.ended, 2);
    net->hosting = false;
    game->goto_screen("victory");
    EXPECT_EQ(net->host_obj.ended, 2);
}

TEST_F(Started, SoundEventsGoOutOnTheSignal) {
    start();
    std::vector<std::tuple<std::string, eng::Vec3, double>> got;
    game->sfx_event.connect([&](std::string n, eng::Vec3 p, double s) { got.emplace_back(n, p, s); });
    game->event("horn");
    game->event("hit", eng::Vec3(1, 0, 2), 0.5);
    ASSERT_EQ(got.size(), 2u);
    // An event without a place carries the zero vector and strength 1, and the sound player reads
    // zero as "not positional".
    EXPECT_EQ(std::get<1>(got[0]), eng::Vec3(0.0f));
    EXPECT_EQ(std::get<2>(got[0]), 1.0);
    EXPECT_EQ(std::get<2>(got[1]), 0.5);
}

TEST_F(Started, RumbleRouting) {
    start([](FakePlatform& p) { p.pads = {{0, "0300aa", "Pad A"}, {1, "0300bb", "Pad B"}}; });
    auto* remote = static_cast<FakeRemote*>(run.tree.add_service(std::make_unique<FakeRemote>()));
    // One row per route. last is the controller used most recently, with -1 for none, and device
    // is the one the caller names. phone_ms is the length for phones, and the three lists say who
    // must vibrate.
    struct Case {
        int last;
        int device;
        int phone_ms;
        std::vector<std::pair<int, int>> buzz;
        std::vector<int> pad;
        std::vector<int> handheld;
    };
    // DEVICE_ANY and DEVICE_NET go to the last controller used. A remote buzzes for phone_ms, or
    // for a length worked out from duration and strength when that is 0. A named pad that is not
    // connected gets nothing, but with DEVICE_ANY a lost pad passes the rumble to the handheld.
    // The handheld itself needs a phone_ms above 0, as the two touch rows show.
    const Case cases[] = {
        {103, pf::DEVICE_ANY, 0, {{103, 160}}, {}, {}},  // 0.2 s x 1000 x 0.8
        {103, pf::DEVICE_ANY, 60, {{103, 60}}, {}, {}},
        {-1, 105, 0, {{105, 160}}, {}, {}},
        {-1, 1, 0, {}, {1}, {}},
        {-1, 7, 50, {}, {}, {}},  // a controller that is not connected
        {-1, pf::DEVICE_KEYBOARD, 50, {}, {}, {}},
        {-1, pf::DEVICE_TOUCH, 0, {}, {}, {}},
        {-1, pf::DEVICE_TOUCH, 40, {}, {}, {40}},
        {0, pf::DEVICE_ANY, 40, {}, {0}, {}},
        {0, pf::DEVICE_NET, 0, {}, {0}, {}},
        {-1, pf::DEVICE_PUPPET, 30, {}, {}, {30}},
        {9, pf::DEVICE_ANY, 30, {}, {}, {30}},  // last controller gone
    };
    for (const Case& c : cases) {
        // The rows share one fake, so its records are emptied before each call; otherwise a row
        // would also see the vibrations of the rows before it.
        remote->buzzes.clear();
        fake->vibrations.clear();
        fake->handheld.clear();
        game->pads().last_joy_device = c.last;
        game->rumble(0.5, 0.8, 0.2, c.phone_ms, c.device);
        SCOPED_TRACE("last " + std::to_string(c.last) + " device " + std::to_string(c.device));
        EXPECT_EQ(remote->buzzes, c.buzz);
        std::vector<int> pads;
        for (const auto& v : fake->vibrations) pads.push_back(v.device);
        EXPECT_EQ(pads, c.pad);
        EXPECT_EQ(fake->handheld, c.handheld);
    }
    game->pads().last_joy_device = 0;
    fake->vibrations.clear();
    game->rumble(-1.0, 3.0, 0.1);
    ASSERT_EQ(fake->vibrations.size(), 1u);
    // Strengths outside 0 to 1 are held at the ends: -1.0 becomes 0 and 3.0 becomes 1.
    EXPECT_EQ(fake->vibrations[0].weak, 0.0);
    EXPECT_EQ(fake->vibrations[0].strong, 1.0);
}

TEST_F(Started, RemoteDevicesAnswerWithoutTheService) {
    start();
    // Game knows the range 100 to 107 by itself, so a remote device is not mistaken for a pad when
    // no service is there to ask.
    EXPECT_TRUE(game->is_remote_device(100));
    EXPECT_TRUE(game->is_remote_device(107));
    EXPECT_FALSE(game->is_remote_device(108));
    EXPECT_FALSE(game->is_remote_device(0));
    game->pads().last_joy_device = 101;
    game->rumble(1, 1, 0.1);  // no Remote: nothing happens, nothing fails
    EXPECT_TRUE(fake->vibrations.empty());
}

TEST_F(Started, BackRequestBecomesBOfTheLastControllerOrUiCancel) {
    start([](FakePlatform& p) { p.pads = {{0, "0300aa", "Pad A"}}; });
    game->pads().last_joy_device = 0;
    game->pads().last_joy_time_ms = 1000;
    fake->now_ms = 11000;  // 10 s after the last press
    // 11000 - 1000 is 10 s, recent enough for the request to count as the B button of that
    // controller.
    game->handle_back_request();
    ASSERT_EQ(fake->injected.size(), 1u);
    EXPECT_EQ(fake->injected[0].button, eng::JOY_BUTTON_B);
    EXPECT_TRUE(fake->injected[0].pressed);
    EXPECT_TRUE(fake->injected[0].has_mark(pf::MARK_TRANSLATED));
    // The release is sent a moment later, so that the button does not stay held after a single
    // request.
    run.step_seconds(0.1);
    ASSERT_EQ(fake->injected.size(), 2u);
    EXPECT_FALSE(fake->injected[1].pressed);
    EXPECT_TRUE(fake->action_presses.empty());

    // 21000 - 1000 is 20 s, too long ago for the controller, so the request becomes ui_cancel
    // instead.
    fake->now_ms = 21000;  // 20 s after
    game->handle_back_request();
    fake->now_ms = 21100;  // 100 ms later: debounced
    game->handle_back_request();
    run.step(1);
    // One press and one release prove that the second request was dropped. The release needs the
    // frame stepped above.
    EXPECT_EQ(fake->action_presses, (std::vector<std::string>{"press ui_cancel", "release ui_cancel"}));
    EXPECT_EQ(fake->injected.size(), 2u);
}

TEST_F(Started, BackRequestWorksWhilePaused) {
    start();
    run.tree.paused = true;
    fake->now_ms = 5000;
    game->handle_back_request();
    run.step(1);
    // Press and release are both there, so the delayed release has to keep running while the tree
    // is paused.
    EXPECT_EQ(fake->action_presses.size(), 2u);
}

TEST_F(Started, InputHandlerTracksTheLastControllerAndPausesWithTheGame) {
    start();
    eng::InputServer& input = eng::InputServer::of(run.tree);
    // A fixed clock, so that the stored time of the last use can be compared exactly.
    fake->now_ms = 777;
    input.parse_input_event(eng::InputEvent::joy_axis(2, eng::JOY_AXIS_LEFT_X, 0.2f));
    run.step(1);
    EXPECT_EQ(game->pads().last_joy_device, -1);  // inside 0.3
    // The size counts and not the sign: 0.5 is past the limit of 0.3, where the 0.2 before it was
    // taken for drift.
    input.parse_input_event(eng::InputEvent::joy_axis(2, eng::JOY_AXIS_LEFT_X, -0.5f));
    run.step(1);
    EXPECT_EQ(game->pads().last_joy_device, 2);
    EXPECT_EQ(game->pads().last_joy_time_ms, 777);
    run.tree.paused = true;
    input.parse_input_event(eng::InputEvent::joy_button(3, eng::JOY_BUTTON_A, true));
    run.step(1);
    // The press on controller 3 came during the pause, so device 2 remains the last one.
    EXPECT_EQ(game->pads().last_joy_device, 2);
    run.tree.paused = false;
    input.parse_input_event(eng::InputEvent::joy_button(104, eng::JOY_BUTTON_A, false));
    run.step(1);
    EXPECT_EQ(game->pads().last_joy_device, 104);  // phones count, releases too
}

TEST_F(Started, FrameCounterRefreshesEveryHalfSecond) {
    start();
    run.step(1);
    ASSERT_NE(game->frame_counter(), nullptr);
    // Less than half a second has passed, so the text still shows its starting value.
    EXPECT_EQ(game->frame_counter()->text(), "0 FPS");
    EXPECT_TRUE(game->frame_counter()->shown());
    game->settings().show_fps = false;
    game->apply_settings();
    EXPECT_FALSE(game->frame_counter()->shown());
}

TEST_F(Started, TvBorderScalesTheInterfaceIntoTheCentre) {
    start();
    game->settings().tv_safe = true;
    game->apply_settings();
    EXPECT_DOUBLE_EQ(fake->canvas_scale, 0.9);
    // A scale of 0.9 leaves a tenth of the window free, half of it on each side: 5 percent of 1280
    // x 720 is 64 and 36.
    EXPECT_EQ(fake->canvas_offset, eng::Vec2(64.0f, 36.0f));
    EXPECT_EQ(fake->clear, pf::COLOR_NAVY_DARK);
    fake->win = eng::Vec2(1920.0f, 1080.0f);
    // The offset depends on the window size and has to be worked out again after a resize: 5
    // percent of 1920 x 1080 is 96 and 54.
    game->on_window_resized();
    EXPECT_EQ(fake->canvas_offset, eng::Vec2(96.0f, 54.0f));
    game->settings().tv_safe = false;
    game->apply_settings();
    EXPECT_DOUBLE_EQ(fake->canvas_scale, 1.0);
    // Switching the border off has to restore the clear colour as well, or the navy would remain.
    EXPECT_EQ(fake->clear, eng::Color(0.3f, 0.3f, 0.3f));
}

TEST_F(Started, CorruptProgressFileIsKeptAndTheGameStarts) {
    // Both files break off in the middle of their syntax: a dictionary that is not closed and a
    // section name without its bracket.
    start([](FakePlatform& p) {
        std::ofstream(p.dir / "progress.cfg") << "[progress]\nstats={\"wins\": \n";
        std::ofstream(p.dir / "settings.cfg") << "[gfx\nquality4=3\n";
    });
    EXPECT_TRUE(game->started());
    EXPECT_EQ(game->record().stats["wins"], 0);
    EXPECT_EQ(game->settings().quality, 1);
    // The unreadable files are set aside under another name, so the next save cannot overwrite
    // what was in them.
    EXPECT_TRUE(std::filesystem::exists(fake->dir / "progress.cfg.bad"));
    EXPECT_TRUE(std::filesystem::exists(fake->dir / "settings.cfg.bad"));
    game->record_match(true, "desk");
    eng::ConfigFile f;
    // Saving after the failed load writes a fresh file that can be read again.
    EXPECT_EQ(f.load(fake->dir / "progress.cfg"), eng::ConfigFile::LoadResult::Ok);
}

namespace {
// Stands in for the setup screen. It runs while the tree is paused, and it keeps the finished
// callback so that the test can decide when the setup ends.
struct Overlay : eng::Node {
    explicit Overlay(std::function<void()> f) : eng::Node("PadSetup"), finished(std::move(f)) {
        process_mode = eng::ProcessMode::Always;
    }
    std::function<void()> finished;
};
}  // namespace

TEST_F(Started, AutomaticSetupOpensForAnUnknownControllerThatWasUsed) {
    // Four controllers for four cases: 0 gets a table and 1 a skip mark below, 2 is never pressed,
    // and 3 is unknown and gets used.
    start([](FakePlatform& p) {
        p.pads = {
            {0, "known", "Known"}, {1, "skipped", "Skipped"}, {2, "fresh", "Fresh"}, {3, "fresh2", "F2"}};
    });
    game->pads().pad_maps.set("known", eng::Dictionary{{"name", "Known"}, {"raw", eng::Dictionary{}}});
    game->pads().pad_skip.set("skipped", true);
    std::vector<int> opened;
    Overlay* overlay = nullptr;
    // Game receives the overlay with its ownership; the test keeps a plain pointer and uses it
    // while the overlay is still open.
    game->pads().pad_setup_factory = [&](int device, std::function<void()> finished) {
        opened.push_back(device);
        auto o = std::make_unique<Overlay>(std::move(finished));
        overlay = o.get();
        return o;
    };
    eng::InputServer& input = eng::InputServer::of(run.tree);
    // Press and release together, so that no button stays held between the steps of the test.
    auto press = [&](int device) {
        input.parse_input_event(eng::InputEvent::joy_button(device, eng::JOY_BUTTON_X, true));
        input.parse_input_event(eng::InputEvent::joy_button(device, eng::JOY_BUTTON_X, false));
    };
    run.tree.register_screen("splash", [] { return std::make_unique<eng::Node>("Splash"); });
    game->goto_screen("main_menu");
    run.step_seconds(1.5);
    EXPECT_TRUE(opened.empty());  // connected but never pressed: nobody plays with them
    press(0);
    press(1);
    run.step_seconds(1.5);
    EXPECT_TRUE(opened.empty());  // a table or a skip mark: never asked
    game->goto_screen("splash");
    press(3);
    run.step_seconds(1.5);
    EXPECT_TRUE(opened.empty());  // never over the splash
    game->goto_screen("main_menu");
    // Controller 3 is not pressed again: the press made over the splash was remembered, and the
    // setup opens once a suitable screen is there.
    run.step_seconds(1.5);
    ASSERT_EQ(opened, std::vector<int>{3});
    EXPECT_TRUE(game->pads().pad_setup_open);
    run.tree.paused = true;  // the overlay pauses the game
    EXPECT_EQ(run.tree.root()->child(run.tree.root()->child_count() - 1), game->pad_catcher());
    game->goto_screen("main_menu");
    EXPECT_TRUE(run.tree.paused);
    overlay->finished();
    // finished() is the only thing that ends the setup here: it clears the flag and lifts the
    // pause that the change of screen had left alone.
    EXPECT_FALSE(game->pads().pad_setup_open);
    EXPECT_FALSE(run.tree.paused);  // the change of screen while it was open leaves no pause behind
}

TEST_F(Started, SavedSetupStoresTableKeysAndLegacyExtras) {
    start([](FakePlatform& p) { p.pads = {{0, "ps", "Wireless Controller"}, {1, "kb", "Pad"}}; });
    EXPECT_TRUE(game->pad_watch_list().count("ps"));
    game->save_pad_setup(0, eng::Dictionary{{"kind", "joy"}, {"value", 1}},
                         eng::Dictionary{{"kind", "joy"}, {"value", 17}});
    // Only a and b were given. The entries for x and y are the extras that this controller gets on
    // top.
    EXPECT_EQ(game->pads().pad_maps.get_dict("ps").get_dict("raw"),
              (eng::Dictionary{{"a", 1}, {"b", 17}, {"x", 0}, {"y", 2}}));
    EXPECT_FALSE(game->pad_watch_list().count("ps"));
    // Neither answer is a joystick button, so the raw table stays empty. The key goes into the
    // shared key table under "a", and the back answer leaves no entry for "b".
    game->save_pad_setup(1, eng::Dictionary{{"kind", "key"}, {"value", 13}},
                         eng::Dictionary{{"kind", "back"}, {"value", 0}});
    EXPECT_TRUE(game->pads().pad_maps.get_dict("kb").get_dict("raw").empty());
    EXPECT_EQ(game->pads().pad_keys.get_int("a"), 13);
    EXPECT_FALSE(game->pads().pad_keys.has("b"));
    // The new key works at once, without a restart.
    EXPECT_TRUE(fake->map.action_has_event("ui_accept", eng::ActionInput::keycode(13)));
    game->pad_setup_skipped("other");
    eng::ConfigFile f;
    // Read back from disk to show that saving and skipping both write the file right away.
    ASSERT_EQ(f.load(fake->dir / "settings.cfg"), eng::ConfigFile::LoadResult::Ok);
    EXPECT_TRUE(f.get_value("pads", "skip").as_dict().has("other"));
    // The entry exists although its raw table is empty, and an entry is enough to keep the
    // automatic setup from asking again.
    EXPECT_TRUE(f.get_value("pads", "maps").as_dict().has("kb"));
}

TEST_F(Started, FullScreenKeysAreTakenByGame) {
    start();
    eng::InputServer& input = eng::InputServer::of(run.tree);
    bool later = false;
    // Listens at the Controls stage without taking events: returning false lets them go on. It
    // notes whether a key got past Game.
    input.add_handler(nullptr, eng::InputStage::Controls, [&](const eng::InputEvent& ev) {
        later |= ev.type == eng::InputEvent::Type::Key;
        return false;
    });
    input.parse_input_event(eng::InputEvent::key(68, true));  // F11
    eng::InputEvent alt_enter = eng::InputEvent::key(40, true);
    alt_enter.modifiers = 0x0100;
    input.parse_input_event(alt_enter);
    input.parse_input_event(eng::InputEvent::key(68, true, 0, true));  // a repeat does nothing
    run.step(1);
    // F11 and Alt with Enter give one toggle each, and the repeat adds none.
    EXPECT_EQ(fake->fullscreen_toggles, 2);
    input.parse_input_event(eng::InputEvent::key(40, true));  // Enter alone goes on
    run.step(1);
    EXPECT_EQ(fake->fullscreen_toggles, 2);
    // Enter without the modifier is left alone by Game and reaches the later handler, so menus can
    // still use it.
    EXPECT_TRUE(later);
}

TEST_F(Started, ActionsByKeyButtonAndStick) {
    start();
    eng::InputServer& input = eng::InputServer::of(run.tree);
    input.map() = fake->map;  // the actions Game registered, on the real pipeline
    struct Case {
        eng::InputEvent ev;
        std::vector<const char*> pressed;
        std::vector<const char*> not_pressed;
    };
    // The stick rows lie on either side of the dead zone: -0.5 steers and -0.2 does not. The
    // trigger row uses device 104, since phones drive the same actions as pads.
    std::vector<Case> cases = {
        {eng::InputEvent::joy_button(0, eng::JOY_BUTTON_A, true), {"accelerate", "ui_accept"}, {"boost"}},
        {eng::InputEvent::joy_button(0, eng::JOY_BUTTON_B, true), {"boost", "ui_cancel"}, {"accelerate"}},
        {eng::InputEvent::joy_axis(0, eng::JOY_AXIS_LEFT_X, -0.5f), {"steer_left"}, {"steer_right"}},
        {eng::InputEvent::joy_axis(0, eng::JOY_AXIS_LEFT_X, -0.2f), {}, {"steer_left", "steer_right"}},
        {eng::InputEvent::joy_axis(104, eng::JOY_AXIS_TRIGGER_RIGHT, 1.0f), {"accelerate"}, {}},
        {eng::InputEvent::key(26, true), {"accelerate"}, {}},  // the key in W's place, whatever it prints
        {eng::InputEvent::key(11, true), {"horn"}, {}},
    };
    for (Case& c : cases) {
        // Lets go of what the row before pressed. Otherwise "accelerate" from the A button would
        // still be held in the B row, which expects it to be off.
        input.release_all();
        run.step(1);
        input.parse_input_event(c.ev);
        // Events wait in the input server until the next frame, so the actions change only after
        // this step.
        run.step(1);
        SCOPED_TRACE(c.ev.to_text());
        for (const char* a : c.pressed) EXPECT_TRUE(input.is_action_pressed(a)) << a;
        for (const char* a : c.not_pressed) EXPECT_FALSE(input.is_action_pressed(a)) << a;
    }
    // The earlier stick rows used device 0; device 1 has to steer as well, since the actions are
    // not bound to one controller.
    input.parse_input_event(eng::InputEvent::joy_axis(1, eng::JOY_AXIS_LEFT_X, -0.5f));
    run.step(1);
    EXPECT_GT(input.get_action_strength("steer_left"), 0.0f);
}
