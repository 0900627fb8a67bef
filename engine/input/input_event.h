// One input event of any kind, as a plain value: the pipeline, the actions, the interface controls and
// the game all read this one type. Codes are SDL's (scancodes, keycodes, game-controller buttons/axes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace eng {

// Mouse buttons, numbered as SDL numbers them; the wheel arrives as presses of 4..7.
enum MouseButton : int {
    MOUSE_BUTTON_LEFT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
    MOUSE_BUTTON_RIGHT = 3,
    MOUSE_BUTTON_WHEEL_UP = 4,
    MOUSE_BUTTON_WHEEL_DOWN = 5,
    MOUSE_BUTTON_WHEEL_LEFT = 6,
    MOUSE_BUTTON_WHEEL_RIGHT = 7,
};
// Controller buttons and axes in the standard game-controller layout (same numbers as SDL's).
enum JoyButton : int {
    JOY_BUTTON_A = 0,
    JOY_BUTTON_B,
    JOY_BUTTON_X,
    JOY_BUTTON_Y,
    JOY_BUTTON_BACK,
    JOY_BUTTON_GUIDE,
    JOY_BUTTON_START,
    JOY_BUTTON_LEFT_STICK,
    JOY_BUTTON_RIGHT_STICK,
    JOY_BUTTON_LEFT_SHOULDER,
    JOY_BUTTON_RIGHT_SHOULDER,
    JOY_BUTTON_DPAD_UP,
    JOY_BUTTON_DPAD_DOWN,
    JOY_BUTTON_DPAD_LEFT,
    JOY_BUTTON_DPAD_RIGHT,
    JOY_BUTTON_MISC1,
    JOY_BUTTON_PADDLE1,
    JOY_BUTTON_PADDLE2,
    JOY_BUTTON_PADDLE3,
    JOY_BUTTON_PADDLE4,
    JOY_BUTTON_TOUCHPAD,
    JOY_BUTTON_COUNT
};
enum JoyAxis : int {
    JOY_AXIS_LEFT_X = 0,
    JOY_AXIS_LEFT_Y,
    JOY_AXIS_RIGHT_X,
    JOY_AXIS_RIGHT_Y,
    JOY_AXIS_TRIGGER_LEFT,
    JOY_AXIS_TRIGGER_RIGHT,
    JOY_AXIS_COUNT
};

inline constexpr int mouse_button_mask(int button) {
    // Mice report button numbers up to 255; those past the mask's bits are held in no mask.
    return button > 0 && button <= 31 ? 1 << (button - 1) : 0;
}

// Device numbers of events that are not controllers (controllers count from 0); a query for
// DEVICE_ANY matches every source.
inline constexpr int DEVICE_TOUCH = -1;
inline constexpr int DEVICE_KEYBOARD_MOUSE = -2;
inline constexpr int DEVICE_ANY = -99;

// Marks the engine itself puts on events it makes.
inline constexpr const char* MARK_EMULATED_FROM_TOUCH = "emulated_from_touch";

struct InputEvent {
    enum class Type {
        None,
        Key,            // scancode, keycode, text (when the key prints one), pressed, echo
        Text,           // text typed (UTF-8), from the system's text input; no key state
        MouseButton,    // button, pressed, position, button_mask, double_click, factor (wheel)
        MouseMotion,    // position, relative, button_mask
        Touch,          // index (finger), position, pressed
        TouchDrag,      // index, position, relative
        JoyButton,      // device, button (standard layout 0..20), pressed, pressure
        JoyAxis,        // device, axis (0..5: left x/y, right x/y, left/right trigger), axis_value -1..1
        JoyConnection,  // device, connected
    };

    Type type = Type::None;

    // Controller id (0 and above) for Joy*; DEVICE_KEYBOARD_MOUSE for keys and mouse; DEVICE_TOUCH for touch.
    int device = DEVICE_KEYBOARD_MOUSE;
    bool pressed = false;
    bool echo = false;  // key repeat

    // Key
    int scancode = 0;  // physical position (SDL_Scancode)
    int keycode = 0;   // what the layout prints there (SDL_Keycode)
    uint16_t modifiers = 0;
    std::string text;  // UTF-8 typed text of Text events (keys carry none; typing arrives as Text)

    // Mouse and touch
    int button = 0;       // mouse button or controller button
    int button_mask = 0;  // mouse buttons held, by mouse_button_mask()
    int index = 0;        // finger
    Vec2 position{0.0f};  // window pixels
    Vec2 relative{0.0f};
    bool double_click = false;
    float factor = 1.0f;  // wheel amount

    // Controller
    float pressure = 0.0f;  // buttons: 1 while pressed
    int axis = 0;
    float axis_value = 0.0f;
    bool connected = false;

    // Per-event values, e.g. "pf_translated" on program-made controller button events.
    Dictionary marks;

    bool has_mark(std::string_view name) const { return marks.get(name).truthy(); }
    InputEvent& mark(std::string_view name, Variant value = true) {
        marks.set(name, std::move(value));
        return *this;
    }

    bool is_key() const { return type == Type::Key; }
    bool is_joy() const { return type == Type::JoyButton || type == Type::JoyAxis; }
    bool is_pointer() const {
        return type == Type::MouseButton || type == Type::MouseMotion || type == Type::Touch ||
               type == Type::TouchDrag;
    }
    // Presses and releases of anything (key, mouse, touch, controller button); false for motion.
    bool is_button_like() const {
        return type == Type::Key || type == Type::MouseButton || type == Type::Touch ||
               type == Type::JoyButton;
    }
    bool is_emulated_from_touch() const { return has_mark(MARK_EMULATED_FROM_TOUCH); }
    // The press a control should act on for clicks and taps: a left mouse press, real or made from the
    // first finger. Touch events themselves are never primary, so one tap never clicks twice.
    bool is_primary_pointer_press() const {
        return type == Type::MouseButton && button == MOUSE_BUTTON_LEFT && pressed;
    }

    // Builders for events made by the program or by tests.
    static InputEvent key(int scancode, bool pressed, int keycode = 0, bool echo = false);
    static InputEvent text_input(std::string utf8);
    static InputEvent mouse_button(int button, bool pressed, Vec2 position, int button_mask = -1);
    static InputEvent mouse_motion(Vec2 position, Vec2 relative, int button_mask = 0);
    static InputEvent touch(int index, bool pressed, Vec2 position);
    static InputEvent touch_drag(int index, Vec2 position, Vec2 relative);
    static InputEvent joy_button(int device, int button, bool pressed, float pressure = -1.0f);
    static InputEvent joy_axis(int device, int axis, float value);
    static InputEvent joy_connection(int device, bool connected);

    // Short readable form for logs and test messages: "Key(sc=26 down)", "JoyButton(dev=0 b=1 up)".
    std::string to_text() const;
};

}  // namespace eng
