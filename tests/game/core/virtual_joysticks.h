// A fixture base for tests with SDL's virtual joysticks: SDL's controller layer is up for each test, every
// joystick a test attaches is detached again, and the tree goes before SDL does.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"

namespace pf {

class Game;

struct VirtualJoystickTest : ::testing::Test {
    // What SDL asked one virtual joystick's motors to do, last call first.
    struct Motors {
        int calls = 0;
        int low = -1;   // the strong, low-frequency motor
        int high = -1;  // the weak, high-frequency motor
    };

    std::unique_ptr<eng::HeadlessRunner> run = std::make_unique<eng::HeadlessRunner>();
    Game* game = nullptr;
    eng::InputServer* input = nullptr;
    std::vector<int> attached;
    std::deque<Motors> motors;  // one per attached joystick, in attach order (stable addresses)

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (int idx : attached) SDL_JoystickDetachVirtual(idx);
        run.reset();
        SDL_Quit();
    }
    // A game-controller joystick with 6 axes, 21 buttons and a hat; returns its joystick index. A product
    // number of its own gives it a GUID of its own, so two of them are two kinds of controller.
    int attach(const char* name = nullptr, Uint16 product = 0) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 21;
        desc.nhats = 1;
        desc.vendor_id = product ? 0x1209 : 0;
        desc.product_id = product;
        desc.name = name;
        motors.emplace_back();
        desc.userdata = &motors.back();
        desc.Rumble = [](void* data, Uint16 low, Uint16 high) {
            auto* m = static_cast<Motors*>(data);
            ++m->calls;
            m->low = low;
            m->high = high;
            return 0;
        };
        int idx = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(idx, 0) << SDL_GetError();
        attached.push_back(idx);
        return idx;
    }
};

}  // namespace pf
