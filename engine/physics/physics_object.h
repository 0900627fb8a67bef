// What bodies and areas share in the physics world: shapes, placement, layers and an owner node.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/shape.h"

namespace eng {

class Node;
class PhysicsWorld;
namespace phys {
class BulletShape;
}

// Two objects meet when either one's mask holds the other's layer:
// (a.mask & b.layer) || (b.mask & a.layer). A layer-2, mask-0 wall therefore stops only what masks layer 2.
bool layers_meet(uint32_t layer_a, uint32_t mask_a, uint32_t layer_b, uint32_t mask_b);

class PhysicsObject {
  public:
    virtual ~PhysicsObject();
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;

    bool is_area() const { return area_; }

    // The node this object stands for (queries report it as the collider); may be null.
    Node* owner() const { return owner_; }
    void set_owner(Node* node) { owner_ = node; }
    // Stable within one world; 0 while the object was never added to a world.
    uint64_t id() const { return id_; }
    PhysicsWorld* world() const { return world_; }
    // The world's step count when code last placed the object.
    uint64_t placed_step() const { return placed_step_; }

    uint32_t collision_layer() const { return layer_; }
    uint32_t collision_mask() const { return mask_; }
    void set_collision_layer(uint32_t layer);
    void set_collision_mask(uint32_t mask);

    int add_shape(const Shape& shape, const Transform& local = {});
    void set_shape(int index, const Shape& shape, const Transform& local = {});
    void clear_shapes();
    int shape_count() const { return int(slots_.size()); }
    const std::vector<ShapeSlot>& shapes() const { return slots_; }
    // Scale of the owner's frame, applied to every shape (bodies themselves move rigidly).
    void set_shape_scale(const Vec3& scale);
    Vec3 shape_scale() const { return scale_; }

    // Placement of the object's own origin (not its centre of mass). Non-finite input is refused.
    virtual Transform transform() const;
    virtual bool set_transform(const Transform& t);

    // Called by PhysicsWorld::flush_reports for each begun or ended touch that concerns this object.
    using PairListener = std::function<void(PhysicsObject& other, bool began)>;
    void set_pair_listener(PairListener fn) { listener_ = std::move(fn); }

    btCollisionObject* bt() { return object_; }
    const btCollisionObject* bt() const { return object_; }

  protected:
    explicit PhysicsObject(bool area);
    // Code moved the object: overlap tests that were skipped while it stood still run again.
    void mark_placed();
    void bind(btCollisionObject* object);  // called once by the subclass constructor
    virtual void rebuild_shape();
    virtual Vec3 shape_offset() const { return Vec3(0.0f); }
    virtual bool allow_mesh() const { return true; }
    // Re-inserts into the world so the broadphase forgets old pairs and finds new ones.
    void refresh_in_world();

    std::unique_ptr<phys::BulletShape> shape_;

  private:
    friend class PhysicsWorld;
    btCollisionObject* object_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Node* owner_ = nullptr;
    uint64_t id_ = 0;
    // The world's step count when code last placed this object (0: never since it joined).
    uint64_t placed_step_ = 0;
    bool area_;
    uint32_t layer_ = 1;
    uint32_t mask_ = 1;
    std::vector<ShapeSlot> slots_;
    Vec3 scale_{1.0f};
    PairListener listener_;
};

}  // namespace eng
