// Range checks for a car's customisation record as read from a file: a field of the wrong type or out of
// range is dropped, so the car shows its default for that field and no table is indexed out of range.
#pragma once

#include "engine/core/variant.h"

namespace pf {

eng::Dictionary sanitize_car_custom(const eng::Dictionary& in);

}  // namespace pf
