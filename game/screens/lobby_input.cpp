// What every device's input does in the lobby: controller and phone buttons and the left stick, the
// keyboard's fixed keys, the system's back request; touch and mouse work through the panels' buttons.
#include <SDL_scancode.h>

#include <cmath>

#include "engine/core/utf8.h"
#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/ui_kit.h"
#include "game/screens/lobby.h"

namespace pf {

// Returns -1 for a key the lobby does not read, and on_input uses that answer twice: to let the
// back action through and to leave the key to others. No key gives START, X, L1 or R1, so a
// keyboard player starts the match with A, once every slot is ready.
int Lobby::key_button(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            return A;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE:
            return B;
        case SDL_SCANCODE_TAB:
            return Y;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return LEFT;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return RIGHT;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return UP;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return DOWN;
        default:
            return -1;
    }
}

std::string Lobby::_device_name(int device) const {
    if (is_phone(device)) return "TELEFOON";
    if (device == DEVICE_TOUCH) return "TOUCHSCHERM";
    if (device == DEVICE_KEYBOARD) return "TOETSENBORD";
    std::string name;
    // Upper-cased by character rather than by byte, so the tests below need one spelling:
    // "DualSense" is found as "DUALSENSE".
    for (char32_t c : eng::utf8_decode(game_.platform().controller_info(device).name))
        eng::utf8_append(name, eng::upper_case(c));
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (has("PS5") || has("DUALSENSE")) return "PS5-CONTROLLER";
    if (has("PS4") || has("DUALSHOCK") || has("PS3")) return "PS-CONTROLLER";
    if (has("XBOX")) return "XBOX-CONTROLLER";
    std::string text = UiKit::t("CONTROLLER %d");
    const size_t at = text.find("%d");
    // Device numbers count from 0 and the label from 1, so device 0 reads "CONTROLLER 1". A
    // translation without %d stays as it is.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(device + 1));
    return text;
}

void Lobby::_device_button(int device, int b) {
    const int at = _slot_of_device(device);
    if (at < 0) {
        // Without a slot any button joins, except START once somebody has joined: that tries to
        // start the match.
        if (b == START && _joined_count() > 0)
            _try_start();
        else
            join(device);
        return;
    }
    LobbySlot& s = slots_[size_t(at)];
    // The open name keyboard takes all of the slot's buttons. This test has to stay ahead of START
    // below, or START would try to start the match instead of saving the name.
    if (s.kb_open) {
        _kb_button(at, b);
        return;
    }
    if (b == START) {
        _try_start();
        return;
    }
    // A ready slot is locked: B unlocks it, A starts once all are ready, and the car, paint, name
    // and mode buttons do nothing.
    if (s.ready) {
        if (b == A && _all_ready()) _try_start();
        if (b == B) set_ready(at, false);
        return;
    }
    switch (b) {
        case A:
            set_ready(at, true);
            break;
        case B:
            leave(at);
            break;
        case Y:
            _open_kb(at);
            break;
        case X:
            if (_team_choice())
                team_toggle(at);
            else
                paint_step(at, 1);
            break;
        case L1:
            mode_step(-1);
            break;
        case R1:
            mode_step(1);
            break;
        case LEFT:
            step(at, -1);
            break;
        case RIGHT:
            step(at, 1);
            break;
        case UP:
            paint_step(at, -1);
            break;
        case DOWN:
            paint_step(at, 1);
            break;
        default:
            break;
    }
}

// Turns the stick into single button presses. Past STICK_STEP a direction latches; between
// STICK_HOLD and STICK_STEP the latched one stays, so a stick trembling around the threshold gives
// one step and not several.
void Lobby::_stick(int device, int axis, float v) {
    std::map<int, int>& latches = axis == 0 ? axis_latch_ : axis_latch_y_;
    int& latched = latches[device];
    int dir = 0;
    if (v > STICK_STEP)
        dir = 1;
    else if (v < -STICK_STEP)
        dir = -1;
    else if (std::fabs(v) > STICK_HOLD)
        dir = latched;
    if (dir == latched) return;
    latched = dir;
    // The latch is updated before this test, so a device without a slot never joins by its stick,
    // and a stick already held while joining gives no step until its direction changes.
    if (dir == 0 || _slot_of_device(device) < 0) return;
    if (axis == 0)
        _device_button(device, dir > 0 ? RIGHT : LEFT);
    else
        _device_button(device, dir > 0 ? DOWN : UP);
}

bool Lobby::on_input(const eng::InputEvent& ev) {
    if (left_ || !tree()) return false;
    using Type = eng::InputEvent::Type;
    const eng::InputMap& map = eng::InputServer::of(*tree()).map();
    // The system's back request comes as the back action, not as one of the keys the lobby reads.
    if (ev.type == Type::Key && key_button(ev.scancode) < 0 && map.event_match(ev, "ui_cancel")) {
        // The release and the repeats are consumed too, so holding back acts once.
        if (!ev.pressed || ev.echo) return true;
        for (int i = 0; i < SLOTS; ++i)
            if (slots_[size_t(i)].kb_open) {
                // One back press closes one keyboard, the lowest open slot's, without saving. Only
                // with none open does back leave the lobby.
                _close_kb(i, false);
                return true;
            }
        _back();
        return true;
    }
    if (ev.type == Type::JoyButton && ev.device >= 0) {
        if (!ev.pressed) return false;
        _device_button(ev.device, ev.button);
        return true;
    }
    if (ev.type == Type::JoyAxis && (ev.axis == eng::JOY_AXIS_LEFT_X || ev.axis == eng::JOY_AXIS_LEFT_Y)) {
        _stick(ev.device, ev.axis, ev.axis_value);
        return true;
    }
    if (ev.type == Type::Key && ev.pressed && !ev.echo) {
        // A focused text field gets the keys first. Without this, typing an A would also step to
        // another car and Backspace would act as B.
        if (dynamic_cast<eng::ui::LineEdit*>(tree()->ext<eng::ui::UiRoot>().focus_owner())) return false;
        const int b = key_button(ev.scancode);
        if (b < 0) return false;
        _device_button(DEVICE_KEYBOARD, b);
        return true;
    }
    return false;
}

}  // namespace pf
