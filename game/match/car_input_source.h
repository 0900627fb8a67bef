// CarInputSource: whoever drives one car. The car asks its source for exactly one command in each of its
// physics steps, also while its controls are off or it lies in a pocket, so a source that detects presses
// sees every step. A new kind of driver (a LAN client's car, a phone) is a new source handed to
// Car::set_input_source; the car itself does not change.
#pragma once

#include "game/match/car_command.h"

namespace pf {

class Car;

class CarInputSource {
  public:
    virtual ~CarInputSource() = default;
    // The command for `car`'s step that is running now.
    virtual CarCommand next_command(const Car& car) = 0;
};

}  // namespace pf
