#include "engine/physics/drawn_transform.h"

#include "engine/physics/physics_body_3d.h"

namespace eng {

Transform drawn_global_transform(const Node3D& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        auto* body = dynamic_cast<const PhysicsBody3D*>(n);
        if (!body) continue;
        Transform drawn = body->drawn_transform();
        if (body == &node) return drawn;
        // The node's offset from the body, kept as it is.
        return drawn * (body->global_transform().affine_inverse() * node.global_transform());
    }
    return node.global_transform();
}

}  // namespace eng
