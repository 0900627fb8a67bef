// The game's named input actions: keys by physical position, controller buttons and axes of every
// controller and phone. Adding never removes what an action already holds.
#pragma once

#include "engine/input/input_map.h"

namespace pf {

inline constexpr float ACTION_DEADZONE = 0.25f;

// Creates the driving and menu actions and adds the controller entries to the interface layer's
// "ui_accept" and "ui_cancel" (created here too when the layer has not made them).
void register_input_actions(eng::InputMap& map);

}  // namespace pf
