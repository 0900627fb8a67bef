/*
 * Turns shape slots into one Bullet shape: a lone slot with no placement or offset is used
 * directly, anything else goes into a compound. Sizes are clamped and points that are not finite
 * are left out before Bullet sees them. Bullet links the pieces by plain pointers, so the parts,
 * triangle data and compound are owned here for as long as the root is in use.
 */
#include "engine/physics/bullet_shape.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"

namespace eng::phys {
namespace {

constexpr float MIN_SIZE = 0.001f;

// The finite test has to come first, since std::max(NaN, MIN_SIZE) returns the NaN.
float sane(float v) {
    return finite(v) ? std::max(v, MIN_SIZE) : MIN_SIZE;
}

}  // namespace

BulletShape::BulletShape(const std::vector<ShapeSlot>& slots, const Vec3& offset, bool allow_mesh) {
    bool single = slots.size() == 1 && slots[0].local == Transform{} && offset == Vec3(0.0f);
    if (single) {
        parts_.push_back(make_one(slots[0].shape, allow_mesh));
        root_ = parts_.back().get();
    } else {
        compound_ = std::make_unique<btCompoundShape>(true, int(slots.size()));
        for (const ShapeSlot& slot : slots) {
            parts_.push_back(make_one(slot.shape, allow_mesh));
            Transform local = finite(slot.local) ? slot.local : Transform{};
            // With an offset of (0,1,0), a slot at the node's origin ends up at (0,-1,0).
            local.origin -= offset;
            compound_->addChildShape(to_bt_rigid(local), parts_.back().get());
        }
        if (slots.empty()) {
            // A body without shapes still needs a shape to live in the world; a tiny sphere
            // placed far below keeps it from touching anything that matters.
            parts_.push_back(std::make_unique<btSphereShape>(MIN_SIZE));
            btTransform t = btTransform::getIdentity();
            t.setOrigin(btVector3(0, -1e4f, 0));
            compound_->addChildShape(t, parts_.back().get());
        }
        root_ = compound_.get();
    }
    btVector3 lo, hi;
    root_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // Taken before any scale is set, along the thinnest axis: a box with half extents (1, 0.5,
    // 0.1) gives 0.1.
    min_half_ = slots.empty() ? MIN_SIZE : std::max(MIN_SIZE, std::min({half.x(), half.y(), half.z()}));
}

std::unique_ptr<btCollisionShape> BulletShape::make_one(const Shape& s, bool allow_mesh) {
    switch (s.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(
                btVector3(sane(s.half_extents.x), sane(s.half_extents.y), sane(s.half_extents.z)));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(sane(s.radius));
        case ShapeKind::Cylinder: {
            float r = sane(s.radius);
            // Bullet wants half extents here, so a height of 2 is passed as 1.
            return std::make_unique<btCylinderShape>(btVector3(r, sane(s.height) * 0.5f, r));
        }
        case ShapeKind::Capsule: {
            float r = sane(s.radius);
            // Bullet's capsule height leaves out the two caps: radius 0.5 and height 2 pass 1. A
            // height below the diameter passes 0, which leaves a sphere of that radius.
            return std::make_unique<btCapsuleShape>(r, std::max(0.0f, sane(s.height) - 2.0f * r));
        }
        case ShapeKind::TriangleMesh:
            if (allow_mesh && !s.indices.empty()) {
                auto mesh = std::make_unique<btTriangleMesh>();
                // An incomplete last triangle is ignored: 7 indices give two triangles.
                for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
                    uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
                    if (a >= s.points.size() || b >= s.points.size() || c >= s.points.size()) continue;
                    if (!finite(s.points[a]) || !finite(s.points[b]) || !finite(s.points[c])) continue;
                    mesh->addTriangle(to_bt(s.points[a]), to_bt(s.points[b]), to_bt(s.points[c]), true);
                }
                if (mesh->getNumTriangles() > 0) {
                    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                    // The shape points at this mesh without owning it; moving the unique_ptr keeps
                    // the address valid.
                    meshes_.push_back(std::move(mesh));
                    return shape;
                }
            }
            // A mesh that is not allowed, or has no usable triangle, is built as the hull of its
            // points.
            [[fallthrough]];
        case ShapeKind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& p : s.points)
                if (finite(p)) hull->addPoint(to_bt(p), false);
            if (hull->getNumPoints() == 0) return std::make_unique<btSphereShape>(MIN_SIZE);
            // The points were added without updating the bounds, so this one pass must follow the
            // last of them.
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return std::make_unique<btSphereShape>(MIN_SIZE);
}

void BulletShape::set_scale(const Vec3& scale) {
    if (!finite(scale)) return;
    // Mirrored scales lose their sign and flat ones keep a minimum: (-2, 0, 1) becomes (2, 0.001,
    // 1).
    Vec3 s = glm::max(glm::abs(scale), Vec3(MIN_SIZE));
    root_->setLocalScaling(to_bt(s));
    if (compound_) compound_->recalculateLocalAabb();
}

}  // namespace eng::phys
