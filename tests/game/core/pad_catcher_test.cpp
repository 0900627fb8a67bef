/*
 * Runs raw controller and key events through the real input server and checks what a screen
 * receives once PadCatcher has handled them. Each controller's table is found by its GUID and maps
 * logical names to raw button numbers. Events given to parse_input_event are delivered at the next
 * run.step, so a test has to step before it looks at the result. Further tests cover the cases
 * where events must stay raw, the recognition of a PlayStation layout, and back requests.
 */
#include "game/core/pad_catcher.h"

#include <gtest/gtest.h>

#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "fake_platform.h"
#include "game/core/pad_map.h"

using pf::Game;
using pf::PadCatcher;

namespace {

// The real input pipeline, with controllers whose GUIDs the test names.
struct PipelinePlatform : pf::GamePlatform {
    std::filesystem::path dir = pf::test::fresh_data_dir();
    std::vector<pf::ControllerInfo> pads;
    std::vector<std::string> installed;
    std::string data_dir() const override { return dir.string(); }
    std::vector<pf::ControllerInfo> controllers() const override { return pads; }
    // Counts as connected only when a GUID is found, so a device number that is not in pads reads
    // as disconnected.
    bool controller_connected(int d) const override { return controller_info(d).guid.size() > 0; }
    pf::ControllerInfo controller_info(int d) const override {
        for (const auto& p : pads)
            if (p.device == d) return p;
        // An unknown device keeps its number but has an empty GUID and name.
        return {d, {}, {}};
    }
    std::string controller_mapping(const std::string&) const override { return {}; }
    // Lines are only recorded, so a test can see which mappings the game asked for.
    void install_mapping(const std::string& line) override { installed.push_back(line); }
};

eng::Dictionary raw_table(std::initializer_list<std::pair<const char*, int>> keys) {
    eng::Dictionary d;
    for (auto [k, v] : keys) d.set(k, v);
    return d;
}

// The tree owns the game and the game owns the platform; plat and game are plain pointers into
// them, taken before or while ownership moves.
struct Catcher : ::testing::Test {
    eng::HeadlessRunner run;
    PipelinePlatform* plat = nullptr;
    Game* game = nullptr;
    eng::InputServer* input = nullptr;
    std::vector<eng::InputEvent> seen;  // what the screen's early stage gets

    void SetUp() override {
        auto p = std::make_unique<PipelinePlatform>();
        plat = p.get();
        // The first two GUIDs must equal the pad_maps keys set below. Device 2 has no table on
        // purpose.
        plat->pads = {{0, "legacy0000000000", "Wireless Controller"},
                      {1, "partial000000000", "Pad"},
                      {2, "plain00000000000", "Plain"}};
        run.tree.register_screen("ControllerTest",
                                 [] { return std::make_unique<eng::Node>("ControllerTest"); });
        game = static_cast<Game*>(run.tree.add_service(std::make_unique<Game>(std::move(p))));
        input = &eng::InputServer::of(run.tree);
        input->add_handler(nullptr, eng::InputStage::ScreenEarly, [this](const eng::InputEvent& ev) {
            if (ev.type == eng::InputEvent::Type::JoyButton) seen.push_back(ev);
            // Returning false leaves the event unconsumed, so the ui actions can still react to
            // it.
            return false;
        });
        game->pads().pad_maps.set(
            "legacy0000000000",
            eng::Dictionary{{"name", "Wireless Controller"},
                            {"raw", raw_table({{"a", 1}, {"b", 17}, {"x", 0}, {"y", 2}})}});
        game->pads().pad_maps.set("partial000000000",
                                  eng::Dictionary{{"name", "Pad"}, {"raw", raw_table({{"a", 3}, {"b", 5}})}});
        run.step(1);
    }
    // Sends one raw press and returns the button that reached the screen, or -1 if none did. No
    // release is sent, so the button stays held, which the is_pad_pressed checks rely on.
    int press(int device, int raw) {
        seen.clear();
        input->parse_input_event(eng::InputEvent::joy_button(device, raw, true));
        run.step(1);
        return seen.empty() ? -1 : seen.back().button;
    }
};

}  // namespace

