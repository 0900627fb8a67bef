// Builds the Bullet shape tree for a set of shape slots and keeps everything it allocates alive.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/shape.h"

namespace eng::phys {

class BulletShape {
  public:
    // `offset` shifts every slot (the body's centre of mass sits at the Bullet origin);
    // `allow_mesh` is false for moving bodies, whose meshes become hulls.
    BulletShape(const std::vector<ShapeSlot>& slots, const Vec3& offset, bool allow_mesh);
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    btCollisionShape* root() { return root_; }
    // Smallest half size of the shape's bounds, used to size the swept sphere of fast bodies.
    float min_half_extent() const { return min_half_; }
    void set_scale(const Vec3& scale);

  private:
    std::unique_ptr<btCollisionShape> make_one(const Shape& s, bool allow_mesh);

    std::vector<std::unique_ptr<btCollisionShape>> parts_;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::unique_ptr<btCompoundShape> compound_;
    btCollisionShape* root_ = nullptr;
    float min_half_ = 0.05f;
};

}  // namespace eng::phys
