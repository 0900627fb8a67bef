/*
 * Turns the state of keyboards, pads and touch into one steer, throttle and boost reading per car.
 * read_car_controls picks the reader by device and player count, then forces the result into
 * range; horn_held makes a similar choice for the horn. Both see input only through ControlSource,
 * and LiveControlSource answers it from the game and the engine's input server.
 */
#include "game/match/car_input.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/input/input_server.h"
#include "game/core/device_ids.h"
#include "game/core/game.h"

namespace pf {

// Values outside the zone pass unscaled, so the output jumps from 0 to STICK_DEAD_ZONE at the edge
// instead of rising from 0.
double apply_dead_zone(double v) {
    return std::fabs(v) < STICK_DEAD_ZONE ? 0.0 : v;
}

namespace {

CarControls all_local(const ControlSource& s) {
    CarControls c;
    c.steer = s.action_strength("steer_right") - s.action_strength("steer_left");
    // The stronger input wins and the two are not added: a key at -1 beats a touch of 0.4, and a
    // tie stays with the action.
    if (std::fabs(s.touch_steer()) > std::fabs(c.steer)) c.steer = s.touch_steer();
    c.throttle = s.action_strength("accelerate") - s.action_strength("brake");
    if (std::fabs(s.touch_throttle()) > std::fabs(c.throttle)) c.throttle = s.touch_throttle();
    c.boost = s.action_held("boost") || s.touch_boost();
    return c;
}

CarControls pad(const ControlSource& s, int d) {
    CarControls c;
    c.steer = apply_dead_zone(s.pad_axis(d, eng::JOY_AXIS_LEFT_X));
    // The D-pad overrides the stick completely, and left wins if both directions are reported.
    if (s.pad_pressed(d, eng::JOY_BUTTON_DPAD_LEFT))
        c.steer = -1.0;
    else if (s.pad_pressed(d, eng::JOY_BUTTON_DPAD_RIGHT))
        c.steer = 1.0;
    // Trigger and button count as one pedal, the stronger of the two. Full gas with the brake at
    // 0.3 gives a throttle of 0.7.
    double gas = std::max(apply_dead_zone(s.pad_axis(d, eng::JOY_AXIS_TRIGGER_RIGHT)),
                          s.pad_pressed(d, eng::JOY_BUTTON_A) ? 1.0 : 0.0);
    double brake = std::max(apply_dead_zone(s.pad_axis(d, eng::JOY_AXIS_TRIGGER_LEFT)),
                            s.pad_pressed(d, eng::JOY_BUTTON_X) ? 1.0 : 0.0);
    c.throttle = gas - brake;
    c.boost = s.pad_pressed(d, eng::JOY_BUTTON_RIGHT_SHOULDER) || s.pad_pressed(d, eng::JOY_BUTTON_B);
    return c;
}

CarControls keyboard(const ControlSource& s) {
    // Two keys for one direction count once, and opposite directions cancel to 0.
    auto held = [&](int a, int b) { return s.key_held(a) || s.key_held(b) ? 1.0 : 0.0; };
    CarControls c;
    c.steer = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
    c.throttle = held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
    c.boost =
        s.key_held(SDL_SCANCODE_SPACE) || s.key_held(SDL_SCANCODE_LSHIFT) || s.key_held(SDL_SCANCODE_RSHIFT);
    return c;
}

}  // namespace

CarControls read_car_controls(const ControlSource& src, int device, int human_count) {
    CarControls c;
    // A lone player may use every local device, whichever one was assigned, so the count is tested
    // before the device's own branch.
    if (device == DEVICE_ANY || human_count <= 1) {
        c = all_local(src);
    } else if (device >= 0) {
        c = pad(src, device);
    } else if (device == DEVICE_TOUCH) {
        c = {src.touch_steer(), src.touch_throttle(), src.touch_boost()};
    } else if (device == DEVICE_KEYBOARD) {
        c = keyboard(src);
    }
    // The LAN input of a client's car arrives through the network room; until then it stands still.
    c.steer = std::clamp(std::isfinite(c.steer) ? c.steer : 0.0, -1.0, 1.0);
    // The finite test comes first because clamp would let a NaN through; such a value becomes 0.
    c.throttle = std::clamp(std::isfinite(c.throttle) ? c.throttle : 0.0, -1.0, 1.0);
    return c;
}

// Reports whether the horn is down, not a new press. CarCommand's horn means a new press, so the
// caller has to compare with the step before.
bool horn_held(const ControlSource& src, int device, int human_count) {
    if (device == DEVICE_ANY || human_count <= 1) return src.action_held("horn");
    if (device >= 0)
        return src.pad_pressed(device, eng::JOY_BUTTON_Y) ||
               src.pad_pressed(device, eng::JOY_BUTTON_LEFT_SHOULDER);
    if (device == DEVICE_KEYBOARD) return src.key_held(SDL_SCANCODE_H);
    return false;
}

// Buttons are asked of the game by logical number, while axes, keys and actions come straight from
// the input server's state.
bool LiveControlSource::pad_pressed(int device, int logical_button) const {
    return game_.is_pad_pressed(device, logical_button);
}
double LiveControlSource::pad_axis(int device, int axis) const {
    return eng::InputServer::of(tree_).state().get_joy_axis(device, axis);
}
bool LiveControlSource::key_held(int scancode) const {
    return eng::InputServer::of(tree_).state().is_key_pressed(scancode);
}
double LiveControlSource::action_strength(std::string_view action) const {
    return eng::InputServer::of(tree_).state().get_action_strength(action);
}
bool LiveControlSource::action_held(std::string_view action) const {
    return eng::InputServer::of(tree_).state().is_action_pressed(action);
}
double LiveControlSource::touch_steer() const {
    return game_.touch().touch_steer;
}
double LiveControlSource::touch_throttle() const {
    return game_.touch().touch_throttle;
}
bool LiveControlSource::touch_boost() const {
    return game_.touch().touch_boost;
}

}  // namespace pf