// The table maps raw to logical. A raw button that is not listed keeps its number, unless the
// table already gives that number to another button; then it becomes 15, so two buttons cannot act
// as one. In the first table raw 3 is unlisted and 3 is taken by raw 2, giving 15, while 4 is free
// and stays 4.
TEST(CatcherRule, LogicalButtonOfATable) {
    std::map<int, int> legacy{{1, 0}, {17, 1}, {0, 2}, {2, 3}};
    struct Case {
        int raw, logical;
    };
    for (Case c : {Case{1, 0}, Case{17, 1}, Case{0, 2}, Case{2, 3}, Case{3, 15}, Case{4, 4}})
        EXPECT_EQ(PadCatcher::logical_button(legacy, c.raw), c.logical) << c.raw;
    std::map<int, int> partial{{3, 0}, {5, 1}};
    for (Case c : {Case{3, 0}, Case{5, 1}, Case{0, 15}, Case{1, 15}, Case{2, 2}})
        EXPECT_EQ(PadCatcher::logical_button(partial, c.raw), c.logical) << c.raw;
}

TEST_F(Catcher, LegacyTableTranslatesBeforeAnyScreen) {
    EXPECT_EQ(press(0, 1), eng::JOY_BUTTON_A);
    EXPECT_TRUE(game->is_pad_pressed(0, eng::JOY_BUTTON_A));
    EXPECT_FALSE(game->is_pad_pressed(0, eng::JOY_BUTTON_B));
    EXPECT_FALSE(game->is_pad_pressed(0, 1 + 0 * 17));  // raw 1 (B) is never held
    // The ui action follows the translated button, not the raw one.
    EXPECT_TRUE(input->is_action_pressed("ui_accept"));
    EXPECT_EQ(press(0, 17), eng::JOY_BUTTON_B);
    EXPECT_TRUE(input->is_action_pressed("ui_cancel"));
    EXPECT_EQ(press(0, 0), eng::JOY_BUTTON_X);
    EXPECT_EQ(press(0, 2), eng::JOY_BUTTON_Y);
    EXPECT_EQ(press(0, 3), eng::JOY_BUTTON_MISC1);
    EXPECT_EQ(press(0, 4), eng::JOY_BUTTON_BACK);
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(seen.back().has_mark(pf::MARK_TRANSLATED));  // left alone, not re-made
}

// Only raw 3 and 5 are listed, as A and B. Raw 0 and 1 would collide with those and are moved
// aside, while raw 2 collides with nothing and stays X.
TEST_F(Catcher, PartialTable) {
    EXPECT_EQ(press(1, 3), eng::JOY_BUTTON_A);
    EXPECT_EQ(press(1, 5), eng::JOY_BUTTON_B);
    EXPECT_EQ(press(1, 0), eng::JOY_BUTTON_MISC1);
    EXPECT_EQ(press(1, 1), eng::JOY_BUTTON_MISC1);
    EXPECT_EQ(press(1, 2), eng::JOY_BUTTON_X);
    EXPECT_EQ(press(2, 1), 1);  // no table: untouched
}

// The mark stops a second translation. Raw 1 becomes 0 the first time, and a second pass through
// the same table would turn that 0 into 2. Device 103 is not one of the listed controllers and
// also passes as sent.
TEST_F(Catcher, MarkedAndPhoneEventsPassUnchanged) {
    seen.clear();
    eng::InputEvent marked = eng::InputEvent::joy_button(0, 1, true);
    marked.mark(pf::MARK_TRANSLATED);
    input->parse_input_event(marked);
    run.step(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].button, 1);
    EXPECT_EQ(press(103, 1), 1);
}

// Both places need the physical button numbers, so translation has to stop while either is open.
// Raw 1 and 17 would otherwise arrive as 0 and 1.
TEST_F(Catcher, RawButtonsReachTheControllerTestAndTheSetupOverlay) {
    game->pads().pad_setup_open = true;
    EXPECT_EQ(press(0, 1), 1);
    game->pads().pad_setup_open = false;
    run.tree.change_screen("ControllerTest");
    run.step(1);
    EXPECT_TRUE(game->pad_capture_active());
    EXPECT_EQ(press(0, 17), 17);
}

