// Default looks for controls that set none of their own: one font, a text colour and style boxes.
#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/ui/style_box.h"

namespace eng::ui {

class Font;

struct Theme {
    std::shared_ptr<Font> font;  // null: the root loads its default font on first use
    int font_size = 16;
    Color font_color{0.94f, 0.94f, 0.94f, 1.0f};
    Color font_disabled_color{0.6f, 0.6f, 0.6f, 0.6f};
    Color font_placeholder_color{0.7f, 0.7f, 0.7f, 0.6f};
    std::shared_ptr<StyleBox> panel;
    std::shared_ptr<StyleBox> button_normal, button_hover, button_pressed, button_focus, button_disabled;
    std::shared_ptr<StyleBox> line_edit_normal, line_edit_focus;
    std::shared_ptr<StyleBox> progress_background, progress_fill;

    static Theme make_default();
};

}  // namespace eng::ui
