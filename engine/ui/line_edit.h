// A one-line text field: typed text, a caret, a placeholder while empty, a length limit counted in
// characters (not bytes), and a hook that asks for the system's on-screen keyboard while it has focus.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace eng::ui {

class LineEdit : public Control {
  public:
    explicit LineEdit(std::string name = "LineEdit");

    // Invalid UTF-8 becomes U+FFFD; control characters are dropped; cut to max_length. No signal.
    void set_text(std::string text);
    const std::string& text() const { return text_; }
    size_t length() const;  // characters

    int max_length = 0;  // characters; 0 = no limit
    void set_max_length(int n);
    std::string placeholder_text;
    HAlign alignment = HAlign::Left;
    bool editable = true;
    bool virtual_keyboard_enabled = true;
    bool caret_blink = false;  // off by default so drawing stays deterministic
    std::shared_ptr<Font> font;
    int font_size = 0;
    Color font_color{0.94f, 0.94f, 0.94f, 1};
    Color caret_color{0.94f, 0.94f, 0.94f, 1};
    std::shared_ptr<StyleBox> style_normal, style_focus;

    size_t caret_column() const { return caret_; }
    void set_caret_column(size_t column);
    // Inserts at the caret what still fits under max_length; emits text_changed when something changed.
    void insert_text_at_caret(const std::string& text);
    void delete_char_before_caret();
    void delete_char_after_caret();
    void clear();

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    bool gui_input(const GuiEvent& event) override;

  protected:
    void _draw() override;
    Vec2 _minimum_size() const override;
    void _focus_changed(bool focused) override;
    void _process(double dt) override;

    bool _look_changed() override;

  private:
    struct Look {
        std::string placeholder;
        const Font* font = nullptr;
        int size = 0;
        Color color, caret;
        const StyleBox* normal = nullptr;
        const StyleBox* focus = nullptr;
        HAlign alignment = HAlign::Left;
        bool editable = true;
        bool operator==(const Look&) const = default;
    };
    Look last_look_;
    const StyleBox* current_style() const;
    int effective_font_size() const;
    void changed();
    std::u32string chars_;  // the text as code points; text_ mirrors it in UTF-8
    std::string text_;
    size_t caret_ = 0;
    double blink_ = 0.0;
    bool caret_visible_ = true;
};

}  // namespace eng::ui
