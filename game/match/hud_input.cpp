// The display's one ordered pass over every input event: controller use hides the touch controls, the
// pause rules come next, then the fingers. Touch events are never taken, so the screen's own controls
// still see them; the first finger also arrives as a primary pointer press, which works the pause and
// horn buttons, so here those two answer only to further fingers and no tap acts twice.
#include <cmath>

#include "engine/input/input_server.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/match/hud.h"
#include "game/match/pause_menu.h"
#include "game/match/touch_controls.h"

namespace pf {

namespace ui = eng::ui;
using eng::InputEvent;

bool Hud::handle_input(const InputEvent& ev) {
    if (!tree() || !touch_ || !pause_menu_) return false;
    // The game's own actions when it has them (its platform may keep its own map), else the tree's.
    Game* g = game();
    const eng::InputMap* actions = g ? g->platform().action_map() : nullptr;
    const eng::InputMap& map = actions ? *actions : eng::InputServer::of(*tree()).map();

    // 1. A controller in use hides the touch controls until the mode is locked.
    const bool pad_use = ev.type == InputEvent::Type::JoyButton ||
                         (ev.type == InputEvent::Type::JoyAxis && std::fabs(ev.axis_value) > 0.4f);
    if (pad_use && !touch_->locked) set_touch_mode(false);

    const bool cancel = map.has_action("ui_cancel") && map.event_is_action_pressed(ev, "ui_cancel");
    const bool pause = map.has_action("pause") && map.event_is_action_pressed(ev, "pause");
    // 2. Back out of the swap panel first.
    if (is_paused() && pause_menu_->swap_open() && cancel) {
        pause_menu_->close_swap();
        return true;
    }
    // 3. The pause action toggles the menu; back closes it.
    if (pause || (is_paused() && cancel)) {
        set_paused(!is_paused());
        return true;
    }

    const bool touch = ev.type == InputEvent::Type::Touch;
    const bool drag = ev.type == InputEvent::Type::TouchDrag;
    if (!touch && !drag) return false;
    const ui::UiRoot& root = tree()->ext<ui::UiRoot>();
    const eng::Vec2 p = root.to_canvas(ev.position);  // overlay units

    if (touch) {
        // 4. Fingers down and up.
        if (ev.pressed && !touch_->locked && (mobile || touch_screen)) set_touch_mode(true);
        if (!touch_->is_on() || is_paused()) return false;
        if (ev.pressed) {
            if (pause_button_->is_visible_in_tree() && pause_button_->global_rect().has_point(ev.position)) {
                if (ev.index != 0) set_paused(true);
                return false;
            }
            if (horn_button_->is_visible_in_tree() && horn_button_->global_rect().has_point(ev.position)) {
                if (ev.index != 0) press_horn();
                return false;
            }
            touch_->press(ev.index, p);
        } else {
            touch_->release(ev.index);
        }
        return false;
    }
    // 5. Fingers moving.
    if (touch_->is_on() && !is_paused()) touch_->drag(ev.index, p);
    return false;
}

}  // namespace pf
