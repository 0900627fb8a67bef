// A body moved by code: each physics step it goes where the node was put, with the velocity that
// move implies, so it pushes and carries rigid bodies (turntables, vise jaws, moving ducks).
// Placing it before the first step after it entered the tree is a jump, not a move.
#pragma once

#include "engine/physics/physics_body_3d.h"

namespace eng {

class AnimatableBody3D : public PhysicsBody3D {
  public:
    explicit AnimatableBody3D(std::string name = "AnimatableBody3D");

    // Jumps there with no velocity: nothing is pushed by the jump.
    void teleport(const Transform& global);

    void sync_to_physics() override;
};

}  // namespace eng
