/*
 * Translates named buttons and steer values into input events for one device and passes them
 * straight to the sink. held_ and steer_ record what was last sent, which is how repeats are
 * dropped and how release_all() knows which buttons to let go. The triggers are not recorded, so
 * they are sent on every message and zeroed on every release.
 */
#include "game/remote/phone_pad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/core/pad_catcher.h"

namespace pf {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 11> BUTTONS{{
    {"a", eng::JOY_BUTTON_A},
    {"b", eng::JOY_BUTTON_B},
    {"x", eng::JOY_BUTTON_X},
    {"y", eng::JOY_BUTTON_Y},
    {"up", eng::JOY_BUTTON_DPAD_UP},
    {"down", eng::JOY_BUTTON_DPAD_DOWN},
    {"left", eng::JOY_BUTTON_DPAD_LEFT},
    {"right", eng::JOY_BUTTON_DPAD_RIGHT},
    {"start", eng::JOY_BUTTON_START},
    {"turbo", eng::JOY_BUTTON_RIGHT_SHOULDER},
    {"horn", eng::JOY_BUTTON_LEFT_SHOULDER},
}};

constexpr double STEER_STEP = 0.001;

}  // namespace

std::optional<int> phone_button(std::string_view name) {
    for (const auto& [n, button] : BUTTONS)
        if (n == name) return button;
    return std::nullopt;
}

void PhonePad::button(std::string_view name, bool pressed) {
    if (name == "gas" || name == "rev") {
        int axis = name == "gas" ? eng::JOY_AXIS_TRIGGER_RIGHT : eng::JOY_AXIS_TRIGGER_LEFT;
        sink_(eng::InputEvent::joy_axis(device_, axis, pressed ? 1.0f : 0.0f));
        return;
    }
    std::optional<int> button = phone_button(name);
    if (!button) return;
    auto it = std::find(held_.begin(), held_.end(), *button);
    // Drops a press of a button already held and a release of one that is not, so held_ has no
    // duplicates and erase() gets a valid iterator.
    if (pressed == (it != held_.end())) return;
    if (pressed)
        held_.push_back(*button);
    else
        held_.erase(it);
    eng::InputEvent ev = eng::InputEvent::joy_button(device_, *button, pressed, pressed ? 1.0f : 0.0f);
    // Already in the standard layout: the controller layer must not remap it by a pad table.
    ev.mark(MARK_TRANSLATED, true);
    sink_(std::move(ev));
}

void PhonePad::steer(double value) {
    // clamp() would let NaN through, and once stored in steer_ it would make every later
    // comparison false, so no repeat would be dropped.
    if (std::isnan(value)) value = 0.0;
    value = std::clamp(value, -1.0, 1.0);
    // The comparison is with the last value sent, so slow drift still gets through: from 0, 0.0006
    // is dropped and 0.0012 is sent.
    if (std::abs(value - steer_) <= STEER_STEP) return;
    steer_ = value;
    sink_(eng::InputEvent::joy_axis(device_, eng::JOY_AXIS_LEFT_X, float(value)));
}

void PhonePad::release_all() {
    // The list is taken out first, so held() is already empty when the sink runs and the loop does
    // not depend on held_.
    std::vector<int> held = std::move(held_);
    held_.clear();
    for (int button : held) {
        eng::InputEvent ev = eng::InputEvent::joy_button(device_, button, false, 0.0f);
        ev.mark(MARK_TRANSLATED, true);
        sink_(std::move(ev));
    }
    // Later steering is compared with the centred stick sent here, not with the position before
    // the release.
    steer_ = 0.0;
    sink_(eng::InputEvent::joy_axis(device_, eng::JOY_AXIS_LEFT_X, 0.0f));
    sink_(eng::InputEvent::joy_axis(device_, eng::JOY_AXIS_TRIGGER_RIGHT, 0.0f));
    sink_(eng::InputEvent::joy_axis(device_, eng::JOY_AXIS_TRIGGER_LEFT, 0.0f));
}

}  // namespace pf
