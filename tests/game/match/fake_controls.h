// Made-up controllers, keys, actions and touch values for the rules that read a human's controls.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "game/match/car_input.h"

namespace pf::test {

// A test fills the fields directly and hands this to code that reads a ControlSource. What isn't
// filled in reads as released or zero.
struct FakeControls : ControlSource {
    // Keys of both maps are the device first, then the button or axis, so several controllers can
    // be set up side by side.
    std::map<std::pair<int, int>, bool> buttons;
    std::map<std::pair<int, int>, double> axes;
    std::set<int> keys;
    std::map<std::string, double> actions;
    double t_steer = 0, t_throttle = 0;
    bool t_boost = false;
    // Checks for the entry first, since at() throws on a missing key.
    bool pad_pressed(int d, int b) const override { return buttons.count({d, b}) && buttons.at({d, b}); }
    double pad_axis(int d, int a) const override { return axes.count({d, a}) ? axes.at({d, a}) : 0.0; }
    bool key_held(int s) const override { return keys.count(s) > 0; }
    double action_strength(std::string_view a) const override {
        auto it = actions.find(std::string(a));
        return it == actions.end() ? 0.0 : it->second;
    }
    // Follows from the strength, so setting an action above zero also makes it held.
    bool action_held(std::string_view a) const override { return action_strength(a) > 0; }
    double touch_steer() const override { return t_steer; }
    double touch_throttle() const override { return t_throttle; }
    bool touch_boost() const override { return t_boost; }
};

}  // namespace pf::test
