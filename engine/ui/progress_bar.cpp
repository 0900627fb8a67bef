/*
 * Draws a background and, over it, a fill whose width follows ratio. set_value clamps against the
 * limits of that moment, so set the limits first; later changes to them do not touch the stored
 * value, but ratio clamps again.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_root.h"

namespace eng::ui {

void ProgressBar::set_value(double v) {
    if (!std::isfinite(v)) return;
    // std::clamp needs its bounds in order, hence the min and max for swapped limits.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (v == value_) return;
    value_ = v;
    queue_redraw();
}

double ProgressBar::ratio() const {
    // Also avoids dividing by zero. From 20 to 60, a value of 30 gives 0.25.
    if (max_value <= min_value) return 0.0;
    return std::clamp((value_ - min_value) / (max_value - min_value), 0.0, 1.0);
}

bool ProgressBar::_look_changed() {
    Look now{background.get(), fill.get(), min_value, max_value};
    if (now == last_look_) return false;
    last_look_ = now;
    return true;
}

void ProgressBar::_draw() {
    UiRoot* root = ui_root();
    const StyleBox* bg =
        background ? background.get() : (root ? root->theme.progress_background.get() : nullptr);
    const StyleBox* fg = fill ? fill.get() : (root ? root->theme.progress_fill.get() : nullptr);
    const Rect2 full(Vec2(0.0f), size());
    if (bg) draw_style_box(*bg, full);
    const float w = static_cast<float>(ratio()) * size().x;
    if (fg && w > 0.0f) draw_style_box(*fg, Rect2(Vec2(0.0f), Vec2(w, size().y)));
}

Vec2 ProgressBar::_minimum_size() const {
    UiRoot* root = ui_root();
    const StyleBox* bg =
        background ? background.get() : (root ? root->theme.progress_background.get() : nullptr);
    return bg ? bg->minimum_size() : Vec2(0.0f);
}

}  // namespace eng::ui
