/*
 * Holds an object's shapes, layers and placement and mirrors them into its Bullet collision
 * object. A change to the shape list goes through rebuild_shape, which builds a whole new shape
 * and swaps it in, while a new layer, mask or scale re-inserts the object so that its pairs are
 * formed afresh. bind has to run first, since the other methods rely on object_ and shape_.
 */
#include "engine/physics/physics_object.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_shape.h"
#include "engine/physics/physics_world.h"

namespace eng {

bool layers_meet(uint32_t layer_a, uint32_t mask_a, uint32_t layer_b, uint32_t mask_b) {
    return (mask_a & layer_b) != 0 || (mask_b & layer_a) != 0;
}

PhysicsObject::PhysicsObject(bool area) : area_(area) {}

PhysicsObject::~PhysicsObject() = default;  // subclasses leave the world in their own destructors

// Runs inside the subclass's constructor, so the virtual rebuild_shape reaches that subclass's
// version, and whatever it uses must be ready by then.
void PhysicsObject::bind(btCollisionObject* object) {
    object_ = object;
    object_->setUserPointer(this);
    rebuild_shape();
}

void PhysicsObject::set_collision_layer(uint32_t layer) {
    if (layer == layer_) return;
    layer_ = layer;
    refresh_in_world();
}

void PhysicsObject::set_collision_mask(uint32_t mask) {
    if (mask == mask_) return;
    mask_ = mask;
    refresh_in_world();
}

void PhysicsObject::refresh_in_world() {
    if (world_) world_->reinsert(*this);
}

// The returned index stays valid until clear_shapes, as slots are not removed one by one.
int PhysicsObject::add_shape(const Shape& shape, const Transform& local) {
    slots_.push_back({shape, local});
    rebuild_shape();
    return int(slots_.size()) - 1;
}

void PhysicsObject::set_shape(int index, const Shape& shape, const Transform& local) {
    if (index < 0 || index >= int(slots_.size())) return;
    slots_[index] = {shape, local};
    rebuild_shape();
}

void PhysicsObject::clear_shapes() {
    slots_.clear();
    rebuild_shape();
}

void PhysicsObject::set_shape_scale(const Vec3& scale) {
    if (!phys::finite(scale) || scale == scale_) return;
    scale_ = scale;
    shape_->set_scale(scale_);
    refresh_in_world();
}

void PhysicsObject::rebuild_shape() {
    // The old shape must outlive its use by the broadphase, so swap while out of the world.
    PhysicsWorld* w = world_;
    if (w) w->remove_bt(*this);
    auto next = std::make_unique<phys::BulletShape>(slots_, shape_offset(), allow_mesh());
    next->set_scale(scale_);
    // The object must point at the new root before the assignment below frees the old shape.
    object_->setCollisionShape(next->root());
    shape_ = std::move(next);
    if (w) w->insert_bt(*this);
}

void PhysicsObject::mark_placed() {
    if (world_) placed_step_ = world_->step_count();
}

Transform PhysicsObject::transform() const {
    return phys::from_bt(object_->getWorldTransform());
}

bool PhysicsObject::set_transform(const Transform& t) {
    if (!phys::finite(t)) return false;
    object_->setWorldTransform(phys::to_bt_rigid(t));
    object_->setInterpolationWorldTransform(object_->getWorldTransform());
    if (world_) world_->bt().updateSingleAabb(object_);
    mark_placed();
    return true;
}

}  // namespace eng
