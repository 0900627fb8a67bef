/*
 * Edits and draws a single line of text. Input arrives in gui_input, which moves the caret or
 * calls the insert and delete methods; these alter chars_ and finish in changed, which rebuilds
 * the UTF-8 copy, restarts the blink, asks for a redraw and emits text_changed. The caret is an
 * index into chars_ from 0 to its length, so each edit must leave it in that range. Pixel
 * positions come from measuring the UTF-8 form of the characters before an index.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_root.h"

namespace eng::ui {

namespace {

constexpr double BLINK_SECONDS = 0.65;

std::u32string clean(std::string_view text) {
    std::u32string out;
    // Line breaks and tabs are below 0x20, so text of several lines is joined into one: "a",
    // newline, "b" becomes "ab".
    for (char32_t c : utf8_decode(text))
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) out.push_back(c);
    return out;
}

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    focus_mode = FocusMode::All;
}

// Rebuilds text_ itself instead of calling changed, which would emit text_changed. The caret keeps
// its column unless the new text is shorter.
void LineEdit::set_text(std::string text) {
    chars_ = clean(text);
    if (max_length > 0 && chars_.size() > static_cast<size_t>(max_length)) chars_.resize(max_length);
    text_ = utf8_encode(chars_);
    caret_ = std::min(caret_, chars_.size());
    queue_redraw();
}

size_t LineEdit::length() const {
    return chars_.size();
}

void LineEdit::set_max_length(int n) {
    max_length = std::max(n, 0);
    // Shortening existing text counts as an edit and emits text_changed; a limit that already fits
    // emits nothing.
    if (max_length > 0 && chars_.size() > static_cast<size_t>(max_length)) {
        chars_.resize(max_length);
        changed();
    }
}

// Also restarts the blink, so the caret is visible right after it moves.
void LineEdit::set_caret_column(size_t column) {
    caret_ = std::min(column, chars_.size());
    caret_visible_ = true;
    blink_ = 0.0;
    queue_redraw();
}

// Common end of the edits that emit a signal. Call it after chars_ is altered; text_ is out of
// date until then. The signal goes last, so listeners see text, caret and blink already in step.
void LineEdit::changed() {
    text_ = utf8_encode(chars_);
    caret_ = std::min(caret_, chars_.size());
    caret_visible_ = true;
    blink_ = 0.0;
    queue_redraw();
    text_changed.emit(text_);
}

void LineEdit::insert_text_at_caret(const std::string& text) {
    std::u32string add = clean(text);
    if (max_length > 0) {
        // max_length is public and can be lowered without cutting the text. The test comes first
        // because the unsigned subtraction would otherwise wrap to a huge room. With limit 5 and 3
        // characters, "abc" is inserted as "ab".
        const size_t room = chars_.size() >= static_cast<size_t>(max_length) ? 0 : max_length - chars_.size();
        if (add.size() > room) add.resize(room);
    }
    if (add.empty()) return;
    chars_.insert(caret_, add);
    caret_ += add.size();
    changed();
}

// Removes one code point, so a letter followed by a separate combining accent takes two presses.
void LineEdit::delete_char_before_caret() {
    if (caret_ == 0) return;
    chars_.erase(caret_ - 1, 1);
    --caret_;
    changed();
}

void LineEdit::delete_char_after_caret() {
    if (caret_ >= chars_.size()) return;
    chars_.erase(caret_, 1);
    changed();
}

void LineEdit::clear() {
    // Clearing an empty field emits no signal.
    if (chars_.empty()) return;
    chars_.clear();
    caret_ = 0;
    changed();
}

bool LineEdit::gui_input(const GuiEvent& ev) {
    const InputEvent& e = ev.input;
    using T = InputEvent::Type;
    if (e.type == T::MouseButton) {
        if (e.button != MOUSE_BUTTON_LEFT) return false;
        if (e.pressed) {
            // Caret to the nearest character boundary under the pointer.
            if (auto f = resolve_font(font)) {
                const int fs = effective_font_size();
                const StyleBox* s = current_style();
                const float x0 = s ? s->get_margin(SIDE_LEFT) : 0.0f;
                size_t best = chars_.size();
                float best_d = 1e9f;
                // Runs up to and including the length, so the caret can land after the last
                // character. With a left margin of 4 and characters 10 wide, the boundaries are 4,
                // 14 and 24; a press at 17 is 13, 3 and 7 away, which gives column 1.
                for (size_t i = 0; i <= chars_.size(); ++i) {
                    float x = x0 + f->string_width(utf8_encode(chars_.substr(0, i)), fs);
                    float d = std::abs(x - ev.local.x);
                    if (d < best_d) best_d = d, best = i;
                }
                set_caret_column(best);
            }
        }
        return true;
    }
    if (e.type == T::MouseMotion) return true;
    // Mouse events are handled above this test, so a read-only field still takes clicks; its keys
    // are left unused.
    if (!editable) return false;
    if (e.type == T::Text) {
        insert_text_at_caret(e.text);
        return true;
    }
    if (e.type != T::Key || !e.pressed) return false;
    switch (e.scancode) {
        case scancode::BACKSPACE:
            delete_char_before_caret();
            return true;
        case scancode::DELETE:
            delete_char_after_caret();
            return true;
        case scancode::LEFT:
            // At either end the key is still used up, so it does not go on to navigate.
            if (caret_ > 0) set_caret_column(caret_ - 1);
            return true;
        case scancode::RIGHT:
            if (caret_ < chars_.size()) set_caret_column(caret_ + 1);
            return true;
        case scancode::HOME:
            set_caret_column(0);
            return true;
        case scancode::END:
            set_caret_column(chars_.size());
            return true;
        case scancode::RETURN:
        case scancode::KP_ENTER: {
            // Listeners get a copy, so one that clears the field does not empty the string it is
            // reading.
            const std::string copy = text_;
            text_submitted.emit(copy);
            return true;
        }
        default:
            break;
    }
    // A printable key's text arrives as its own Text event; the key itself is used so it does not also
    // navigate or press something.
    return !e.text.empty();
}

bool LineEdit::_look_changed() {
    Look now{tr(placeholder_text), resolve_font(font).get(), font_size, font_color, caret_color,
             style_normal.get(),   style_focus.get(),        alignment, editable};
    if (now == last_look_) return false;
    last_look_ = std::move(now);
    return true;
}

void LineEdit::_focus_changed(bool focused) {
    caret_visible_ = true;
    blink_ = 0.0;
    if (!virtual_keyboard_enabled || !editable) return;
    // The same call serves both ways: true on gaining focus, false on losing it.
    if (UiRoot* root = ui_root()) root->show_virtual_keyboard(focused, global_rect());
}

void LineEdit::_process(double dt) {
    if (!caret_blink || !has_focus()) return;
    blink_ += dt;
    if (blink_ >= BLINK_SECONDS) {
        // Keeps the remainder so the rhythm does not drift: 0.60 plus a frame of 0.10 passes 0.65,
        // flips the caret and leaves 0.05. A very long frame flips it once.
        blink_ = std::fmod(blink_, BLINK_SECONDS);
        caret_visible_ = !caret_visible_;
        queue_redraw();
    }
}

// Order while focused: own focus style, theme focus style, own normal style, theme normal style. A
// field that sets just style_normal therefore still shows the theme's focus style, if there is
// one. The result may be null, and its owner is the field or the theme.
const StyleBox* LineEdit::current_style() const {
    UiRoot* root = ui_root();
    if (has_focus()) {
        if (style_focus) return style_focus.get();
        if (root && root->theme.line_edit_focus) return root->theme.line_edit_focus.get();
    }
    if (style_normal) return style_normal.get();
    return root ? root->theme.line_edit_normal.get() : nullptr;
}

int LineEdit::effective_font_size() const {
    if (font_size > 0) return font_size;
    if (UiRoot* root = ui_root()) return root->theme.font_size;
    return 16;
}

Vec2 LineEdit::_minimum_size() const {
    const StyleBox* s = current_style();
    Vec2 m = s ? s->minimum_size() : Vec2(0.0f);
    // Room for four letters M, whatever the text, so the field does not resize while someone
    // types.
    if (auto f = resolve_font(font))
        m += Vec2(f->string_width("M", effective_font_size()) * 4, f->line_height(effective_font_size()));
    return m;
}

void LineEdit::_draw() {
    const Rect2 full(Vec2(0.0f), size());
    const StyleBox* s = current_style();
    if (s) draw_style_box(*s, full);
    auto f = resolve_font(font);
    if (!f) return;
    const int fs = effective_font_size();
    const Rect2 content = s ? s->content_rect(full) : full;
    const bool empty = chars_.empty();
    const std::string shown = empty ? tr(placeholder_text) : text_;
    UiRoot* root = ui_root();
    const Color color =
        empty ? (root ? root->theme.font_placeholder_color : Color(0.7f, 0.7f, 0.7f, 0.6f)) : font_color;
    const float w = f->string_width(shown, fs);
    float x = content.position.x;
    if (alignment == HAlign::Center) x += (content.size.x - w) * 0.5f;
    if (alignment == HAlign::Right) x += content.size.x - w;
    const float top = content.position.y + (content.size.y - f->line_height(fs)) * 0.5f;
    if (!shown.empty())
        draw_string(*f, Vec2(std::round(x), std::round(top + f->ascent(fs))), shown, fs, color);
    if (has_focus() && caret_visible_ && editable) {
        const float before = empty ? 0.0f : f->string_width(utf8_encode(chars_.substr(0, caret_)), fs);
        // An empty centred field puts the caret in the middle of the placeholder: content 100 wide
        // and placeholder 40 start it at 30, and half of 40 more gives 50.
        const float cx =
            std::round((empty ? x + (alignment == HAlign::Center ? w * 0.5f : 0.0f) : x) + before);
        draw_rect(Rect2(cx, top, 2.0f, f->line_height(fs)), caret_color);
    }
}

}  // namespace eng::ui
