// Game's reach into the interface controls: click and focus sounds on every button, and the focus rescue.
#include <limits>

#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/core/pad_catcher.h"

namespace pf {

// Gives buttons their click and focus sounds, and puts the focus back on a button when a screen
// has lost it. hook_button marks each button it has connected, so offering the same node again
// doesn't make it sound twice. ensure_focus picks the topmost usable button and focuses it in a
// deferred call.
void Game::hook_button(eng::Node* node) {
    auto* button = dynamic_cast<eng::ui::Button*>(node);
    if (!button || button->has_meta("ui_sound_hooked")) return;
    button->set_meta("ui_sound_hooked", true);
    button->pressed.connect(this, [this] { play_ui_click(); });
    button->focus_entered.connect(this, [this, button] {
        // A click also moves the focus; the click sound is enough then.
        if (focus_gate_open_ && !platform_->left_mouse_held() && button->is_visible_in_tree())
            platform_->play_focus();
    });
}

void Game::ensure_focus() {
    if (!tree()) return;
    eng::ui::UiRoot& ui = tree()->ext<eng::ui::UiRoot>();
    if (eng::ui::Control* owner = ui.focus_owner(); owner && owner->is_visible_in_tree()) return;
    eng::Node* screen = tree()->current_screen();
    // Without a screen, or with a 3D scene as the screen, there is nothing to rescue.
    if (!screen || dynamic_cast<eng::Node3D*>(screen)) return;
    // Positions are compared below, so the layout has to be current first.
    ui.layout();
    eng::ui::Button* best = nullptr;
    float best_key = std::numeric_limits<float>::max();
    screen->visit_descendants(true, [&](eng::Node* n) {
        auto* b = dynamic_cast<eng::ui::Button*>(n);
        if (!b || b->focus_mode != eng::ui::FocusMode::All || !b->is_visible_in_tree() || b->is_disabled())
            return true;
        eng::ui::Rect2 r = b->global_rect();
        // Height decides, and x only breaks ties: on the same row, x 50 and x 300 at y 100 give
        // 100.05 and 100.3, so the left one wins.
        float key = r.position.y + r.position.x * 0.001f;
        if (key < best_key) {
            best_key = key;
            best = b;
        }
        return true;
    });
    if (!best) return;
    std::weak_ptr<void> alive = best->lifetime();
    call_deferred([best, alive] {
        // The button may be destroyed or taken out of the tree before the deferred call runs, so
        // both are tested again.
        if (!alive.expired() && best->is_inside_tree()) best->grab_focus();
    });
}

void Game::keep_catcher_last() {
    if (!catcher_ || !tree() || catcher_->parent() != tree()->root()) return;
    tree()->root()->move_child(catcher_, -1);
}

}  // namespace pf
