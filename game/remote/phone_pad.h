// One phone slot as a gamepad: turns its button and steer messages into controller events of its device
// id, remembers what is held so a phone that goes can let everything go, and never repeats a state.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace pf {

// Where the made events go: the platform's input layer in the game, a list in tests.
using PadEventSink = std::function<void(eng::InputEvent)>;

// The controller button a phone's button name stands for; nothing for the two triggers and unknown names.
std::optional<int> phone_button(std::string_view name);

class PhonePad {
  public:
    PhonePad(int device, PadEventSink sink) : device_(device), sink_(std::move(sink)) {}

    int device() const { return device_; }
    // "gas" and "rev" move a trigger on every message; other buttons only when their state changes.
    void button(std::string_view name, bool pressed);
    // Passed on as the left stick when it differs from the last value by more than 0.001; limited to -1..1.
    void steer(double value);
    // Every held button released in press order, then the stick and both triggers to 0.
    void release_all();

    const std::vector<int>& held() const { return held_; }
    double last_steer() const { return steer_; }

  private:
    int device_;
    PadEventSink sink_;
    std::vector<int> held_;  // in press order
    double steer_ = 0.0;
};

}  // namespace pf
