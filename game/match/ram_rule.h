// The ramming rule: when a car drives into another fast enough, the other takes an impulse that grows with
// the rammer's closing speed, punch and mass. The closing speed must come from the velocities before the
// contact was solved; afterwards the two cars are already moving apart.
#pragma once

#include "engine/core/math.h"

namespace pf {

inline constexpr double RAM_MIN_CLOSING = 1.5;
inline constexpr double RAM_MIN_DISTANCE = 0.01;
inline constexpr double RAM_COOLDOWN = 0.35;
// With the velocities from before the solve the closing speed is the same for both cars of a contact, so
// a standing car would "ram" the car that drove into it. Only a car that itself moves towards the other
// at this speed or more rams; in a head-on crash both do.
inline constexpr double RAM_MIN_OWN_APPROACH = 0.5;

struct RamHit {
    bool hit = false;
    eng::Vec3 direction{0.0f};  // horizontal unit vector from rammer to rammed
    double closing = 0.0;
};

RamHit ram_contact(const eng::Vec3& own_pos, const eng::Vec3& own_vel, const eng::Vec3& other_pos,
                   const eng::Vec3& other_vel);

// Impulse on the rammed car: (n + 0.25 up) x strength x mass x 0.55, strength = closing x punch.
eng::Vec3 ram_impulse(const RamHit& hit, double punch, double rammer_mass);

}  // namespace pf
