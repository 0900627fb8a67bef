// A trigger volume: reports bodies and other areas that overlap it, and pushes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/physics_object.h"

namespace eng {

class PhysicsArea : public PhysicsObject {
  public:
    PhysicsArea();
    ~PhysicsArea() override;

    // Monitoring: this area reports what enters and leaves it. Switching it off forgets the
    // current overlaps without exit reports; switching it on reports what is inside as entering.
    bool monitoring() const { return monitoring_; }
    void set_monitoring(bool on);
    // Monitorable: other areas can see this one.
    bool monitorable() const { return monitorable_; }
    void set_monitorable(bool on);

    // Objects inside, in the order they entered (kept only while monitoring).
    const std::vector<PhysicsObject*>& overlaps() const { return overlaps_; }

  private:
    friend class PhysicsWorld;
    std::unique_ptr<btCollisionObject> object_;
    bool monitoring_ = true;
    bool monitorable_ = true;
    std::vector<PhysicsObject*> overlaps_;
};

}  // namespace eng
