// A pressable control with a text: a look (style box and text colour) per state, pressed by the pointer
// (on release over it) or by the accept action while focused; optionally a toggle.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/ui/control.h"

namespace eng::ui {

class Button : public Control {
  public:
    enum class DrawState { Normal, Hover, Pressed, HoverPressed, Disabled };

    explicit Button(std::string text = "", std::string name = "Button");

    void set_text(std::string text);
    const std::string& text() const { return text_; }

    // Style boxes per state; null ones fall back to the theme. The focus box is drawn over the state's box.
    std::shared_ptr<StyleBox> style_normal, style_hover, style_pressed, style_focus, style_disabled;
    Color font_color{0.94f, 0.94f, 0.94f, 1};
    Color font_hover_color{1, 1, 1, 1};
    Color font_pressed_color{1, 1, 1, 1};
    Color font_hover_pressed_color{1, 1, 1, 1};
    Color font_focus_color{1, 1, 1, 1};
    Color font_disabled_color{0.6f, 0.6f, 0.6f, 0.6f};
    std::shared_ptr<Font> font;
    int font_size = 0;
    int outline_size = 0;
    Color outline_color{0, 0, 0, 1};
    HAlign alignment = HAlign::Center;

    bool toggle_mode = false;
    bool is_pressed() const { return toggled_on_; }  // toggle state
    void set_pressed(bool on);                       // emits toggled when it changes
    void set_disabled(bool disabled);
    bool is_disabled() const { return disabled_; }
    bool is_held() const { return held_; }  // pointer down on it now

    DrawState draw_state() const;
    const StyleBox* current_style() const;
    Color current_font_color() const;

    Signal<> pressed, button_down, button_up;
    Signal<bool> toggled;

    bool can_take_focus(bool by_click) const override;
    bool gui_input(const GuiEvent& event) override;
    void pointer_cancelled() override;

  protected:
    void _draw() override;
    Vec2 _minimum_size() const override;
    void _focus_changed(bool) override { queue_redraw(); }

    bool _look_changed() override;

  private:
    struct Look {
        std::string shown;
        const Font* font = nullptr;
        int size = 0, outline = 0;
        std::array<const StyleBox*, 5> styles{};
        std::array<Color, 7> colors{};
        HAlign alignment = HAlign::Center;
        bool operator==(const Look&) const = default;
    };
    Look last_look_;
    const StyleBox* theme_style(const std::shared_ptr<StyleBox>& own, int which) const;
    void activate();
    std::string text_;
    bool toggled_on_ = false;
    bool disabled_ = false;
    bool held_ = false;
};

}  // namespace eng::ui
