// Conversions between the engine's glm types and Bullet's types (physics room only).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/math.h"

namespace eng::phys {

inline btVector3 to_bt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// glm is column-major (m[column][row]); Bullet's constructor takes rows.
inline btMatrix3x3 to_bt(const Mat3& m) {
    // For example m[1][0], the x of the second column, goes to row 0, column 1.
    return {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]};
}
inline Mat3 from_bt(const btMatrix3x3& b) {
    Mat3 m;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m[c][r] = b[r][c];
    return m;
}

inline bool finite(float f) {
    return std::isfinite(f);
}
inline bool finite(const Vec3& v) {
    return finite(v.x) && finite(v.y) && finite(v.z);
}
inline bool finite(const btVector3& v) {
    return finite(v.x()) && finite(v.y()) && finite(v.z());
}
inline bool finite(const Transform& t) {
    return finite(t.basis[0]) && finite(t.basis[1]) && finite(t.basis[2]) && finite(t.origin);
}
inline bool finite(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return finite(b[0]) && finite(b[1]) && finite(b[2]) && finite(t.getOrigin());
}

// Bodies move rigidly: the basis loses its scale (reported separately) and is made orthonormal.
struct RigidPart {
    Mat3 rotation{1.0f};
    Vec3 scale{1.0f};
};
// The length of each basis column becomes the scale and the unit columns become the rotation:
// columns (2,0,0), (0,3,0), (0,0,1) give scale (2,3,1) and no rotation. Lengths are never
// negative, so mirroring does not show in the scale.
inline RigidPart split_scale(const Mat3& basis) {
    RigidPart p;
    Mat3 r = basis;
    for (int c = 0; c < 3; ++c) {
        float len = glm::length(r[c]);
        p.scale[c] = len > 1e-6f ? len : 1.0f;
        // A collapsed column cannot be divided by its length, so it becomes its own axis with
        // scale 1. A NaN length fails the comparison too and ends up the same way.
        r[c] = len > 1e-6f ? r[c] / len : Vec3(c == 0, c == 1, c == 2);
    }
    // Unit columns may still be skewed against each other; a normalized quaternion can only
    // describe a pure rotation.
    p.rotation = glm::mat3_cast(glm::normalize(glm::quat_cast(r)));
    return p;
}

// The scale is dropped here, so it has to reach the shape by another way.
inline btTransform to_bt_rigid(const Transform& t) {
    return btTransform(to_bt(split_scale(t.basis).rotation), to_bt(t.origin));
}
inline Transform from_bt(const btTransform& t) {
    return {from_bt(t.getBasis()), from_bt(t.getOrigin())};
}

}  // namespace eng::phys
