// Named actions and the inputs bound to them; answers whether one event is an action and how strongly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace eng {

// One input bound to an action.
struct ActionInput {
    enum class Kind { PhysicalKey, Keycode, JoyButton, JoyAxis, MouseButton };
    Kind kind = Kind::PhysicalKey;
    int code = 0;             // scancode, keycode, button or axis
    int axis_sign = 1;        // JoyAxis: the side that counts, +1 or -1
    int device = DEVICE_ANY;  // JoyButton/JoyAxis: one controller, or every controller

    static ActionInput physical_key(int scancode) { return {Kind::PhysicalKey, scancode, 1, DEVICE_ANY}; }
    static ActionInput keycode(int keycode) { return {Kind::Keycode, keycode, 1, DEVICE_ANY}; }
    static ActionInput joy_button(int button, int device = DEVICE_ANY) {
        return {Kind::JoyButton, button, 1, device};
    }
    static ActionInput joy_axis(int axis, int sign, int device = DEVICE_ANY) {
        return {Kind::JoyAxis, axis, sign < 0 ? -1 : 1, device};
    }
    static ActionInput mouse_button(int button) { return {Kind::MouseButton, button, 1, DEVICE_ANY}; }

    bool operator==(const ActionInput&) const = default;
};

// Whether the event is this very input (device filter included).
bool input_matches(const ActionInput& input, const InputEvent& event);

// How one event relates to one action.
struct ActionMatch {
    bool pressed = false;   // past the dead zone (buttons: held down)
    float strength = 0.0f;  // 0..1; axes are rescaled past the dead zone
    float raw_strength = 0.0f;
};

class InputMap {
  public:
    static constexpr float DEFAULT_DEADZONE = 0.5f;

    // Adding an existing action keeps its inputs and only sets the dead zone.
    void add_action(const std::string& name, float deadzone = DEFAULT_DEADZONE);
    bool has_action(std::string_view name) const;
    void erase_action(std::string_view name);
    std::vector<std::string> actions() const;

    float action_get_deadzone(std::string_view name) const;
    void action_set_deadzone(std::string_view name, float deadzone);

    // Adding an input the action already holds does nothing; unknown actions are ignored.
    void action_add_event(std::string_view name, const ActionInput& input);
    bool action_has_event(std::string_view name, const ActionInput& input) const;
    void action_erase_event(std::string_view name, const ActionInput& input);
    void action_erase_events(std::string_view name);
    std::vector<ActionInput> action_get_events(std::string_view name) const;

    // Whether the event is one of the action's inputs; empty when not. A release, or an axis inside the
    // dead zone, matches with pressed false. Echoes (key repeats) match like presses.
    std::optional<ActionMatch> event_match(const InputEvent& event, std::string_view action) const;
    bool event_is_action(const InputEvent& event, std::string_view action) const {
        return event_match(event, action).has_value();
    }
    bool event_is_action_pressed(const InputEvent& event, std::string_view action,
                                 bool allow_echo = false) const;
    bool event_is_action_released(const InputEvent& event, std::string_view action) const;

    // Every action the event belongs to, in registration order, with the matching input's index.
    template <class Fn>  // Fn(const std::string& action, int input_index, const ActionMatch&)
    void for_each_match(const InputEvent& event, Fn&& fn) const {
        for (const Action& a : actions_) {
            for (size_t i = 0; i < a.inputs.size(); ++i) {
                if (input_matches(a.inputs[i], event)) {
                    fn(a.name, int(i), match_of(a, a.inputs[i], event));
                    break;
                }
            }
        }
    }

    // Which of the action's inputs the event is, by index into action_get_events; -1 when none.
    int matching_input(const InputEvent& event, std::string_view action) const;

  private:
    struct Action {
        std::string name;
        float deadzone = DEFAULT_DEADZONE;
        std::vector<ActionInput> inputs;
    };
    static ActionMatch match_of(const Action& a, const ActionInput& in, const InputEvent& event);
    const Action* find(std::string_view name) const;
    Action* find(std::string_view name);

    std::vector<Action> actions_;  // few actions: a list keeps registration order cheaply
};

}  // namespace eng
