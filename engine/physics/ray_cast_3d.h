// A ray carried by a node (usually a body's child): it turns with its parent and is cast after every
// physics step, so the next fixed step reads a fresh result.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/physics_query.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace eng {

class CollisionObject3D;
class PhysicsWorld;

class RayCast3D : public Node3D {
  public:
    explicit RayCast3D(std::string name = "RayCast3D");
    ~RayCast3D() override;

    bool enabled = true;
    Vec3 target_position{0.0f, -1.0f, 0.0f};  // end of the ray in this node's frame
    uint32_t collision_mask = 1;
    bool exclude_parent = true;  // skip the nearest body or area above this node
    bool collide_with_bodies = true;
    bool collide_with_areas = false;

    void add_exception(const CollisionObject3D* object);
    void remove_exception(const CollisionObject3D* object);
    void clear_exceptions() { exceptions_.clear(); }

    void force_raycast_update();
    bool is_colliding() const;
    Node* get_collider() const;  // nullptr once the collider is freed
    Vec3 get_collision_point() const { return hit_.point; }
    Vec3 get_collision_normal() const { return hit_.normal; }

  private:
    void on_enter();
    void on_exit();
    std::vector<const CollisionObject3D*> exceptions_;
    const CollisionObject3D* carrier_ = nullptr;  // nearest body or area above, found on entering
    PhysicsWorld* world_ = nullptr;               // the tree's world while inside a tree
    Connection enter_link_, exit_link_;
    RayHit hit_;
    RayQuery query_;
    std::weak_ptr<void> collider_life_;
};

}  // namespace eng
