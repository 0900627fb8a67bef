// The real lobby and standings over the screens world, with a phone service that knows devices 100-107.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "game/screens/lobby.h"
#include "game/screens/lobby_screens.h"
#include "game/screens/standings.h"
#include "screens_fixture.h"

namespace pf::test {

// It is a node so that the tree can hold it as a service, and a RemoteService so that the lobby
// can talk to it. Buzzes are only recorded, in order, for the tests to read.
struct FakeRemote : eng::Node, RemoteService {
    std::map<int, std::string> names;
    std::vector<std::pair<int, int>> buzzes;  // device, ms
    FakeRemote() : eng::Node("Remote") {}
    bool is_remote_device(int device) const override { return device >= 100 && device <= 107; }
    void buzz(int device, int ms) override { buzzes.emplace_back(device, ms); }
    std::string name_of_device(int device) const override {
        // find() rather than [] because the method is const, and so that asking for an unknown
        // phone gives an empty name without adding one.
        auto it = names.find(device);
        return it == names.end() ? "" : it->second;
    }
    void set_name_of_device(int device, const std::string& name) override { names[device] = name; }
};

struct LobbyWorld : ScreensWorld {
    FakeRemote* remote = nullptr;
    LobbyWorld() {
        // The tree owns the service; the raw pointer kept here is for reading the buzzes and is
        // valid as long as the tree holds it.
        remote = static_cast<FakeRemote*>(run.tree.add_service(std::make_unique<FakeRemote>()));
        register_lobby_screens(run.tree, *game);
    }
    // Both modes go into the setup before the screen change, so that the lobby opens with them.
    Lobby* open(const std::string& mode, const std::string& multi_mode = "ffa") {
        game->setup().mode = mode;
        game->setup().multi_mode = multi_mode;
        go(Lobby::SCREEN);
        return current<Lobby>();
    }
    // Press and release arrive in the same frame, so one call is one complete push of the button.
    void pad(int device, int button) {
        auto& input = eng::InputServer::of(run.tree);
        input.parse_input_event(eng::InputEvent::joy_button(device, button, true));
        input.parse_input_event(eng::InputEvent::joy_button(device, button, false));
        run.step(1);
    }
    // Sends no return to the centre: the axis stays at x until the next call, which the test of
    // the stick latch depends on.
    void stick(int device, float x) {
        eng::InputServer::of(run.tree).parse_input_event(eng::InputEvent::joy_axis(device, 0, x));
        run.step(1);
    }
    void key(int scancode) {
        auto& input = eng::InputServer::of(run.tree);
        input.parse_input_event(eng::InputEvent::key(scancode, true));
        input.parse_input_event(eng::InputEvent::key(scancode, false));
        run.step(1);
    }
};

}  // namespace pf::test
