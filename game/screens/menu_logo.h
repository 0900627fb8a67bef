// The title over the main menu: the first half of the name in cream with a chequered flag, the second
// half larger in yellow with "!", underlined by a drawn stroke, with speed lines before the first half.
// It lets the pointer through.
#pragma once

#include <memory>

namespace eng::ui {
class Control;
}

namespace pf {

// The two font sizes, fitted to the 720-high canvas so the logo leaves room for the menu's buttons.
inline constexpr int LOGO_TOP_SIZE = 96;
inline constexpr int LOGO_BOTTOM_SIZE = 124;

std::unique_ptr<eng::ui::Control> menu_logo();

}  // namespace pf
