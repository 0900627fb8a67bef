// A trigger volume node: reports bodies and areas entering and leaving, pushes nothing.
#pragma once

#include <vector>

#include "engine/physics/collision_object_3d.h"
#include "engine/physics/physics_area.h"
#include "engine/scene/signal.h"

namespace eng {

class Area3D : public CollisionObject3D {
  public:
    explicit Area3D(std::string name = "Area3D");

    // Emitted after the physics step, once per entry and once per exit. A body that leaves the tree
    // while inside is dropped from the overlaps without a signal.
    Signal<Node*> body_entered;
    Signal<Node*> body_exited;
    Signal<Node*> area_entered;
    Signal<Node*> area_exited;

    bool monitoring() const { return area().monitoring(); }
    void set_monitoring(bool on) { area().set_monitoring(on); }
    // Off: other areas cannot see this one (bodies still can be seen by it).
    bool monitorable() const { return area().monitorable(); }
    void set_monitorable(bool on) { area().set_monitorable(on); }

    std::vector<Node*> overlapping_bodies() const;
    std::vector<Node*> overlapping_areas() const;
    bool has_overlapping_bodies() const { return !overlapping_bodies().empty(); }

    PhysicsArea& area() { return static_cast<PhysicsArea&>(*object_); }
    const PhysicsArea& area() const { return static_cast<const PhysicsArea&>(*object_); }
};

}  // namespace eng
