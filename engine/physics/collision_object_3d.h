// A node that stands for a body or an area in its tree's physics world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/physics/physics_object.h"
#include "engine/scene/node3d.h"

namespace eng {

class PhysicsWorld;

class CollisionObject3D : public Node3D {
  public:
    ~CollisionObject3D() override;

    uint32_t collision_layer() const { return object_->collision_layer(); }
    uint32_t collision_mask() const { return object_->collision_mask(); }
    void set_collision_layer(uint32_t layer) { object_->set_collision_layer(layer); }
    void set_collision_mask(uint32_t mask) { object_->set_collision_mask(mask); }

    // Shapes in this node's frame; the node's global scale scales them.
    int add_shape(const Shape& shape, const Transform& local = {}) {
        return object_->add_shape(shape, local);
    }
    void set_shape(int i, const Shape& shape, const Transform& local = {}) {
        object_->set_shape(i, shape, local);
    }
    void clear_shapes() { object_->clear_shapes(); }
    int shape_count() const { return object_->shape_count(); }

    PhysicsObject& physics_object() { return *object_; }
    const PhysicsObject& physics_object() const { return *object_; }
    PhysicsWorld* physics_world() const { return object_->world(); }

    // Called around each world step (by PhysicsNodes).
    virtual void sync_to_physics();
    virtual void sync_from_physics() {}

  protected:
    CollisionObject3D(std::unique_ptr<PhysicsObject> object, std::string name);
    // True when the node was moved by code since the last sync (the world must follow).
    bool moved_by_code() const { return global_transform() != synced_; }
    void remember_placement() { synced_ = global_transform(); }
    static constexpr float SCALE_TOLERANCE = 1e-4f;  // relative
    void follow_scale();
    // True until the world has stepped once with this object in it: a first placement is no motion.
    bool just_entered() const;

    std::unique_ptr<PhysicsObject> object_;

  private:
    void on_enter();
    void on_exit();
    Transform synced_;
    Connection enter_link_, exit_link_;
    uint64_t entered_step_ = 0;
};

}  // namespace eng
