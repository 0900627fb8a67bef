/*
 * Builds input events as plain values and turns one into a short line of text. Each builder starts
 * from a default InputEvent, sets the type and fills in the fields that type uses, so the rest
 * keep their defaults. Values are stored as given, without range checks; InputMap clamps axis
 * values and pressures when it matches an event against an action.
 */
#include "engine/input/input_event.h"

#include <cstdio>

namespace eng {

InputEvent InputEvent::key(int scancode, bool pressed, int keycode, bool echo) {
    InputEvent e;
    e.type = Type::Key;
    e.scancode = scancode;
    e.keycode = keycode;
    e.pressed = pressed;
    e.echo = echo;
    return e;
}

InputEvent InputEvent::text_input(std::string utf8) {
    InputEvent e;
    e.type = Type::Text;
    e.text = std::move(utf8);
    return e;
}

InputEvent InputEvent::mouse_button(int button, bool pressed, Vec2 position, int button_mask) {
    InputEvent e;
    e.type = Type::MouseButton;
    e.button = button;
    e.pressed = pressed;
    e.position = position;
    // A negative mask, the default argument, means the caller gave none. It is then derived from
    // this button alone: pressing button 3 gives 1 << 2 = 4, and a release gives 0. An explicit 0
    // is kept.
    e.button_mask = button_mask >= 0 ? button_mask : (pressed ? mouse_button_mask(button) : 0);
    return e;
}

InputEvent InputEvent::mouse_motion(Vec2 position, Vec2 relative, int button_mask) {
    InputEvent e;
    e.type = Type::MouseMotion;
    e.position = position;
    e.relative = relative;
    e.button_mask = button_mask;
    return e;
}

InputEvent InputEvent::touch(int index, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = Type::Touch;
    // Set by hand because a default event carries DEVICE_KEYBOARD_MOUSE.
    e.device = DEVICE_TOUCH;
    e.index = index;
    e.pressed = pressed;
    e.position = position;
    return e;
}

// Leaves pressed false although the finger is down, so test the type of a drag, not its pressed
// flag.
InputEvent InputEvent::touch_drag(int index, Vec2 position, Vec2 relative) {
    InputEvent e;
    e.type = Type::TouchDrag;
    e.device = DEVICE_TOUCH;
    e.index = index;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::joy_button(int device, int button, bool pressed, float pressure) {
    InputEvent e;
    e.type = Type::JoyButton;
    e.device = device;
    e.button = button;
    e.pressed = pressed;
    // Negative pressure means not given and becomes 1 for a press, 0 for a release. An explicit 0
    // on a press stays 0 here, and InputMap::match_of later counts it as full strength.
    e.pressure = pressure >= 0.0f ? pressure : (pressed ? 1.0f : 0.0f);
    return e;
}

InputEvent InputEvent::joy_axis(int device, int axis, float value) {
    InputEvent e;
    e.type = Type::JoyAxis;
    e.device = device;
    e.axis = axis;
    e.axis_value = value;
    return e;
}

InputEvent InputEvent::joy_connection(int device, bool connected) {
    InputEvent e;
    e.type = Type::JoyConnection;
    e.device = device;
    e.connected = connected;
    return e;
}

std::string InputEvent::to_text() const {
    // Has no initial contents, so each type must either fill it or return early, and a new type
    // needs its own case.
    char buf[160];
    const char* ud = pressed ? "down" : "up";
    switch (type) {
        case Type::None:
            return "None";
        case Type::Key:
            std::snprintf(buf, sizeof buf, "Key(sc=%d kc=%d %s%s)", scancode, keycode, ud,
                          echo ? " echo" : "");
            break;
        case Type::Text:
            // Returned directly because typed text can be any length, and snprintf would cut it to
            // the buffer.
            return "Text(" + text + ")";
        case Type::MouseButton:
            std::snprintf(buf, sizeof buf, "MouseButton(b=%d %s at %.0f,%.0f)", button, ud, position.x,
                          position.y);
            break;
        case Type::MouseMotion:
            std::snprintf(buf, sizeof buf, "MouseMotion(%.0f,%.0f)", position.x, position.y);
            break;
        case Type::Touch:
            std::snprintf(buf, sizeof buf, "Touch(i=%d %s at %.0f,%.0f)", index, ud, position.x, position.y);
            break;
        case Type::TouchDrag:
            std::snprintf(buf, sizeof buf, "TouchDrag(i=%d at %.0f,%.0f)", index, position.x, position.y);
            break;
        case Type::JoyButton:
            std::snprintf(buf, sizeof buf, "JoyButton(dev=%d b=%d %s)", device, button, ud);
            break;
        case Type::JoyAxis:
            std::snprintf(buf, sizeof buf, "JoyAxis(dev=%d a=%d v=%.3f)", device, axis, axis_value);
            break;
        case Type::JoyConnection:
            std::snprintf(buf, sizeof buf, "JoyConnection(dev=%d %s)", device, connected ? "on" : "off");
            break;
    }
    return buf;
}

}  // namespace eng
