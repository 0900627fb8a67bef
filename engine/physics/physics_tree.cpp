/*
 * Keeps a tree's collision objects and rays in lists and drives them once per physics step: node
 * placements go into the world, the world steps, results come back to the nodes, then the rays are
 * cast. Queued contact reports go out through a separate hook.
 */
#include "engine/physics/physics_tree.h"

#include <algorithm>

#include "engine/physics/collision_object_3d.h"
#include "engine/physics/ray_cast_3d.h"
#include "engine/scene/scene_tree.h"

namespace eng {

void PhysicsNodes::add(CollisionObject3D* node) {
    if (std::find(objects_.begin(), objects_.end(), node) == objects_.end()) objects_.push_back(node);
}
void PhysicsNodes::remove(CollisionObject3D* node) {
    std::erase(objects_, node);
}
void PhysicsNodes::add(RayCast3D* ray) {
    if (std::find(rays_.begin(), rays_.end(), ray) == rays_.end()) rays_.push_back(ray);
}
void PhysicsNodes::remove(RayCast3D* ray) {
    std::erase(rays_, ray);
}

void PhysicsNodes::step(PhysicsWorld& world, float dt) {
    // Indexes, not iterators: a node's transform callback might add or remove physics nodes.
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sync_to_physics();
    world.step(dt);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sync_from_physics();
    // Rays go last, so they start from node transforms that already hold this step's results.
    for (size_t i = 0; i < rays_.size(); ++i) rays_[i]->force_raycast_update();
}

PhysicsWorld& attach_physics(SceneTree& tree) {
    PhysicsWorld& world = tree.ext<PhysicsWorld>();
    PhysicsNodes& nodes = tree.ext<PhysicsNodes>();
    // The flag sits beside the tree's node lists, so repeated calls install the hooks once; a
    // second set would step the world twice per tick.
    if (!nodes.attached) {
        nodes.attached = true;
        tree.add_hook(SceneTree::Hook::PhysicsStep,
                      [&world, &nodes](double dt) { nodes.step(world, float(dt)); });
        tree.add_hook(SceneTree::Hook::PostPhysics, [&world](double) { world.flush_reports(); });
    }
    return world;
}

}  // namespace eng
