// What is held right now: keys, mouse buttons, controller buttons and axes per device, and each action
// per device with the frame it changed on (for "just pressed" queries).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"

namespace eng {

class InputState {
  public:
    // Applies one event that the early handlers let through. `frame` is the current input frame.
    void apply(const InputEvent& event, const InputMap& map, uint64_t frame);
    // Forgets everything held (focus lost, tests); actions held become released this frame.
    void release_all(uint64_t frame);
    // Holds or lets go an action by program, as its own source (counts for DEVICE_ANY queries only).
    void press_action(const std::string& action, bool on, float strength, uint64_t frame);
    // Drops one controller's buttons, axes and actions (on disconnect).
    void release_device(int device, uint64_t frame);

    bool is_key_pressed(int scancode) const { return keys_.count(scancode) > 0; }
    bool is_keycode_pressed(int keycode) const;
    bool is_mouse_button_pressed(int button) const {
        return (mouse_mask_ & eng::mouse_button_mask(button)) != 0;
    }
    int held_mouse_buttons() const { return mouse_mask_; }
    Vec2 mouse_position() const { return mouse_position_; }
    bool is_joy_button_pressed(int device, int button) const;
    float get_joy_axis(int device, int axis) const;

    bool is_action_pressed(std::string_view action, int device = DEVICE_ANY) const;
    bool is_action_just_pressed(std::string_view action, uint64_t frame, int device = DEVICE_ANY) const;
    bool is_action_just_released(std::string_view action, uint64_t frame, int device = DEVICE_ANY) const;
    float get_action_strength(std::string_view action, int device = DEVICE_ANY) const;
    float get_action_raw_strength(std::string_view action, int device = DEVICE_ANY) const;

  private:
    // One bound input of one device currently pushing an action.
    struct Source {
        int device;
        int input_index;
        bool operator<(const Source& o) const {
            return std::pair(device, input_index) < std::pair(o.device, o.input_index);
        }
    };
    struct Push {
        float strength = 0.0f;
        float raw = 0.0f;
    };
    // Per action, per device (and DEVICE_ANY for all together): when it last went down and up.
    struct Edge {
        bool pressed = false;
        uint64_t pressed_frame = UINT64_MAX;
        uint64_t released_frame = UINT64_MAX;
    };
    struct ActionState {
        std::map<Source, Push> pushes;
        std::map<int, Edge> edges;
    };

    void set_push(const std::string& action, Source src, bool on, Push push, uint64_t frame);
    void refresh_edges(ActionState& st, int device, uint64_t frame);
    const Edge* edge(std::string_view action, int device) const;

    std::set<int> keys_;
    std::map<int, int> keycodes_;  // scancode -> keycode while held
    int mouse_mask_ = 0;
    Vec2 mouse_position_{0.0f};
    std::set<std::pair<int, int>> joy_buttons_;
    std::map<std::pair<int, int>, float> joy_axes_;
    std::map<std::string, ActionState, std::less<>> actions_;
};

}  // namespace eng
