// HumanCarInput: the source of a car a human at this machine drives, through the device named by the
// car's `device` (a controller, the keyboard, the touch controls, or anything when one human plays).
// It turns a horn button going down, or a press of the touch horn, into the command's horn.
#pragma once

#include "game/match/car_input_source.h"

namespace pf {

class ControlSource;

class HumanCarInput : public CarInputSource {
  public:
    // `touch_horn_presses`: the touch horn's press count when the car arrives; earlier presses never honk.
    explicit HumanCarInput(int touch_horn_presses) : touch_horn_seen_(touch_horn_presses) {}

    // Reads the live controls of the game the car plays in; without one the car goes on as it was.
    CarCommand next_command(const Car& car) override;

    // One step's command for `device` from `controls`, with `human_count` players at this screen and the
    // touch horn's press count now.
    CarCommand read(const ControlSource& controls, int device, int human_count, int touch_horn);

  private:
    bool horn_was_held_ = false;
    int touch_horn_seen_ = 0;
};

}  // namespace pf
