// Drawing the controller pad: the top bar with the badge, name and connection state, the controls of the
// current panel and the toast. Everything is drawn in code onto one control.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "game/remote/pad_input.h"

namespace eng::ui {
class Control;
}

namespace pf {

struct PadLook {
    int slot = -1;
    std::string label;
    eng::Color colour;
    std::string player_name;  // "" while none was given
    bool connected = false;
    std::string screen;
    std::string toast;  // "" while none shows
};

inline constexpr eng::Color PAD_ONLINE = eng::Color::hex(0x3cc24a);
inline constexpr eng::Color PAD_OFFLINE = eng::Color::hex(0xff4a3d);

void draw_pad(eng::ui::Control& surface, const PadInput& input, const PadLook& look);
// The colour of a control's ring and border.
eng::Color pad_edge_colour(const std::string& id);

}  // namespace pf
