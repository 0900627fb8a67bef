// The lobby's small buttons: flat, coloured, never taking the focus (every device is read directly).
#pragma once

#include <string>

#include "engine/core/color.h"

namespace eng::ui {
class Button;
class Control;
}  // namespace eng::ui

namespace pf {

// Added to `parent`; min_width 0 lets it fill the row.
eng::ui::Button* flat_button(eng::ui::Control& parent, const std::string& text, int size, eng::Color bg,
                             eng::Color fg, float min_width = 0.0f);
void set_flat_colors(eng::ui::Button& button, eng::Color bg, eng::Color fg);

}  // namespace pf
