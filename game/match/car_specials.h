// CarSpecials: the boost specials of two cars, looked up by car id. The firetruck's boost fires a water
// cannon that shoves cars ahead; the taxi's boost press blows one horn blast that knocks cars around it away.
#pragma once

#include "engine/core/math.h"

namespace pf {

class Car;

class CarSpecials {
  public:
    CarSpecials() = delete;

    static constexpr double CANNON_RANGE = 6.0;
    static constexpr double CANNON_ANGLE = 35.0 * eng::DEG;
    static constexpr double HORN_RADIUS = 4.0;
    static constexpr int HORN_COOLDOWN_MS = 3000;
    // Node name of the firetruck's water spray, a child of the car.
    static constexpr const char* CANNON_FX = "CannonFx";

    // Every step in which `car` boosts.
    static void on_boost(Car& car, double dt, bool grounded);
    // Every physics step of every car.
    static void on_physics(Car& car, double dt, bool grounded);

    // The other car counts as a team mate: both in a team, and the same one.
    static bool team_mates(const Car& a, const Car& b);
};

}  // namespace pf
