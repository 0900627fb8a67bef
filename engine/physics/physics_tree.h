// Ties a PhysicsWorld to a SceneTree: the world steps in the PhysicsStep hook (after the nodes' fixed
// steps) and its reports become signals in the PostPhysics hook.
#pragma once

#include <vector>

#include "engine/physics/physics_world.h"

namespace eng {

class SceneTree;
class CollisionObject3D;
class RayCast3D;

// Per-tree list of the physics nodes inside it, in the order they entered.
class PhysicsNodes {
  public:
    void add(CollisionObject3D* node);
    void remove(CollisionObject3D* node);
    void add(RayCast3D* ray);
    void remove(RayCast3D* ray);

    // Copies node placements into the world, steps it, copies the results back, updates the rays.
    void step(PhysicsWorld& world, float dt);

    bool attached = false;

  private:
    std::vector<CollisionObject3D*> objects_;
    std::vector<RayCast3D*> rays_;
};

// The tree's world (tree.ext<PhysicsWorld>()), with the stepping hooks installed on first call.
PhysicsWorld& attach_physics(SceneTree& tree);

}  // namespace eng
