/*
 * Keeps two layers of held input: raw devices (keys, mouse, controllers) and the named actions
 * they push. apply updates the raw layer, then asks the map which actions the event matches and
 * records each match as a push from one source. Each change to the pushes is followed by
 * refresh_edges, which turns "some source is pushing" into pressed and released frame stamps.
 * Queries read the stamps for pressed states and the pushes for strengths, so the two must be
 * updated together.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

void InputState::apply(const InputEvent& e, const InputMap& map, uint64_t frame) {
    switch (e.type) {
        case InputEvent::Type::Key:
            if (e.pressed) {
                keys_.insert(e.scancode);
                // Filed by scancode, so the release finds the entry even if the layout changed
                // meanwhile and the key now reports another keycode.
                keycodes_[e.scancode] = e.keycode;
            } else {
                keys_.erase(e.scancode);
                keycodes_.erase(e.scancode);
            }
            break;
        case InputEvent::Type::MouseButton:
            if (e.pressed) {
                mouse_mask_ |= eng::mouse_button_mask(e.button);
            } else {
                mouse_mask_ &= ~eng::mouse_button_mask(e.button);
            }
            mouse_position_ = e.position;
            break;
        case InputEvent::Type::MouseMotion:
            mouse_position_ = e.position;
            break;
        case InputEvent::Type::JoyButton:
            if (e.pressed) {
                joy_buttons_.insert({e.device, e.button});
            } else {
                joy_buttons_.erase({e.device, e.button});
            }
            break;
        case InputEvent::Type::JoyAxis:
            // NaN would pass through clamp unchanged, so it is caught first; infinity also becomes
            // 0, not full deflection.
            joy_axes_[{e.device, e.axis}] =
                std::isfinite(e.axis_value) ? std::clamp(e.axis_value, -1.0f, 1.0f) : 0.0f;
            break;
        case InputEvent::Type::JoyConnection:
            if (!e.connected) release_device(e.device, frame);
            // Returns before the matching below: a connection event is never offered to the action
            // map.
            return;
        default:
            break;
    }
    // Wheel "presses" have no release; they count for actions on the frame they arrive only.
    bool wheel = e.type == InputEvent::Type::MouseButton && e.button >= MOUSE_BUTTON_WHEEL_UP &&
                 e.button <= MOUSE_BUTTON_WHEEL_RIGHT;
    map.for_each_match(e, [&](const std::string& action, int idx, const ActionMatch& m) {
        Source src{e.device, idx};
        set_push(action, src, m.pressed, {m.strength, m.raw_strength}, frame);
        // Pressed and released get the same frame, so both "just" queries answer true while
        // is_action_pressed is already false.
        if (wheel && m.pressed) set_push(action, src, false, {}, frame);
    });
}

void InputState::set_push(const std::string& action, Source src, bool on, Push push, uint64_t frame) {
    // Creates the action's record on first use, even for a release.
    ActionState& st = actions_[action];
    if (on) {
        // A repeated push from the same source replaces its strength without a new press, as when
        // a stick moves further.
        st.pushes[src] = push;
    } else {
        st.pushes.erase(src);
    }
    // One device's edge and the combined edge can differ. If two controllers hold an action and
    // one lets go, that device is released but DEVICE_ANY stays pressed.
    refresh_edges(st, src.device, frame);
    refresh_edges(st, DEVICE_ANY, frame);
}

void InputState::refresh_edges(ActionState& st, int device, uint64_t frame) {
    bool now = false;
    for (const auto& [src, push] : st.pushes) {
        if (device == DEVICE_ANY || src.device == device) {
            now = true;
            break;
        }
    }
    Edge& ed = st.edges[device];
    // Stamps change only on a transition. Pressed in frame 10 and let go in frame 14 leaves 10 and
    // 14, however many pushes came between.
    if (now && !ed.pressed) ed.pressed_frame = frame;
    if (!now && ed.pressed) ed.released_frame = frame;
    ed.pressed = now;
}

void InputState::press_action(const std::string& action, bool on, float strength, uint64_t frame) {
    float s = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 1.0f;
    // One fixed source per action: a second press overwrites the first and a single release ends
    // it, with no counting. Bound inputs still holding the action keep it pressed.
    set_push(action, Source{DEVICE_ANY, -1}, on, {s, s}, frame);
}

void InputState::release_all(uint64_t frame) {
    keys_.clear();
    keycodes_.clear();
    mouse_mask_ = 0;
    joy_buttons_.clear();
    joy_axes_.clear();
    for (auto& [name, st] : actions_) {
        // Actions held by program are dropped here too; the mouse position is the one thing kept.
        st.pushes.clear();
        // refresh_edges indexes the same map, so the device keys are copied before any refresh.
        std::vector<int> devices;
        for (const auto& [dev, ed] : st.edges) devices.push_back(dev);
        for (int dev : devices) refresh_edges(st, dev, frame);
    }
}

void InputState::release_device(int device, uint64_t frame) {
    std::erase_if(joy_buttons_, [&](const auto& k) { return k.first == device; });
    std::erase_if(joy_axes_, [&](const auto& kv) { return kv.first.first == device; });
    for (auto& [name, st] : actions_) {
        std::erase_if(st.pushes, [&](const auto& kv) { return kv.first.device == device; });
        // Runs for every action, but stamps a release only where this device was the one pushing.
        refresh_edges(st, device, frame);
        refresh_edges(st, DEVICE_ANY, frame);
    }
}

bool InputState::is_keycode_pressed(int keycode) const {
    // The map is keyed by scancode, so the keycode has to be searched among the values.
    return std::any_of(keycodes_.begin(), keycodes_.end(),
                       [&](const auto& kv) { return kv.second == keycode; });
}

bool InputState::is_joy_button_pressed(int device, int button) const {
    if (device != DEVICE_ANY) return joy_buttons_.count({device, button}) > 0;
    return std::any_of(joy_buttons_.begin(), joy_buttons_.end(),
                       [&](const auto& k) { return k.second == button; });
}

float InputState::get_joy_axis(int device, int axis) const {
    // The device is matched exactly, with no merging for DEVICE_ANY; an axis with no stored value
    // reads 0.
    auto it = joy_axes_.find({device, axis});
    return it == joy_axes_.end() ? 0.0f : it->second;
}

const InputState::Edge* InputState::edge(std::string_view action, int device) const {
    // Uses find and not operator[], so asking about an unknown action adds no record; callers
    // treat null as not pressed.
    auto it = actions_.find(action);
    if (it == actions_.end()) return nullptr;
    auto e = it->second.edges.find(device);
    return e == it->second.edges.end() ? nullptr : &e->second;
}

bool InputState::is_action_pressed(std::string_view action, int device) const {
    const Edge* e = edge(action, device);
    return e && e->pressed;
}

bool InputState::is_action_just_pressed(std::string_view action, uint64_t frame, int device) const {
    const Edge* e = edge(action, device);
    // Stays true for the whole frame even if the action was released again within it. An edge that
    // never went down holds UINT64_MAX, so it does not match frame 0.
    return e && e->pressed_frame == frame;
}

bool InputState::is_action_just_released(std::string_view action, uint64_t frame, int device) const {
    const Edge* e = edge(action, device);
    return e && e->released_frame == frame;
}

float InputState::get_action_strength(std::string_view action, int device) const {
    auto it = actions_.find(action);
    if (it == actions_.end()) return 0.0f;
    float best = 0.0f;
    for (const auto& [src, push] : it->second.pushes) {
        // The strongest source wins and strengths are not added: a key at 1.0 with a stick at 0.4
        // gives 1.0.
        if (device == DEVICE_ANY || src.device == device) best = std::max(best, push.strength);
    }
    return best;
}

float InputState::get_action_raw_strength(std::string_view action, int device) const {
    auto it = actions_.find(action);
    if (it == actions_.end()) return 0.0f;
    float best = 0.0f;
    for (const auto& [src, push] : it->second.pushes) {
        // Same rule on the raw values, so the winning source may differ from the one that sets the
        // strength.
        if (device == DEVICE_ANY || src.device == device) best = std::max(best, push.raw);
    }
    return best;
}

}  // namespace eng
