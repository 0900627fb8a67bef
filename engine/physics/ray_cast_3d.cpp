/*
 * Casts a ray from a node's origin to a target in its own frame and keeps the hit for later reads.
 * Entering a tree finds the world and carrier and registers the node for the cast after each
 * physics step; leaving undoes this and drops the hit.
 */
#include "engine/physics/ray_cast_3d.h"

#include <algorithm>

#include "engine/physics/collision_object_3d.h"
#include "engine/physics/physics_tree.h"
#include "engine/scene/scene_tree.h"

namespace eng {

RayCast3D::RayCast3D(std::string name) : Node3D(std::move(name)) {
    enter_link_ = tree_entered.connect(this, [this] { on_enter(); });
    exit_link_ = tree_exiting.connect(this, [this] { on_exit(); });
}

RayCast3D::~RayCast3D() {
    // The base node may still announce leaving the tree after this part is gone.
    enter_link_.disconnect();
    exit_link_.disconnect();
    if (tree())
        if (PhysicsNodes* nodes = tree()->find_ext<PhysicsNodes>()) nodes->remove(this);
}

void RayCast3D::on_enter() {
    world_ = &attach_physics(*tree());
    tree()->ext<PhysicsNodes>().add(this);
    carrier_ = nullptr;
    // Stops at the first match: under an area inside a body, the ray skips the area but not the
    // body.
    for (Node* p = parent(); p && !carrier_; p = p->parent()) carrier_ = dynamic_cast<CollisionObject3D*>(p);
}

void RayCast3D::on_exit() {
    tree()->ext<PhysicsNodes>().remove(this);
    hit_ = {};
    carrier_ = nullptr;
    world_ = nullptr;
}

void RayCast3D::add_exception(const CollisionObject3D* object) {
    if (object && std::find(exceptions_.begin(), exceptions_.end(), object) == exceptions_.end())
        exceptions_.push_back(object);
}

void RayCast3D::remove_exception(const CollisionObject3D* object) {
    std::erase(exceptions_, object);
}

void RayCast3D::force_raycast_update() {
    // Old results go first, so a disabled ray reports no hit instead of a stale one.
    hit_ = {};
    collider_life_.reset();
    if (!enabled || !world_) return;
    // One query kept between casts, so a cast every step does not allocate its exclusion list anew.
    RayQuery& q = query_;
    const Transform& xf = global_transform();
    q.from = xf.origin;
    // For an unrotated, unscaled node at (0, 2, 0), the default target (0, -1, 0) ends the ray at
    // (0, 1, 0).
    q.to = xf.xform(target_position);
    q.filter.mask = collision_mask;
    q.filter.collide_with_bodies = collide_with_bodies;
    q.filter.collide_with_areas = collide_with_areas;
    q.filter.exclude.clear();
    for (const CollisionObject3D* e : exceptions_) q.filter.exclude.push_back(&e->physics_object());
    if (exclude_parent && carrier_) q.filter.exclude.push_back(&carrier_->physics_object());
    hit_ = world_->ray_cast(q);
    if (hit_.collider) collider_life_ = hit_.collider->lifetime();
}

bool RayCast3D::is_colliding() const {
    return hit_.object != nullptr;
}

Node* RayCast3D::get_collider() const {
    // A reset weak_ptr counts as expired, so a miss takes the same path as a freed collider.
    return collider_life_.expired() ? nullptr : hit_.collider;
}

}  // namespace eng
