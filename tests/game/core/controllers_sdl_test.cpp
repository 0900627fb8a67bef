// Real controllers through SDL's virtual joysticks: mapping lines, raw capture and stored tables.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"
#include "fake_platform.h"
#include "game/core/pad_map.h"
#include "virtual_joysticks.h"

using pf::Game;
using pf::PadMap;

namespace {

struct DataDirPlatform : pf::GamePlatform {
    std::filesystem::path dir = pf::test::fresh_data_dir();
    std::string data_dir() const override { return dir.string(); }
};

std::set<std::string> binding_set(const std::string& line) {
    std::set<std::string> out;
    for (const std::string& b : PadMap::split_bindings(PadMap::bindings_of_line(line)))
        if (!b.starts_with("platform:") && !b.starts_with("crc:")) out.insert(b);
    return out;
}

struct VirtualPads : pf::VirtualJoystickTest {
    std::vector<eng::InputEvent> seen;
    eng::Log::Capture log;

    void start(std::function<void(Game&)> before_start = {}) {
        input = &eng::InputServer::of(run->tree);
        input->controllers();
        pump();
        auto g = std::make_unique<Game>(std::make_unique<DataDirPlatform>());
        if (before_start) before_start(*g);
        game = static_cast<Game*>(run->tree.add_service(std::move(g)));
        input->add_handler(nullptr, eng::InputStage::ScreenEarly, [this](const eng::InputEvent& ev) {
            if (ev.type == eng::InputEvent::Type::JoyButton && ev.pressed) seen.push_back(ev);
            return false;
        });
        pump();
    }
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) input->feed_sdl_event(e);
        run->tree.advance(1.0 / 60);
    }
    int press_raw(int idx, int raw) {
        SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(idx));
        seen.clear();
        SDL_JoystickSetVirtualButton(js, raw, SDL_PRESSED);
        pump();
        pump();
        SDL_JoystickSetVirtualButton(js, raw, SDL_RELEASED);
        pump();
        return seen.empty() ? -1 : seen.front().button;
    }
};

}  // namespace

TEST_F(VirtualPads, ControllersPresentAtStartCountAsConnected) {
    attach();
    start();
    ASSERT_EQ(input->get_connected_joypads(), std::vector<int>{0});
    EXPECT_TRUE(log.contains("[pad] verbonden: device=0 naam='"));
    EXPECT_TRUE(log.contains("guid=" + input->get_joy_guid(0)));
    pump();
    int lines = 0;
    for (const std::string& t : log.texts(eng::Log::Channel::Info)) lines += t.starts_with("[pad] verbonden");
    EXPECT_EQ(lines, 1);
    // Unplugged and plugged in again: announced again.
    SDL_JoystickDetachVirtual(attached.back());
    attached.pop_back();
    pump();
    attach();
    pump();
    pump();
    lines = 0;
    for (const std::string& t : log.texts(eng::Log::Channel::Info)) lines += t.starts_with("[pad] verbonden");
    EXPECT_EQ(lines, 2);
}

// SDL maps a known desktop controller correctly; raw capture must give that mapping back afterwards
// (not the phone-oriented default), and the capture line takes its axes and hats from it.
TEST_F(VirtualPads, RawCaptureRestoresThePlatformsOwnMapping) {
    int idx = attach();
    start();
    std::string guid = input->get_joy_guid(0);
    std::string own = input->joy_mapping_for_guid(guid);
    ASSERT_FALSE(own.empty()) << "SDL maps its virtual controllers itself";
    std::set<std::string> own_bindings = binding_set(own);
    ASSERT_NE(own_bindings, binding_set("g,n," + std::string(PadMap::DEFAULT_ANDROID)));

    game->begin_raw_capture(0);
    std::set<std::string> capture = binding_set(input->controllers().mapping(0));
    // This SDL drops the touchpad output of a virtual controller; the other twenty must be there.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(capture.count(std::string(PadMap::OUTPUTS[i]) + ":b" + std::to_string(i))) << i;
    for (const std::string& b : own_bindings) {
        if (b.find(":a") != std::string::npos || b.find(":h") != std::string::npos) {
            EXPECT_TRUE(capture.count(b)) << b;
        }
    }
    EXPECT_FALSE(capture.count("dpup:h0.1") && !own_bindings.count("dpup:h0.1"));
    EXPECT_EQ(press_raw(idx, 7), 7);  // every raw button comes through as itself

    game->end_raw_capture(0);
    EXPECT_EQ(binding_set(input->controllers().mapping(0)), own_bindings);
}