TEST_F(Catcher, StoredKeyBecomesAControllerPress) {
    // The table holds the key code, the last argument of the event below, not the scancode 40.
    game->pads().pad_keys.set("a", 13);  // Enter's key code
    seen.clear();
    input->parse_input_event(eng::InputEvent::key(40, true, 13));
    run.step(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].device, 0);  // no controller used yet
    EXPECT_EQ(seen[0].button, eng::JOY_BUTTON_A);
    EXPECT_TRUE(seen[0].pressed);
    EXPECT_FALSE(input->is_key_pressed(40));  // the key itself was consumed
    // Repeats are left alone; the release follows the key.
    eng::InputEvent repeat = eng::InputEvent::key(40, true, 13, true);
    input->parse_input_event(repeat);
    input->parse_input_event(eng::InputEvent::key(40, false, 13));
    // Clearing after the two calls loses nothing, as events wait for the next step. The single
    // event then seen is the release, so the repeat made no press.
    seen.clear();
    run.step(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].pressed);
    // A translated key is sent as if from the controller used last; before any was used, that is
    // device 0.
    game->pads().last_joy_device = 2;
    seen.clear();
    game->pads().pad_keys.set("b", 27);
    input->parse_input_event(eng::InputEvent::key(41, true, 27));
    run.step(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].device, 2);
    EXPECT_EQ(seen[0].button, eng::JOY_BUTTON_B);
}

// The name puts the controller on the watch list, and a press of raw 17 gives the old layout away.
// That press still passes raw; the new table applies from the next one, where raw 1 gives A. The
// table is saved, the GUID leaves the watch list and a further 17 brings no second message.
TEST_F(Catcher, PlayStationLegacyLayoutIsRecognisedOnce) {
    plat->pads.push_back({3, "ps00000000000000", "Sony DualShock 4"});
    game->on_controller_connected(3);
    EXPECT_TRUE(game->pad_watch_list().count("ps00000000000000"));
    game->settings().language = "nl";  // the message is translated; Dutch shows the source text
    game->apply_language();
    std::vector<std::string> messages;
    game->pads().pad_layout_changed.connect([&](std::string m) { messages.push_back(m); });
    EXPECT_EQ(press(3, 0), 0);  // cross acts as B until recognised
    EXPECT_EQ(press(3, 17), 17);
    EXPECT_EQ(messages, std::vector<std::string>{"PS-CONTROLLER HERKEND: KRUISJE = VERDER, RONDJE = TERUG"});
    EXPECT_TRUE(game->pads().pad_maps.has("ps00000000000000"));
    EXPECT_FALSE(game->pad_watch_list().count("ps00000000000000"));
    EXPECT_EQ(press(3, 1), eng::JOY_BUTTON_A);
    press(3, 17);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(plat->dir / "settings.cfg"));
}

// A controller with a table gets a mapping that passes raw numbers straight through (a is b0, b is
// b1), so that only the table translates them. The disconnects come first so that each connect
// counts as new.
TEST_F(Catcher, ConnectionInstallsIdentityOnlyWhereNeeded) {
    plat->installed.clear();
    game->on_controller_disconnected(2);
    game->on_controller_disconnected(1);
    game->on_controller_connected(2);  // no table, no PlayStation name: the platform's mapping stays
    EXPECT_TRUE(plat->installed.empty());
    game->on_controller_connected(1);
    ASSERT_EQ(plat->installed.size(), 1u);
    EXPECT_TRUE(plat->installed[0].starts_with("partial000000000,Pad,a:b0,b:b1,x:b2"));
}

// No key release is sent, so the action must end by itself within a few steps. The first check
// accepts a press that has just been released.
TEST_F(Catcher, SystemBackRequestBecomesUiCancelEvenWhilePaused) {
    run.tree.paused = true;
    seen.clear();
    input->parse_input_event(eng::InputEvent::key(pf::BACK_REQUEST_SCANCODE, true));
    run.step(1);
    run.step(1);
    EXPECT_TRUE(input->is_action_pressed("ui_cancel") || input->is_action_just_released("ui_cancel"));
    run.step(2);
    EXPECT_FALSE(input->is_action_pressed("ui_cancel"));
    // During a capture the overlay takes the back press itself.
    game->pads().pad_setup_open = true;
    // Collected with |= so that a later event of another kind cannot clear it.
    bool reached = false;
    input->add_handler(nullptr, eng::InputStage::Overlay, [&](const eng::InputEvent& ev) {
        reached |= ev.type == eng::InputEvent::Type::Key && ev.scancode == pf::BACK_REQUEST_SCANCODE;
        return false;
    });
    input->parse_input_event(eng::InputEvent::key(pf::BACK_REQUEST_SCANCODE, true));
    run.step(1);
    EXPECT_TRUE(reached);
}
