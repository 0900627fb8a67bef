// Text in one style: font, size, colour, outline, drop shadow, alignment, word wrap, clipping. The text
// passes through the interface's translation when drawn, so a language change shows at the next redraw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace eng::ui {

class Label : public Control {
  public:
    explicit Label(std::string text = "", std::string name = "Label");

    void set_text(std::string text);
    const std::string& text() const { return text_; }
    // What is drawn: translated, then upper-cased when asked.
    std::string displayed_text() const;

    std::shared_ptr<Font> font;  // null: the theme's font
    int font_size = 0;           // 0: the theme's size
    Color font_color{1, 1, 1, 1};
    int outline_size = 0;
    Color outline_color{0, 0, 0, 1};
    Color shadow_color{0, 0, 0, 0};  // transparent: no shadow
    Vec2 shadow_offset{1.0f, 1.0f};
    HAlign horizontal_alignment = HAlign::Left;
    VAlign vertical_alignment = VAlign::Top;
    bool autowrap = false;
    bool clip_text = false;
    bool uppercase = false;

    // The lines as laid out at the current width.
    std::vector<std::string> lines() const;
    int effective_font_size() const;

  protected:
    void _draw() override;
    Vec2 _minimum_size() const override;

    bool _look_changed() override;

  private:
    struct Look {
        std::string shown;
        const Font* font = nullptr;
        int size = 0, outline = 0;
        Color color, outline_color, shadow_color;
        Vec2 shadow_offset{0.0f};
        HAlign h = HAlign::Left;
        VAlign v = VAlign::Top;
        bool autowrap = false, clip = false;
        bool operator==(const Look&) const = default;
    };
    std::string text_;
    Look last_look_;
};

}  // namespace eng::ui