TEST_F(VirtualPads, WithoutAPlatformMappingTheDefaultBaseServes) {
    const std::string unknown = "05000000abcd00001234000000000000";
    start([&](Game& g) {
        g.pads().pad_maps.set(unknown,
                              eng::Dictionary{{"name", "Far, Away"}, {"raw", eng::Dictionary{{"a", 1}}}});
    });
    char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(unknown.c_str()));
    ASSERT_NE(m, nullptr);
    std::string line = m;
    SDL_free(m);
    std::set<std::string> b = binding_set(line);
    EXPECT_TRUE(b.count("a:b0"));
    EXPECT_TRUE(b.count("touchpad:b20"));
    EXPECT_TRUE(b.count("leftx:a0"));
    EXPECT_TRUE(b.count("dpup:h0.1"));
}

TEST_F(VirtualPads, StoredTableTranslatesARealController) {
    int idx = attach();
    start();
    std::string guid = input->get_joy_guid(0);
    eng::Dictionary raw{{"a", 1}, {"b", 17}, {"x", 0}, {"y", 2}};
    game->set_pad_map(guid, input->get_joy_name(0), raw);
    pump();
    EXPECT_EQ(press_raw(idx, 1), eng::JOY_BUTTON_A);
    EXPECT_EQ(press_raw(idx, 17), eng::JOY_BUTTON_B);
    EXPECT_EQ(press_raw(idx, 0), eng::JOY_BUTTON_X);
    EXPECT_EQ(press_raw(idx, 3), eng::JOY_BUTTON_MISC1);
    EXPECT_EQ(press_raw(idx, 4), eng::JOY_BUTTON_BACK);
    // Stored tables survive a restart and are installed again.
    game->end_raw_capture(0);
    EXPECT_EQ(binding_set(input->controllers().mapping(0)).count("b:b1"), 1u);
}

// The motors get the strengths asked for (SDL's low-frequency motor is the strong one), the one controller
// named and nobody else, and stop when the time is up.
TEST_F(VirtualPads, RumbleDrivesTheMotorsOfTheControllerAskedFor) {
    attach("Pad One", 0x0101);
    attach("Pad Two", 0x0102);
    start();
    ASSERT_EQ(input->get_connected_joypads(), (std::vector<int>{0, 1}));
    game->pads().last_joy_device = 1;
    game->rumble(0.4, 0.9, 0.1);  // the controller used last
    EXPECT_EQ(motors[0].calls, 0);
    ASSERT_EQ(motors[1].calls, 1);
    EXPECT_EQ(motors[1].low, std::lround(0.9 * 65535));
    EXPECT_EQ(motors[1].high, std::lround(0.4 * 65535));
    game->rumble(2.0, -1.0, 0.1, 0, 0);  // a named one, strengths clamped
    ASSERT_EQ(motors[0].calls, 1);
    EXPECT_EQ(motors[0].low, 0);
    EXPECT_EQ(motors[0].high, 65535);
    game->rumble(0.4, 0.9, 0.1, 0, 5);  // not connected: nothing
    EXPECT_EQ(motors[0].calls + motors[1].calls, 2);
    SDL_Delay(150);
    pump();
    EXPECT_EQ(motors[1].calls, 2);
    EXPECT_EQ(motors[1].low, 0);
    EXPECT_EQ(motors[1].high, 0);
}
