/*
 * Hands the node's global placement to the kinematic body as a jump or a move, scale first, then
 * records it.
 */
#include "engine/physics/animatable_body_3d.h"

namespace eng {

AnimatableBody3D::AnimatableBody3D(std::string name) : PhysicsBody3D(BodyMode::Kinematic, std::move(name)) {}

void AnimatableBody3D::teleport(const Transform& global) {
    set_global_transform(global);
    follow_scale();
    body().set_transform(global_transform());
    // Without this the next sync would find a changed placement and could send the jump again as a
    // move.
    remember_placement();
}

void AnimatableBody3D::sync_to_physics() {
    if (!moved_by_code()) return;
    follow_scale();
    if (just_entered())
        body().set_transform(global_transform());  // placed by its creator, not moving yet
    else
        body().move_kinematic(global_transform());
    remember_placement();
}

}  // namespace eng
