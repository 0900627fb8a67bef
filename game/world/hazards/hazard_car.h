// What a table hazard may read and write on a car. The car lives in the match room, above the world
// room, so hazards reach its fields only through this narrow face; every car of the group "cars" that is
// a rigid body offers it.
#pragma once

#include <string>

namespace eng {
class Node;
}

namespace pf {

class HazardCar {
  public:
    virtual ~HazardCar() = default;

    // A car counts as live only while this holds.
    virtual bool hazard_alive() const = 0;
    // Boosting cars pop balloons at any speed.
    virtual bool hazard_boosting() const = 0;
    // Seconds of reduced grip left; patches raise it.
    virtual double hazard_slip_time() const = 0;
    virtual void hazard_set_slip_time(double seconds) = 0;
    // The last hazard that acted on the car and when (monotonic seconds); the challenge tracker reads it.
    virtual void hazard_mark(const std::string& hazard, double time) = 0;
    // The body the car's downward ground ray hits; nullptr without a ray or when it hits nothing.
    virtual eng::Node* hazard_ground() const = 0;
};

}  // namespace pf
