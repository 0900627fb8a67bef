// Vector and transform types shared by every room (glm underneath, float precision).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// A rigid placement: rotation-and-scale basis plus origin, like a 3x4 matrix.
struct Transform {
    Mat3 basis{1.0f};
    Vec3 origin{0.0f};

    Vec3 xform(const Vec3& p) const { return basis * p + origin; }
    Transform operator*(const Transform& o) const { return {basis * o.basis, basis * o.origin + origin}; }
    Transform affine_inverse() const {
        Mat3 inv = glm::inverse(basis);
        return {inv, inv * -origin};
    }
    Mat4 to_mat4() const {
        Mat4 m(basis);
        m[3] = Vec4(origin, 1.0f);
        return m;
    }
    bool operator==(const Transform&) const = default;
};

// Zero in, zero out: callers never see NaN from a degenerate direction.
inline Vec3 safe_normalize(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0.0f);
}
inline Vec2 safe_normalize(const Vec2& v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec2(0.0f);
}

}  // namespace eng
