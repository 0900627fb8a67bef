// The computer driver's play for king of the table's circle: drive to its centre, circle inside it, and
// ram a rival in it outward.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace pf {

// Where a car at `pos` heads for the circle (centre `hill`, radius `radius`). `rival` is the nearest other
// alive car in the circle, if any; `clock_ms` the monotonic clock, which turns the circling point.
eng::Vec3 ai_king_goal(const eng::Vec3& pos, const eng::Vec3& hill, double radius,
                       std::optional<eng::Vec3> rival, double clock_ms);

}  // namespace pf
