/*
 * Keeps a list of named actions with their bound inputs and works out what a single event means
 * for an action. An event query finds the action by name, takes the first bound input that
 * input_matches accepts, and lets match_of compute the pressed state and strengths. Nothing is
 * remembered between events, so the answers describe the event alone and not whether an action is
 * currently held.
 */
#include "engine/input/input_map.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// The wildcard works on the binding's side only: a binding for controller 0 does not match an
// event whose device is DEVICE_ANY.
bool device_matches(int wanted, int device) {
    return wanted == DEVICE_ANY || wanted == device;
}
}  // namespace

// Compares identity only, not pressed state, axis value or axis_sign. That is how releases and
// centred axes still match, and a stick pushed to the unbound side reaches match_of, which reports
// it as not pressed.
bool input_matches(const ActionInput& input, const InputEvent& e) {
    switch (input.kind) {
        case ActionInput::Kind::PhysicalKey:
            return e.type == InputEvent::Type::Key && e.scancode == input.code;
        case ActionInput::Kind::Keycode:
            // Key events built without a keycode carry 0, so a binding with code 0 would otherwise
            // match all of them.
            return e.type == InputEvent::Type::Key && input.code != 0 && e.keycode == input.code;
        case ActionInput::Kind::MouseButton:
            return e.type == InputEvent::Type::MouseButton && e.button == input.code;
        case ActionInput::Kind::JoyButton:
            return e.type == InputEvent::Type::JoyButton && e.button == input.code &&
                   device_matches(input.device, e.device);
        case ActionInput::Kind::JoyAxis:
            return e.type == InputEvent::Type::JoyAxis && e.axis == input.code &&
                   device_matches(input.device, e.device);
    }
    return false;
}

void InputMap::add_action(const std::string& name, float deadzone) {
    // Keeps names unique, which find relies on because it stops at the first hit.
    if (Action* a = find(name)) {
        a->deadzone = deadzone;
        return;
    }
    actions_.push_back({name, deadzone, {}});
}

bool InputMap::has_action(std::string_view name) const {
    return find(name) != nullptr;
}

void InputMap::erase_action(std::string_view name) {
    std::erase_if(actions_, [&](const Action& a) { return a.name == name; });
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> out;
    for (const Action& a : actions_) out.push_back(a.name);
    return out;
}

float InputMap::action_get_deadzone(std::string_view name) const {
    const Action* a = find(name);
    return a ? a->deadzone : DEFAULT_DEADZONE;
}

void InputMap::action_set_deadzone(std::string_view name, float deadzone) {
    if (Action* a = find(name)) a->deadzone = deadzone;
}

void InputMap::action_add_event(std::string_view name, const ActionInput& input) {
    Action* a = find(name);
    // Equality covers every field, so the same button bound for controller 0 and for DEVICE_ANY
    // makes two separate inputs.
    if (!a || std::find(a->inputs.begin(), a->inputs.end(), input) != a->inputs.end()) return;
    a->inputs.push_back(input);
}

bool InputMap::action_has_event(std::string_view name, const ActionInput& input) const {
    const Action* a = find(name);
    return a && std::find(a->inputs.begin(), a->inputs.end(), input) != a->inputs.end();
}

void InputMap::action_erase_event(std::string_view name, const ActionInput& input) {
    // Needs an exact match, device included. Inputs after the erased one move down, so indices
    // from matching_input taken earlier no longer hold.
    if (Action* a = find(name)) std::erase(a->inputs, input);
}

void InputMap::action_erase_events(std::string_view name) {
    if (Action* a = find(name)) a->inputs.clear();
}

std::vector<ActionInput> InputMap::action_get_events(std::string_view name) const {
    const Action* a = find(name);
    return a ? a->inputs : std::vector<ActionInput>{};
}

int InputMap::matching_input(const InputEvent& event, std::string_view action) const {
    const Action* a = find(action);
    if (!a) return -1;
    for (size_t i = 0; i < a->inputs.size(); ++i) {
        if (input_matches(a->inputs[i], event)) return int(i);
    }
    return -1;
}

// Empty both for an unknown action and for an event that is none of its inputs.
std::optional<ActionMatch> InputMap::event_match(const InputEvent& event, std::string_view action) const {
    const Action* a = find(action);
    if (!a) return std::nullopt;
    int i = matching_input(event, action);
    if (i < 0) return std::nullopt;
    return match_of(*a, a->inputs[size_t(i)], event);
}

// Example for an axis bound with sign -1 and dead zone 0.5: the value -0.8 becomes 0.8 raw, is
// pressed, and has strength (0.8 - 0.5) / 0.5 = 0.6. The value 0.8 becomes -0.8, is clamped to 0
// and is not pressed.
ActionMatch InputMap::match_of(const Action& a, const ActionInput& in, const InputEvent& event) {
    ActionMatch m;
    if (in.kind == ActionInput::Kind::JoyAxis) {
        // Only the bound side counts; a non-finite value from a broken source counts as centred.
        float v = std::isfinite(event.axis_value) ? event.axis_value * float(in.axis_sign) : 0.0f;
        v = std::clamp(v, 0.0f, 1.0f);
        m.raw_strength = v;
        // Staying below 1 keeps the division below from reaching zero and lets a fully pushed axis
        // still press the action.
        float dz = std::clamp(a.deadzone, 0.0f, 0.999f);
        // Strictly greater, so a centred axis is not pressed even with a dead zone of 0.
        if (v > dz) {
            m.pressed = true;
            m.strength = std::clamp((v - dz) / (1.0f - dz), 0.0f, 1.0f);
        }
    } else {
        m.pressed = event.pressed;
        float s = event.type == InputEvent::Type::JoyButton ? std::clamp(event.pressure, 0.0f, 1.0f) : 1.0f;
        // A pressed button that reports no pressure still counts as full strength; otherwise it
        // would be pressed with strength 0.
        if (event.type == InputEvent::Type::JoyButton && event.pressed && s <= 0.0f) s = 1.0f;
        m.raw_strength = m.pressed ? s : 0.0f;
        m.strength = m.raw_strength;
    }
    return m;
}

bool InputMap::event_is_action_pressed(const InputEvent& event, std::string_view action,
                                       bool allow_echo) const {
    if (event.echo && !allow_echo) return false;
    auto m = event_match(event, action);
    return m && m->pressed;
}

// Also true for an axis event inside the dead zone, even if the action was never pressed before,
// so callers wanting the moment of release must keep the earlier state themselves.
bool InputMap::event_is_action_released(const InputEvent& event, std::string_view action) const {
    auto m = event_match(event, action);
    return m && !m->pressed;
}

// The pointer goes into actions_, so adding or erasing an action can invalidate it.
const InputMap::Action* InputMap::find(std::string_view name) const {
    for (const Action& a : actions_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

InputMap::Action* InputMap::find(std::string_view name) {
    return const_cast<Action*>(std::as_const(*this).find(name));
}

}  // namespace eng
