// A fixture base for tests with SDL's virtual joysticks: SDL's controller layer is up for each test, every
// joystick a test attaches is detached again, and the tree goes before SDL does.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/input_server.h"
#include "engine/scene/headless_runner.h"

namespace pf {

class Game;

struct VirtualJoystickTest : ::testing::Test {
    std::unique_ptr<eng::HeadlessRunner> run = std::make_unique<eng::HeadlessRunner>();
    Game* game = nullptr;
    eng::InputServer* input = nullptr;
    std::vector<int> attached;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (int idx : attached) SDL_JoystickDetachVirtual(idx);
        run.reset();
        SDL_Quit();
    }
    // A game-controller joystick with 6 axes, 21 buttons and a hat; returns its joystick index.
    int attach() {
        int idx = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 21, 1);
        EXPECT_GE(idx, 0) << SDL_GetError();
        attached.push_back(idx);
        return idx;
    }
};

}  // namespace pf
