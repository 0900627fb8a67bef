/*
 * Checks how Controllers turns SDL joystick events into device ids, standard-layout input events
 * and raw reports, and how InputServer carries them on to actions. In the fixture a test changes a
 * virtual joystick, then pump() makes SDL queue the change and hands the queue to
 * handle_sdl_event, which fills events directly and raws through on_raw. A change to a joystick
 * does not show before that pump. The last test starts SDL itself, feeds InputServer instead of
 * Controllers and advances the tree after feeding.
 */
#include "engine/input/controllers.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

// SDL virtual joysticks stand in for hardware. Each test attaches its own and detaches it after.
class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without this hint SDL can drop joystick events while the process has no focused window,
        // and these tests open none.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0)
            << SDL_GetError();
        pads = std::make_unique<Controllers>();
        pads->on_raw = [this](const RawJoyEvent& r) { raws.push_back(r); };
    }
    void TearDown() override {
        for (int idx : attached) SDL_JoystickDetachVirtual(idx);
        // The removal events must reach pads while it still exists. pads then goes before
        // SDL_Quit, because it holds joysticks opened through SDL.
        pump();
        pads.reset();
        SDL_Quit();
    }
    // Returns SDL's device index, which is neither the small id that Controllers gives out nor
    // SDL's instance id. The pump lets Controllers open the joystick; joy() can find it only once
    // it is open.
    int attach(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, int axes = 6, int buttons = 21,
               int hats = 1) {
        int idx = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(idx, 0) << SDL_GetError();
        attached.push_back(idx);
        pump();
        return idx;
    }
    // Joystick opened by Controllers for the given virtual index.
    SDL_Joystick* joy(int idx) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(idx)); }
    // A virtual joystick just stores what the test sets. SDL_JoystickUpdate turns that into
    // events, and the loop drains the queue until it is empty.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads->handle_sdl_event(e, events);
    }
    std::unique_ptr<Controllers> pads;
    std::vector<InputEvent> events;
    std::vector<RawJoyEvent> raws;
    std::vector<int> attached;
};

TEST_F(VirtualPad, ConnectGivesSmallIdsGuidAndName) {
    attach();
    attach();
    ASSERT_EQ(pads->connected_devices(), (std::vector<int>{0, 1}));
    int connects = 0;
    // SDL announces a game controller twice, as a joystick and as a controller. Two pads must
    // still give 2 connections here, not 4.
    for (auto& e : events) connects += e.type == InputEvent::Type::JoyConnection && e.connected;
    EXPECT_EQ(connects, 2) << "each controller announced once";
    ControllerInfo ci = pads->info(0);
    // A 16-byte SDL GUID is written as 32 hex digits.
    EXPECT_EQ(ci.guid.size(), 32u);
    EXPECT_FALSE(ci.name.empty());
    EXPECT_EQ(ci.raw_buttons, 21);
    EXPECT_EQ(ci.raw_axes, 6);
    EXPECT_EQ(pads->info(7).device, -1);
}

TEST_F(VirtualPad, DisconnectFreesTheLowestId) {
    int a = attach();
    attach();
    SDL_JoystickDetachVirtual(a);
    attached.erase(attached.begin());
    pump();
    // The remaining controller keeps id 1 instead of sliding down to 0; the next one attached
    // fills the gap.
    EXPECT_EQ(pads->connected_devices(), (std::vector<int>{1}));
    EXPECT_EQ(events.back().type, InputEvent::Type::JoyConnection);
    EXPECT_FALSE(events.back().connected);
    EXPECT_EQ(events.back().device, 0);
    attach();
    EXPECT_EQ(pads->connected_devices(), (std::vector<int>{0, 1}));
}

TEST_F(VirtualPad, ButtonsAndAxesArriveInTheStandardLayout) {
    int idx = attach();
    ASSERT_TRUE(pads->info(0).is_game_controller) << "virtual controllers come with a mapping";
    events.clear();
    SDL_JoystickSetVirtualButton(joy(idx), 0, SDL_PRESSED);
    // SDL axes run from -32768 to 32767, so -16384 is half way to the left and arrives as about
    // -0.5.
    SDL_JoystickSetVirtualAxis(joy(idx), 0, -16384);
    pump();
    bool saw_a = false, saw_axis = false;
    for (auto& e : events) {
        if (e.type == InputEvent::Type::JoyButton && e.button == JOY_BUTTON_A && e.pressed) saw_a = true;
        if (e.type == InputEvent::Type::JoyAxis && e.axis == JOY_AXIS_LEFT_X) {
            saw_axis = true;
            EXPECT_NEAR(e.axis_value, -0.5f, 0.01f);
        }
    }
    EXPECT_TRUE(saw_a);
    EXPECT_TRUE(saw_axis);
    EXPECT_TRUE(pads->raw_button(0, 0));
    ASSERT_FALSE(raws.empty()) << "raw joystick events are reported for capture";
    EXPECT_EQ(raws.front().device, 0);
}

TEST_F(VirtualPad, ReadsSdlsOwnMappingOfAController) {
    attach();
    std::string own = pads->mapping_for_guid(pads->guid(0));
    // rfind from position 0 can match only at the start, so this checks that the line begins with
    // the GUID.
    EXPECT_EQ(own.rfind(pads->guid(0), 0), 0u) << own;
    EXPECT_NE(own.find("a:b0"), std::string::npos);
}

