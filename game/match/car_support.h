// Whether a car lies across something it can drive off: its ground ray, cast from the centre, can find
// only the gap between two posts or miss a bar crossed at an angle, while the body rests on them.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/contact_point.h"

namespace pf {

// True when contacts from below hold the body both ahead of and behind its centre. Support on one side of
// the centre only is a car tipping over an edge: that one stays without control.
bool rests_across_support(const std::vector<eng::ContactPoint>& contacts, const eng::Vec3& centre,
                          const eng::Vec3& forward);

}  // namespace pf
