// The car's face toward the table hazards.
#include "engine/physics/ray_cast_3d.h"
#include "game/match/car.h"

namespace pf {

void Car::hazard_mark(const std::string& hazard, double time) {
    last_hazard = hazard;
    last_hazard_time = time;
}

eng::Node* Car::hazard_ground() const {
    if (!_ray || !_ray->is_colliding()) return nullptr;
    return _ray->get_collider();
}

}  // namespace pf
