// Base of the body nodes: a PhysicsBody with surface settings and drawn-motion smoothing.
#pragma once

#include "engine/physics/collision_object_3d.h"
#include "engine/physics/physics_body.h"

namespace eng {

class PhysicsBody3D : public CollisionObject3D {
  public:
    PhysicsBody& body() { return static_cast<PhysicsBody&>(*object_); }
    const PhysicsBody& body() const { return static_cast<const PhysicsBody&>(*object_); }

    // Combine rule: see combine_friction / combine_bounce.
    float friction() const { return body().friction(); }
    float bounce() const { return body().bounce(); }
    bool set_friction(float f) { return body().set_friction(f); }
    bool set_bounce(float b) { return body().set_bounce(b); }

    Vec3 linear_velocity() const { return body().linear_velocity(); }
    Vec3 angular_velocity() const { return body().angular_velocity(); }

    // Drawn motion: the physics placement blended between the last two steps by the tree's
    // interpolation fraction. Off per body, or for the whole world, it is the node's placement.
    bool physics_interpolation = true;
    Transform drawn_transform() const;
    void reset_physics_interpolation() { body().reset_interpolation(); }

  protected:
    PhysicsBody3D(BodyMode mode, std::string name);
};

}  // namespace eng
