/*
 * Makes the lobby's flat buttons and colours them. flat_button sets text, font and behaviour, then
 * leaves the boxes and text colours to set_flat_colors, which can be called again to recolour a
 * button in place.
 */
#include "game/screens/lobby_widgets.h"

#include "engine/ui/button.h"
#include "engine/ui/style_box.h"
#include "game/core/catalog.h"
#include "game/core/ui_kit.h"

namespace pf {

namespace ui = eng::ui;

namespace {

// Moves each colour channel a quarter of the way to 1 and keeps alpha: 0.2 becomes 0.4, and 1
// stays 1.
eng::Color lighter(eng::Color c) {
    return eng::Color(c.r + (1.0f - c.r) * 0.25f, c.g + (1.0f - c.g) * 0.25f, c.b + (1.0f - c.b) * 0.25f,
                      c.a);
}

}  // namespace

void set_flat_colors(ui::Button& b, eng::Color bg, eng::Color fg) {
    auto normal = UiKit::box(bg, UiKit::NONE, UiKit::NONE, 10.0f, 0.0f);
    normal->content_margin = {8.0f, 3.0f, 8.0f, 3.0f};
    auto hover = UiKit::box(lighter(bg), UiKit::NONE, UiKit::NONE, 10.0f, 0.0f);
    hover->content_margin = normal->content_margin;
    auto off = UiKit::box(bg, UiKit::NONE, UiKit::NONE, 10.0f, 0.0f);
    off->content_margin = normal->content_margin;
    // The alpha is set, not multiplied, so a disabled box gets 0.45 whatever bg carried.
    off->bg_color.a = 0.45f;
    b.style_normal = normal;
    b.style_hover = hover;
    // Hover and pressed share one box, so a later change to it shows in both.
    b.style_pressed = hover;
    b.style_disabled = off;
    b.font_color = fg;
    b.font_hover_color = fg;
    b.font_pressed_color = fg;
    b.font_hover_pressed_color = fg;
    b.font_focus_color = fg;
    b.font_disabled_color = eng::Color(fg.r, fg.g, fg.b, 0.5f);
    b.queue_redraw();
}

ui::Button* flat_button(ui::Control& parent, const std::string& text, int size, eng::Color bg, eng::Color fg,
                        float min_width) {
    auto b = std::make_unique<ui::Button>(text);
    b->focus_mode = ui::FocusMode::None;
    b->focus_on_hover = false;
    // The lobby's operations click themselves, also when a controller does the same.
    b->set_meta("ui_sound_hooked", true);
    b->font = UiKit::font_italic();
    b->font_size = size;
    b->outline_size = 0;
    b->alignment = ui::HAlign::Center;
    b->custom_minimum_size = eng::Vec2(min_width, 0.0f);
    b->style_focus = std::make_shared<ui::StyleBoxEmpty>();
    set_flat_colors(*b, bg, fg);
    // The parent owns the button from here; callers get a plain pointer and must not delete it.
    return static_cast<ui::Button*>(parent.add_child(std::move(b)));
}

}  // namespace pf
