// How a car's three catalogue numbers (speed, weight, grip) become its driving figures, and the per-car
// punch of a ram. Pure functions, so the figures can be checked without a physics world.
#pragma once

#include <string_view>

#include "game/core/catalog.h"

namespace pf {

struct CarStats {
    double top_speed = 11.0;
    double engine = 30.0;  // an acceleration; multiplied by the mass when applied
    double base_mass = 1.5;
    double grip = 6.0;
    double turn = 2.6;
    double ride_height = 0.0;
    double knock_resist = 1.0;
};

// `difficulty` is the player's setting (clamped to 0..2); it only touches computer cars.
CarStats derive_car_stats(const CarInfo& row, std::string_view car_id, bool human, int difficulty);

// Punch of a ram by the ramming car: its own base, more while boosting, more again in sudden death.
double ram_punch(std::string_view car_id, bool boosting, bool sudden_death);

}  // namespace pf
