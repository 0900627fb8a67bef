#include "engine/physics/physics_area.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace eng {

PhysicsArea::PhysicsArea() : PhysicsObject(true), object_(std::make_unique<btCollisionObject>()) {
    // An area pushes nothing but must stay awake, or a resting body inside it would seem to leave.
    object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object_->forceActivationState(DISABLE_DEACTIVATION);
    bind(object_.get());
}

PhysicsArea::~PhysicsArea() {
    if (world()) world()->remove(*this);
}

void PhysicsArea::set_monitoring(bool on) {
    if (on == monitoring_) return;
    monitoring_ = on;
    overlaps_.clear();
    // Forgetting the pairs makes the next step report everything inside as new.
    if (world()) world()->forget_pairs_of(id());
}

void PhysicsArea::set_monitorable(bool on) {
    if (on == monitorable_) return;
    monitorable_ = on;
    if (world()) world()->forget_pairs_of(id());
}

}  // namespace eng
