/*
 * Builds the default dark look out of flat style boxes that differ mainly in colour, margins and
 * border. The boxes are held by shared pointers, so copies of a Theme share them, and editing a
 * box through one copy shows in the others. The font stays null, which leaves the choice to
 * UiRoot::default_font.
 */
#include "engine/ui/theme.h"

namespace eng::ui {

namespace {

std::shared_ptr<StyleBoxFlat> flat(Color bg, float radius, float margin_h, float margin_v) {
    auto s = std::make_shared<StyleBoxFlat>();
    s->bg_color = bg;
    s->set_corner_radius_all(radius);
    // Order follows Side: left, top, right, bottom. Zero counts as a set margin; only a negative
    // one falls back to the border width.
    s->content_margin = {margin_h, margin_v, margin_h, margin_v};
    return s;
}

}  // namespace

Theme Theme::make_default() {
    Theme t;
    t.panel = flat(Color(0.12f, 0.13f, 0.16f), 4, 0, 0);
    t.button_normal = flat(Color(0.2f, 0.22f, 0.27f), 4, 8, 4);
    t.button_hover = flat(Color(0.27f, 0.3f, 0.36f), 4, 8, 4);
    t.button_pressed = flat(Color(0.14f, 0.15f, 0.19f), 4, 8, 4);
    t.button_disabled = flat(Color(0.2f, 0.22f, 0.27f, 0.5f), 4, 8, 4);
    auto focus = flat(Color(0, 0, 0, 0), 4, 8, 4);
    // Only the 2-unit border is left to draw.
    focus->draw_center = false;
    focus->set_border_width_all(2);
    focus->border_color = Color(0.9f, 0.9f, 1.0f, 0.9f);
    t.button_focus = focus;
    t.line_edit_normal = flat(Color(0.08f, 0.09f, 0.11f), 3, 8, 4);
    auto le_focus = flat(Color(0.08f, 0.09f, 0.11f), 3, 8, 4);
    // The margins stay at 8 and 4 as in the normal box, so the border does not shift the text on
    // focus.
    le_focus->set_border_width_all(2);
    le_focus->border_color = Color(0.9f, 0.9f, 1.0f, 0.9f);
    le_focus->content_margin = {8, 4, 8, 4};
    t.line_edit_focus = le_focus;
    t.progress_background = flat(Color(0.1f, 0.1f, 0.12f), 3, 0, 0);
    t.progress_fill = flat(Color(0.35f, 0.6f, 0.95f), 3, 0, 0);
    return t;
}

}  // namespace eng::ui
