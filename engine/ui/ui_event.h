// What the interface makes of an input event: the navigation meaning (ui_up, ui_accept...) and, for
// pointers, the position in the receiving control's own frame.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace eng {
class InputMap;
}

namespace eng::ui {

enum class UiAction { None, Up, Down, Left, Right, Accept, Cancel, FocusNext, FocusPrevious };

struct UiActionEvent {
    UiAction action = UiAction::None;
    bool pressed = false;
    bool echo = false;
};

// Decides which navigation action (if any) an event is.
using ActionResolver = std::function<UiActionEvent(const InputEvent&)>;

// Arrows, Enter/keypad Enter/Space, Escape, Tab/Shift+Tab, controller d-pad, A (accept) and B (cancel).
UiActionEvent default_ui_action(const InputEvent& event);
// The actions "ui_up", "ui_down", "ui_left", "ui_right", "ui_accept", "ui_cancel", "ui_focus_next" and
// "ui_focus_prev" of an input map. The map must outlive the resolver.
ActionResolver input_map_resolver(const InputMap& map);

struct GuiEvent {
    const InputEvent& input;
    Vec2 local{0.0f};  // pointer position in the control's frame (pointer events only)
    UiActionEvent action;
};

// SDL scancodes the text field and navigation read (kept here so controls need no SDL header).
namespace scancode {
inline constexpr int RETURN = 40, ESCAPE = 41, BACKSPACE = 42, TAB = 43, SPACE = 44, RIGHT = 79, LEFT = 80,
                     DOWN = 81, UP = 82, HOME = 74, END = 77, DELETE = 76, KP_ENTER = 88;
}
// SDL game-controller buttons.
namespace joy {
inline constexpr int A = 0, B = 1, DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13, DPAD_RIGHT = 14;
}

}  // namespace eng::ui