// A plain joystick (no mapping of its own) becomes a controller once a line is installed, at once.
TEST_F(VirtualPad, InstalledMappingTakesEffectAndCanBeRestored) {
    int idx = attach(SDL_JOYSTICK_TYPE_UNKNOWN);
    ASSERT_FALSE(pads->info(0).is_game_controller);
    std::string guid = pads->guid(0);
    // An SDL mapping line is the GUID, a name, then pairs of output and input: a:b0 makes raw
    // button 0 the A button, leftx:a0 makes raw axis 0 the left stick's x.
    ASSERT_TRUE(pads->add_mapping(guid + ",Plain Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1"));
    pump();
    ASSERT_TRUE(pads->info(0).is_game_controller);
    // Read before the swap, because a second line for the same GUID replaces the first.
    std::string original = pads->mapping_for_guid(guid);
    ASSERT_FALSE(original.empty());
    // Swap A and B: raw button 0 now reports B.
    std::string line = guid + ",Swapped Pad,a:b1,b:b0,x:b2,y:b3,leftx:a0,lefty:a1";
    ASSERT_TRUE(pads->add_mapping(line));
    pump();
    EXPECT_NE(pads->mapping_for_guid(guid).find("a:b1"), std::string::npos);
    // Drops what came before, so a B press found below can only stem from the swapped mapping.
    events.clear();
    SDL_JoystickSetVirtualButton(joy(idx), 0, SDL_PRESSED);
    pump();
    bool saw_b = false;
    for (auto& e : events)
        saw_b |= e.type == InputEvent::Type::JoyButton && e.button == JOY_BUTTON_B && e.pressed;
    EXPECT_TRUE(saw_b);
    // The text read back must be accepted as input and then read back unchanged, which is what
    // lets a caller restore a mapping.
    ASSERT_TRUE(pads->add_mapping(original));
    EXPECT_EQ(pads->mapping_for_guid(guid), original);
    EXPECT_FALSE(pads->add_mapping("not a mapping line"));
    EXPECT_EQ(pads->mapping_for_guid("nonsense"), "");
}

TEST_F(VirtualPad, RumbleOnAbsentControllerIsRefused) {
    EXPECT_FALSE(pads->rumble(3, 0.5f, 0.5f, 0.2));
    attach();
    // The result is ignored on purpose of the check: the line passes as long as the call returns.
    pads->rumble(0, 2.0f, -1.0f, 1e9);  // out-of-range values are clamped, never crash
}

}  // namespace
}  // namespace eng

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"

namespace eng {
namespace {

// The whole road: SDL events from a virtual controller, fed by the main loop, reach actions by device.
TEST(ControllerInput, VirtualControllerDrivesActionsThroughTheServer) {
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        // The inner block destroys the tree while SDL is still running; SDL_Quit comes after it.
        SceneTree tree;
        InputServer& in = InputServer::of(tree);
        in.map().add_action("accelerate", 0.25f);
        in.map().action_add_event("accelerate", ActionInput::joy_button(JOY_BUTTON_A));
        in.map().action_add_event("accelerate", ActionInput::joy_axis(JOY_AXIS_TRIGGER_RIGHT, 1));
        std::vector<std::pair<int, bool>> connections;
        in.joy_connection_changed.connect([&](int d, bool c) { connections.push_back({d, c}); });
        in.controllers();
        int idx = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 0);
        ASSERT_GE(idx, 0);
        auto pump = [&] {
            SDL_JoystickUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) in.feed_sdl_event(e);
            tree.advance(1.0 / 60);
        };
        pump();
        ASSERT_EQ(in.get_connected_joypads(), (std::vector<int>{0}));
        EXPECT_EQ(connections, (std::vector<std::pair<int, bool>>{{0, true}}));
        EXPECT_EQ(in.get_joy_guid(0).size(), 32u);
        SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(idx));
        // The standard-layout constant serves as a raw axis index here. That works because the
        // virtual pad's own mapping numbers its axes in the same order; the button below relies on
        // the same.
        SDL_JoystickSetVirtualAxis(js, JOY_AXIS_TRIGGER_RIGHT, 32767);
        pump();
        EXPECT_TRUE(in.is_action_pressed("accelerate", 0));
        EXPECT_NEAR(in.get_joy_axis(0, JOY_AXIS_TRIGGER_RIGHT), 1.0f, 1e-4);
        SDL_JoystickSetVirtualAxis(js, JOY_AXIS_TRIGGER_RIGHT, 0);
        SDL_JoystickSetVirtualButton(js, JOY_BUTTON_A, SDL_PRESSED);
        pump();
        EXPECT_TRUE(in.is_joy_button_pressed(0, JOY_BUTTON_A));
        EXPECT_TRUE(in.is_action_pressed("accelerate", 0));
        // The pad goes while the test still holds A down. No release is set, yet the action must
        // end with its controller.
        SDL_JoystickDetachVirtual(idx);
        pump();
        EXPECT_FALSE(in.is_action_pressed("accelerate"));
        EXPECT_TRUE(in.get_connected_joypads().empty());
        EXPECT_EQ(connections.back(), (std::pair<int, bool>{0, false}));
    }
    SDL_Quit();
}

}  // namespace
}  // namespace eng
