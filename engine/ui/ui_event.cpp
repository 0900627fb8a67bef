/*
 * Turns input events into navigation actions, either from a fixed set of keys and controller
 * buttons or from the named actions of an input map. Both ways fit ActionResolver, so UiRoot can
 * hold either one and call it for events that are not pointer events. An event without a
 * navigation meaning comes back as UiAction::None.
 */
#include "engine/ui/ui_event.h"

#include "engine/input/input_map.h"

namespace eng::ui {

namespace {
constexpr uint16_t SHIFT_MASK = 0x0001 | 0x0002;  // SDL's KMOD_LSHIFT | KMOD_RSHIFT
}

UiActionEvent default_ui_action(const InputEvent& e) {
    // Pressed and echo are copied whatever the event means, so releasing Enter gives Accept with
    // pressed false, and an unmapped key gives None with pressed possibly true. Callers must check
    // both fields. Stick motion has no case here and stays None.
    UiActionEvent out{UiAction::None, e.pressed, e.echo};
    if (e.type == InputEvent::Type::Key) {
        switch (e.scancode) {
            case scancode::UP:
                out.action = UiAction::Up;
                break;
            case scancode::DOWN:
                out.action = UiAction::Down;
                break;
            case scancode::LEFT:
                out.action = UiAction::Left;
                break;
            case scancode::RIGHT:
                out.action = UiAction::Right;
                break;
            case scancode::RETURN:
            case scancode::KP_ENTER:
            case scancode::SPACE:
                out.action = UiAction::Accept;
                break;
            case scancode::ESCAPE:
                out.action = UiAction::Cancel;
                break;
            case scancode::TAB:
                // Either Shift key is enough, as the mask test is non-zero for one bit or both.
                out.action = (e.modifiers & SHIFT_MASK) ? UiAction::FocusPrevious : UiAction::FocusNext;
                break;
            default:
                break;
        }
    } else if (e.type == InputEvent::Type::JoyButton) {
        switch (e.button) {
            case joy::DPAD_UP:
                out.action = UiAction::Up;
                break;
            case joy::DPAD_DOWN:
                out.action = UiAction::Down;
                break;
            case joy::DPAD_LEFT:
                out.action = UiAction::Left;
                break;
            case joy::DPAD_RIGHT:
                out.action = UiAction::Right;
                break;
            case joy::A:
                out.action = UiAction::Accept;
                break;
            case joy::B:
                out.action = UiAction::Cancel;
                break;
            default:
                break;
        }
    }
    return out;
}

ActionResolver input_map_resolver(const InputMap& map) {
    // The lambda keeps a reference to the map, not a copy, so later changes to the map's bindings
    // take effect at once.
    return [&map](const InputEvent& e) {
        static constexpr std::pair<const char*, UiAction> NAMES[] = {
            {"ui_up", UiAction::Up},
            {"ui_down", UiAction::Down},
            {"ui_left", UiAction::Left},
            {"ui_right", UiAction::Right},
            {"ui_accept", UiAction::Accept},
            {"ui_cancel", UiAction::Cancel},
            {"ui_focus_next", UiAction::FocusNext},
            {"ui_focus_prev", UiAction::FocusPrevious},
        };
        // Table order settles ties: an event bound to both ui_up and ui_accept resolves to Up.
        for (const auto& [name, action] : NAMES) {
            if (map.event_is_action_pressed(e, name, true)) return UiActionEvent{action, true, e.echo};
            if (map.event_is_action_released(e, name)) return UiActionEvent{action, false, false};
        }
        // None with pressed false is also what lets UiRoot unlatch a controller axis.
        return UiActionEvent{};
    };
}

}  // namespace eng::ui
