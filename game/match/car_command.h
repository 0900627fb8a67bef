// CarCommand: what a car is told to do in one physics step. Every driver of a car (a human's device,
// the computer, later a machine on the LAN) hands the car one of these per step, and the car carries it
// out.
#pragma once

namespace pf {

struct CarCommand {
    double steer = 0.0;     // -1 full left .. +1 full right
    double throttle = 0.0;  // -1 full brake and reverse .. +1 full forward
    bool boost = false;     // boost is asked for (the meter and the car's state decide whether it fires)
    bool horn = false;      // the horn was pressed in this step (a new press, not a held button)

    bool operator==(const CarCommand&) const = default;
};

}  // namespace pf
