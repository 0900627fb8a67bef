// The controller layer of Game: stored tables, mapping lines, raw capture and the PlayStation layout watch.
#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/pad_map.h"

namespace pf {

namespace {
// Ties each controller GUID to a stored table of raw button numbers and keeps the installed
// mapping line in step with it. Every line built here starts from base_bindings_for, which has to
// read the platform's bindings before a new line goes in. A PlayStation pad without a table goes
// into pad_watch_, and watch_playstation_layout stores one once the telltale button arrives. Other
// pads come through the setup overlay: note_pad_used queues the device, open_pad_setup shows the
// overlay and save_pad_setup stores the answers.
constexpr std::string_view RAW_KEYS[] = {"a", "b", "x", "y"};
}  // namespace

// The platform's own bindings for a GUID, read the first time the game touches it (before any line of
// ours replaces them). Desktop platforms map known controllers correctly; those stay the base.
std::string Game::base_bindings_for(const std::string& guid) {
    auto it = sdl_base_.find(guid);
    if (it == sdl_base_.end()) {
        std::string line = platform_->controller_mapping(guid);
        // An empty result is cached too, so the platform is asked once per GUID and an installed
        // line is never read back as if it were the base.
        it = sdl_base_.emplace(guid, PadMap::bindings_of_line(line)).first;
    }
    // Without platform bindings the fallback comes from PadMap and is worked out again on each
    // call; only the platform's answer is cached.
    if (!it->second.empty()) return it->second;
    return PadMap::base_bindings(guid);
}

void Game::apply_pad_maps() {
    // Covers every stored table, connected or not, so a pad that shows up later already has its
    // line.
    for (const auto& [guid, entry] : pads_.pad_maps) {
        std::string base = base_bindings_for(guid);
        platform_->install_mapping(PadMap::identity_line(guid, entry.as_dict().get_string("name"), base));
    }
    eng::InputMap* map = platform_->action_map();
    if (!map) return;
    for (const auto& [name, code] : pads_.pad_keys) {
        // Only "a" and "b" lead to an interface action; any other stored key gives nullptr and is
        // skipped, as is a code of zero or less.
        const char* action = name == "a" ? "ui_accept" : name == "b" ? "ui_cancel" : nullptr;
        if (!action || code.as_int() <= 0) continue;
        map->action_add_event(action, eng::ActionInput::keycode(int(code.as_int())));
    }
}

void Game::set_pad_map(const std::string& guid, const std::string& name, const eng::Dictionary& raw) {
    eng::Dictionary clean;
    // Only the four known keys with a numeric value get through. A missing key stays missing
    // instead of becoming button 0, which is a real button number.
    for (std::string_view k : RAW_KEYS)
        if (raw.get(k).is_number()) clean.set(k, int(raw.get_int(k)));
    std::string base = base_bindings_for(guid);
    pads_.pad_maps.set(guid, eng::Dictionary{{"name", name}, {"raw", clean}});
    // A pad with a table of its own no longer needs the layout watch; this also ends the watch
    // when watch_playstation_layout is the caller.
    pad_watch_.erase(guid);
    platform_->install_mapping(PadMap::identity_line(guid, name, base));
    save_settings();
}

// Puts the identity line on the pad for the length of the capture, whether or not a table is
// stored. end_raw_capture decides which line stays.
void Game::begin_raw_capture(int device) {
    ControllerInfo info = platform_->controller_info(device);
    if (info.guid.empty()) return;
    std::string base = base_bindings_for(info.guid);
    platform_->install_mapping(PadMap::identity_line(info.guid, info.name, base));
}

void Game::end_raw_capture(int device) {
    ControllerInfo info = platform_->controller_info(device);
    if (info.guid.empty()) return;
    std::string base = base_bindings_for(info.guid);
    // A stored table or a PlayStation name keeps the identity line, and the latter is watched
    // again. Any other pad goes back to its base line.
    if (pads_.pad_maps.has(info.guid)) {
        platform_->install_mapping(PadMap::identity_line(info.guid, info.name, base));
    } else if (PadMap::is_playstation(info.name)) {
        platform_->install_mapping(PadMap::identity_line(info.guid, info.name, base));
        pad_watch_.insert(info.guid);
    } else {
        platform_->install_mapping(PadMap::base_line(info.guid, info.name, base));
    }
}

std::map<int, int> Game::pad_table(int device) const {
    std::map<int, int> table;
    // An empty result means that no translation applies: a remote or negative device, no GUID, or
    // no stored table.
    if (device < 0 || is_remote_device(device)) return table;
    ControllerInfo info = platform_->controller_info(device);
    if (info.guid.empty() || !pads_.pad_maps.has(info.guid)) return table;
    eng::Dictionary raw = pads_.pad_maps.get_dict(info.guid).get_dict("raw");
    // The position in RAW_KEYS is the logical number. A stored {a:1, b:17, x:0, y:2} becomes {1:0,
    // 17:1, 0:2, 2:3}. If two keys share a raw number, the later one wins.
    for (int logical = 0; logical < 4; ++logical) {
        const eng::Variant& v = raw.get(RAW_KEYS[logical]);
        if (v.is_number()) table[int(v.as_int())] = logical;
    }
    return table;
}

bool Game::pad_capture_active() const {
    // The open flag is tested first because it answers even without a tree.
    if (pads_.pad_setup_open) return true;
    if (!tree()) return false;
    eng::Node* screen = tree()->current_screen();
    return screen && screen->name() == "ControllerTest";
}

bool Game::is_pad_pressed(int device, int logical) const {
    return platform_->joy_button_held(device, logical);
}

void Game::on_controller_connected(int device) {
    // insert reports false for a device number already in the set, so a repeated connection report
    // neither logs nor installs again.
    if (!announced_pads_.insert(device).second) return;
    ControllerInfo info = platform_->controller_info(device);
    char buf[512];
    // snprintf cuts an overlong name or GUID at the buffer size and still ends the text with a
    // zero.
    std::snprintf(buf, sizeof buf, "[pad] verbonden: device=%d naam='%s' guid=%s", device, info.name.c_str(),
                  info.guid.c_str());
    eng::Log::info(buf);
    if (info.guid.empty()) return;
    if (pads_.pad_maps.has(info.guid)) {
        platform_->install_mapping(PadMap::identity_line(info.guid, info.name, base_bindings_for(info.guid)));
    } else if (PadMap::is_playstation(info.name)) {
        platform_->install_mapping(PadMap::identity_line(info.guid, info.name, base_bindings_for(info.guid)));
        pad_watch_.insert(info.guid);
    }
}

void Game::watch_playstation_layout(const eng::InputEvent& ev) {
    // The cheap tests come first, since events arrive often and the watch list is empty once every
    // pad is settled.
    if (pad_watch_.empty() || !ev.pressed || ev.device < 0 || is_remote_device(ev.device)) return;
    if (!platform_->controller_connected(ev.device)) return;
    ControllerInfo info = platform_->controller_info(ev.device);
    if (!pad_watch_.count(info.guid)) return;
    if (ev.button != 17) return;
    eng::Dictionary raw;
    for (const auto& e : PadMap::PS_LEGACY) raw.set(e.key, e.raw);
    // set_pad_map also takes the GUID out of pad_watch_, so the message and the signal below come
    // once per watched pad.
    set_pad_map(info.guid, info.name, raw);
    pads_.pad_layout_changed.emit(
        platform_->translate("PS-CONTROLLER HERKEND: KRUISJE = VERDER, RONDJE = TERUG"));
    eng::Log::info("[pad] legacy PlayStation layout detected for " + info.guid);
}

void Game::open_pad_setup(int device) {
    if (pads_.pad_setup_open || !pads_.pad_setup_factory || !tree()) return;
    // Raised before the factory runs, because finished does nothing while the flag is down and the
    // factory already receives that callback.
    pads_.pad_setup_open = true;
    pad_setup_was_paused_ = tree()->paused;
    eng::ui::Control* focus = tree()->ext<eng::ui::UiRoot>().focus_owner();
    // The focused control can be destroyed while the overlay is open. The weak pointer tells
    // whether the raw pointer may still be used.
    std::weak_ptr<void> focus_alive = focus ? focus->lifetime() : std::weak_ptr<void>();
    auto finished = [this, focus, focus_alive] {
        // A second call of finished stops here, so the pause state and the focus are restored once
        // per overlay.
        if (!pads_.pad_setup_open) return;
        pads_.pad_setup_open = false;
        if (tree()) tree()->paused = pad_setup_was_paused_;
        call_deferred([this, focus, focus_alive] {
            if (focus && !focus_alive.expired() && focus->is_visible_in_tree())
                focus->grab_focus();
            else
                ensure_focus();
        });
    };
    // A lambda that holds a unique_ptr directly can't be copied. The shared holder makes it
    // copyable, and frees the overlay if it is never added to the tree.
    std::shared_ptr<std::unique_ptr<eng::Node>> overlay =
        std::make_shared<std::unique_ptr<eng::Node>>(pads_.pad_setup_factory(device, finished));
    if (!*overlay) {
        // No overlay was made, so the flag drops at once. The pause state needs no repair, as
        // nothing here has changed it.
        pads_.pad_setup_open = false;
        return;
    }
    call_deferred([this, overlay] {
        if (*overlay && tree()) tree()->root()->add_child(std::move(*overlay));
    });
}

bool Game::pad_setup_wanted(int device) const {
    if (device < 0 || is_remote_device(device) || !platform_->controller_connected(device)) return false;
    ControllerInfo info = platform_->controller_info(device);
    // Both a stored table and an earlier skip count as an answer, and both go by GUID, so two pads
    // of the same GUID share it.
    return !info.guid.empty() && !pads_.pad_maps.has(info.guid) && !pads_.pad_skip.has(info.guid);
}

void Game::note_pad_used(int device) {
    if (!pad_setup_wanted(device)) return;
    // Each device waits in the queue at most once, however often it is used.
    if (std::find(pad_setup_asking_.begin(), pad_setup_asking_.end(), device) == pad_setup_asking_.end())
        pad_setup_asking_.push_back(device);
}

void Game::pad_setup_skipped(const std::string& guid) {
    if (guid.empty()) return;
    pads_.pad_skip.set(guid, true);
    save_settings();
}

void Game::save_pad_setup(int device, const eng::Dictionary& confirm, const eng::Dictionary& back) {
    ControllerInfo info = platform_->controller_info(device);
    if (info.guid.empty()) return;
    eng::Dictionary raw;
    // Sorts one captured press: a joystick button from 0 to 255 goes into this pad's table, a
    // positive key code into pad_keys, which all pads share. Anything else leaves both untouched.
    auto take = [&](const eng::Dictionary& press, const char* key) {
        std::string kind = press.get_string("kind");
        int64_t value = press.get_int("value");
        if (kind == "joy" && value >= 0 && value < 256) raw.set(key, int(value));
        if (kind == "key" && value > 0) pads_.pad_keys.set(key, value);
    };
    take(confirm, "a");
    take(back, "b");
    // Confirm on 1 and back on 17 settle the other two buttons as well. The default of -1 keeps a
    // missing answer from matching.
    if (raw.get_int("a", -1) == 1 && raw.get_int("b", -1) == 17) {
        raw.set("x", 0);
        raw.set("y", 2);
    }
    eng::Log::info("[pad] setup " + info.guid + " '" + info.name + "' raw=" + eng::Variant(raw).to_text() +
                   " keys=" + eng::Variant(pads_.pad_keys).to_text());
    // Stored even when raw is empty, as after two key presses, so pad_setup_wanted stops asking
    // for this pad.
    pads_.pad_maps.set(info.guid, eng::Dictionary{{"name", info.name}, {"raw", raw}});
    pad_watch_.erase(info.guid);
    platform_->install_mapping(PadMap::identity_line(info.guid, info.name, base_bindings_for(info.guid)));
    // Needed for the keys that take put into pad_keys: this call binds them to the interface
    // actions.
    apply_pad_maps();
    save_settings();
}

}  // namespace pf
