/*
 * Chooses where a body node is drawn: at its own placement, or at the body's blend between the
 * last two steps with the node's scale put back.
 */
#include "engine/physics/physics_body_3d.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"

namespace eng {

PhysicsBody3D::PhysicsBody3D(BodyMode mode, std::string name)
    : CollisionObject3D(std::make_unique<PhysicsBody>(mode), std::move(name)) {}

Transform PhysicsBody3D::drawn_transform() const {
    const Transform& g = global_transform();
    const PhysicsWorld* w = physics_world();
    if (!physics_interpolation || !w || !w->interpolation_enabled() || !tree() || moved_by_code() ||
        body().mode() == BodyMode::Static)
        return g;
    Transform t = body().interpolated_transform(float(tree()->physics_interpolation_fraction()));
    // The body moves rigidly; the node's own scale is drawn as it is.
    Vec3 s = phys::split_scale(g.basis).scale;
    // Scaling the basis columns applies the scale along the node's own axes, before the rotation.
    for (int c = 0; c < 3; ++c) t.basis[c] *= s[c];
    return t;
}

}  // namespace eng
