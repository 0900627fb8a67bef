// Vector and transform types shared by every room (glm underneath, float precision).
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Pi once, in both precisions; the degree factors are worked out in the precision they are used in, so a
// float angle turned to radians is the same bits as it always was.
inline constexpr double PI = std::numbers::pi;
inline constexpr double TAU = 2.0 * PI;
inline constexpr double DEG = PI / 180.0;
inline constexpr float PI_F = std::numbers::pi_v<float>;
inline constexpr float TAU_F = 2.0f * PI_F;
inline constexpr float DEG_F = PI_F / 180.0f;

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

// An angle (radians) brought into [-pi, pi); the shortest turn from a to b is wrap_angle(b - a).
inline double wrap_angle(double a) {
    a = std::fmod(a + PI, TAU);
    if (a < 0.0) a += TAU;
    return a - PI;
}

// The part of a vector that lies in the ground plane (y dropped).
inline Vec3 flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// A basis with y up whose forward (-z) looks along the ground-plane part of `facing`; a vertical or zero
// `facing` looks along -z.
inline Mat3 basis_facing(const Vec3& facing) {
    Vec3 z = -safe_normalize(flat(facing));
    if (glm::length(z) < 0.5f) z = Vec3(0, 0, 1);
    Vec3 x = glm::cross(Vec3(0, 1, 0), z);
    return Mat3(x, Vec3(0, 1, 0), z);
}

}  // namespace eng
