/*
 * Turns pointer and accept-action input into button signals and draws the look that matches the
 * current state. gui_input tracks the press in held_ and calls activate, which flips the toggle if
 * there is one and emits pressed. draw_state derives a single state from the disabled, held,
 * hovered and toggled flags, and the style box and text colour are both chosen from it. Signal
 * handlers may free the button, so state is updated before emitting and the lifetime token is
 * checked before going on.
 */
#include "engine/ui/button.h"

#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/ui_root.h"

namespace eng::ui {

Button::Button(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
    focus_mode = FocusMode::All;
}

void Button::set_text(std::string text) {
    text_ = std::move(text);
    queue_redraw();
}

void Button::set_pressed(bool on) {
    // Stops here when nothing changes, so a toggled handler that sets the same value again does
    // not recurse.
    if (toggled_on_ == on) return;
    toggled_on_ = on;
    queue_redraw();
    toggled.emit(on);
}

void Button::set_disabled(bool disabled) {
    if (disabled_ == disabled) return;
    disabled_ = disabled;
    // Drops a press in progress, so a release that arrives after the button is enabled again does
    // not activate it.
    held_ = false;
    queue_redraw();
    if (disabled && has_focus()) release_focus();
}

bool Button::can_take_focus(bool by_click) const {
    return !disabled_ && Control::can_take_focus(by_click);
}

Button::DrawState Button::draw_state() const {
    if (disabled_) return DrawState::Disabled;
    // A held button looks pressed only while the pointer is over it, matching the release rule in
    // gui_input. Dragged off, it returns to Normal unless it is toggled on.
    const bool down = held_ ? is_hovered() : false;
    const bool on = down || (toggle_mode && toggled_on_);
    if (on) return is_hovered() ? DrawState::HoverPressed : DrawState::Pressed;
    if (is_hovered()) return DrawState::Hover;
    return DrawState::Normal;
}

// The index which must follow the order of pick: 0 normal, 1 hover, 2 pressed, 3 disabled, 4
// focus. The result is a non-owning pointer, null when neither the button nor a theme supplies a
// box.
const StyleBox* Button::theme_style(const std::shared_ptr<StyleBox>& own, int which) const {
    if (own) return own.get();
    UiRoot* root = ui_root();
    if (!root) return nullptr;
    const Theme& t = root->theme;
    const std::shared_ptr<StyleBox>* pick[] = {&t.button_normal, &t.button_hover, &t.button_pressed,
                                               &t.button_disabled, &t.button_focus};
    return pick[which]->get();
}

const StyleBox* Button::current_style() const {
    switch (draw_state()) {
        case DrawState::Disabled:
            return theme_style(style_disabled, 3);
        case DrawState::Pressed:
        case DrawState::HoverPressed:
            return theme_style(style_pressed, 2);
        case DrawState::Hover:
            return theme_style(style_hover, 1);
        case DrawState::Normal:
            break;
    }
    return theme_style(style_normal, 0);
}

Color Button::current_font_color() const {
    switch (draw_state()) {
        case DrawState::Disabled:
            return font_disabled_color;
        case DrawState::HoverPressed:
            return font_hover_pressed_color;
        case DrawState::Pressed:
            return font_pressed_color;
        case DrawState::Hover:
            return font_hover_color;
        case DrawState::Normal:
            break;
    }
    // The focus colour replaces only the Normal one; hover, pressed and disabled colours take
    // precedence over it.
    return has_focus() ? font_focus_color : font_color;
}

void Button::_draw() {
    const Rect2 full(Vec2(0.0f), size());
    const StyleBox* style = current_style();
    if (style) draw_style_box(*style, full);
    if (has_focus() && !disabled_)
        if (const StyleBox* f = theme_style(style_focus, 4)) draw_style_box(*f, full);
    auto f = resolve_font(font);
    if (!f || text_.empty()) return;
    const int fs = font_size > 0 ? font_size : (ui_root() ? ui_root()->theme.font_size : 16);
    const std::string shown = tr(text_);
    const Rect2 content = style ? style->content_rect(full) : full;
    const float w = f->string_width(shown, fs);
    float x = content.position.x;
    // Content 100 wide and text 60 wide shift x by 20. Text wider than the content gives a
    // negative shift and sticks out equally on both sides.
    if (alignment == HAlign::Center) x += (content.size.x - w) * 0.5f;
    if (alignment == HAlign::Right) x += content.size.x - w;
    // y is the baseline, not the top of the text: content height 40, line height 20 and ascent 15
    // put it 10 + 15 = 25 below the content's top.
    const float y = content.position.y + (content.size.y - f->line_height(fs)) * 0.5f + f->ascent(fs);
    draw_string(*f, Vec2(std::round(x), std::round(y)), shown, fs, current_font_color(), outline_size,
                outline_color);
}

Vec2 Button::_minimum_size() const {
    // Measured with the normal box whatever the state, so hovering or pressing does not change the
    // minimum size and disturb the layout around it.
    const StyleBox* style = theme_style(style_normal, 0);
    Vec2 m = style ? style->minimum_size() : Vec2(0.0f);
    if (auto f = resolve_font(font)) {
        const int fs = font_size > 0 ? font_size : (ui_root() ? ui_root()->theme.font_size : 16);
        // An empty text still reserves one line of height.
        m += Vec2(text_.empty() ? 0.0f : f->string_width(tr(text_), fs), f->line_height(fs));
    }
    return m;
}

// The fields compared here are mostly public and can be assigned without queue_redraw, so a
// snapshot is needed to notice the change. Style boxes and the font are compared by address, not
// by content.
bool Button::_look_changed() {
    Look now{
        tr(text_),
        resolve_font(font).get(),
        font_size,
        outline_size,
        {style_normal.get(), style_hover.get(), style_pressed.get(), style_focus.get(), style_disabled.get()},
        {font_color, font_hover_color, font_pressed_color, font_hover_pressed_color, font_focus_color,
         font_disabled_color, outline_color},
        alignment};
    if (now == last_look_) return false;
    last_look_ = std::move(now);
    return true;
}

void Button::activate() {
    // Toggled first, so handlers of pressed already read the new is_pressed value.
    if (toggle_mode) set_pressed(!toggled_on_);
    pressed.emit();
}

bool Button::gui_input(const GuiEvent& ev) {
    const InputEvent& e = ev.input;
    if (e.type == InputEvent::Type::MouseButton) {
        // Touches reach buttons as the mouse presses the engine emulates from the first finger, so one tap
        // never counts twice; other mouse buttons and the wheel are not ours.
        if (e.button != MOUSE_BUTTON_LEFT) return false;
        // A disabled button still consumes the left click.
        if (disabled_) return true;
        if (e.pressed) {
            held_ = true;
            queue_redraw();
            button_down.emit();
        } else if (held_) {
            held_ = false;
            queue_redraw();
            // A button_up handler may free this button; the token must be tested before has_point
            // or activate touches it.
            std::weak_ptr<void> life = lifetime();
            button_up.emit();
            if (!life.expired() && has_point(ev.local)) activate();
        }
        return true;
    }
    if (e.type == InputEvent::Type::MouseMotion) return true;
    if (ev.action.action == UiAction::Accept && !disabled_) {
        // The whole click happens on the first press of the action. Echoes and the release are
        // consumed without emitting anything.
        if (ev.action.pressed && !ev.action.echo) {
            std::weak_ptr<void> life = lifetime();
            button_down.emit();
            if (!life.expired()) activate();
            if (!life.expired()) button_up.emit();
        }
        return true;
    }
    return false;
}

// Ends the hold without button_up or pressed, so a cancelled pointer never counts as a click.
void Button::pointer_cancelled() {
    if (!held_) return;
    held_ = false;
    queue_redraw();
}

}  // namespace eng::ui
