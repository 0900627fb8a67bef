/*
 * Translates controller buttons and stored keys before later input stages see them. The handler
 * registered on entering the tree notes the controller used, deals with the back request, then
 * lets decide choose. A chosen replacement is injected at once and the original is reported as
 * consumed.
 */
#include "game/core/pad_catcher.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"

namespace pf {

PadCatcher::PadCatcher(Game& game) : eng::Node(NODE_NAME), game_(game) {
    process_mode = eng::ProcessMode::Always;
}

int PadCatcher::logical_button(const std::map<int, int>& table, int raw) {
    auto it = table.find(raw);
    if (it != table.end()) return it->second;
    // A raw button that is no key of the table but is another one's target moves to MISC1, so two
    // buttons never act as one. With the table 1 -> 0, raw 1 gives 0, raw 0 gives MISC1 and raw 5
    // stays 5.
    for (const auto& [r, logical] : table)
        if (logical == raw) return eng::JOY_BUTTON_MISC1;
    return raw;
}

PadCatcher::Decision PadCatcher::decide(const eng::InputEvent& ev, const Game& game) {
    Decision d;
    // The mark stops a second translation: with 1 -> 0, an injected 0 would otherwise turn into
    // MISC1. During a capture raw numbers must pass unchanged.
    if (ev.has_mark(MARK_TRANSLATED) || game.pad_capture_active()) return d;
    if (ev.type == eng::InputEvent::Type::JoyButton) {
        std::map<int, int> table = game.pad_table(ev.device);
        if (table.empty()) return d;
        int logical = logical_button(table, ev.button);
        if (logical == ev.button) return d;
        eng::InputEvent out = eng::InputEvent::joy_button(ev.device, logical, ev.pressed, ev.pressure);
        out.mark(MARK_TRANSLATED);
        d.consume = true;
        d.inject = out;
        return d;
    }
    if (ev.type == eng::InputEvent::Type::Key && !ev.echo && !game.pads().pad_keys.empty()) {
        int code = ev.keycode != 0 ? ev.keycode : ev.scancode;
        for (const auto& [name, stored] : game.pads().pad_keys) {
            int64_t c = stored.as_int();
            // Stored values of zero or below never match a key.
            if (c <= 0 || c != code) continue;
            int button = name == "a" ? eng::JOY_BUTTON_A : name == "b" ? eng::JOY_BUTTON_B : -1;
            if (button < 0) continue;
            int device = game.pads().last_joy_device < 0 ? 0 : game.pads().last_joy_device;
            // The release is translated like the press, so the button does not stay held.
            eng::InputEvent out = eng::InputEvent::joy_button(device, button, ev.pressed);
            out.mark(MARK_TRANSLATED);
            d.consume = true;
            d.inject = out;
            return d;
        }
    }
    return d;
}

bool PadCatcher::handle(const eng::InputEvent& ev) {
    // The first stage sees every press, also those a screen or an overlay takes later.
    if (ev.type == eng::InputEvent::Type::JoyButton && ev.pressed && !ev.has_mark(MARK_TRANSLATED))
        game_.note_pad_used(ev.device);
    // The back request is handled here, first and also while paused; during a capture it is a press the
    // set-up overlay takes itself.
    if (ev.type == eng::InputEvent::Type::Key && ev.scancode == BACK_REQUEST_SCANCODE &&
        !ev.has_mark(MARK_BACK_INJECTED) && !game_.pad_capture_active()) {
        // Repeats and the release are consumed too, but only the first press acts.
        if (ev.pressed && !ev.echo) game_.handle_back_request();
        return true;
    }
    Decision d = decide(ev, game_);
    if (d.inject) game_.platform().inject_event_now(*d.inject);
    return d.consume;
}

void PadCatcher::_enter_tree() {
    game_.platform().add_input_handler(this, InputStageKind::Catcher,
                                       [this](const eng::InputEvent& ev) { return handle(ev); });
}

}  // namespace pf
