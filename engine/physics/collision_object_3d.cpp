#include "engine/physics/collision_object_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_tree.h"
#include "engine/scene/scene_tree.h"

namespace eng {

CollisionObject3D::CollisionObject3D(std::unique_ptr<PhysicsObject> object, std::string name)
    : Node3D(std::move(name)), object_(std::move(object)) {
    object_->set_owner(this);
    // Signals rather than overridable callbacks, so a subclass cannot forget to join the world.
    enter_link_ = tree_entered.connect(this, [this] { on_enter(); });
    exit_link_ = tree_exiting.connect(this, [this] { on_exit(); });
}

CollisionObject3D::~CollisionObject3D() {
    // The base node may still announce leaving the tree after this part is gone.
    enter_link_.disconnect();
    exit_link_.disconnect();
    if (tree())
        if (PhysicsNodes* nodes = tree()->find_ext<PhysicsNodes>()) nodes->remove(this);
    if (PhysicsWorld* w = object_->world()) w->remove(*object_);
}

void CollisionObject3D::on_enter() {
    PhysicsWorld& world = attach_physics(*tree());
    follow_scale();
    object_->set_transform(global_transform());
    remember_placement();
    world.add(*object_);
    entered_step_ = world.step_count();
    tree()->ext<PhysicsNodes>().add(this);
}

void CollisionObject3D::on_exit() {
    if (tree()) tree()->ext<PhysicsNodes>().remove(this);
    if (PhysicsWorld* w = object_->world()) w->remove(*object_);
}

bool CollisionObject3D::just_entered() const {
    const PhysicsWorld* w = object_->world();
    return w && w->step_count() == entered_step_;
}

void CollisionObject3D::follow_scale() {
    // A basis turned every step comes out of the split a float step off its scale now and then; taking that
    // as a new scale took the body out of the world and put it back, dropping its contacts, on most steps of
    // a turning platform. A real scale change is followed once it passes a part in ten thousand, and a slow
    // one still arrives: the comparison is against the scale the shape has, not the last one seen.
    const Vec3 s = phys::split_scale(global_transform().basis).scale;
    const Vec3 now = object_->shape_scale();
    for (int i = 0; i < 3; ++i)
        if (std::fabs(s[i] - now[i]) > SCALE_TOLERANCE * std::max(1.0f, std::fabs(now[i]))) {
            object_->set_shape_scale(s);
            return;
        }
}

void CollisionObject3D::sync_to_physics() {
    if (!moved_by_code()) return;
    follow_scale();
    object_->set_transform(global_transform());
    remember_placement();
}

}  // namespace eng
