// Bounds used to skip what a view or a light cannot reach: spheres against frustum planes, boxes against
// light spheres.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace eng::gl {

struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.0f;
};

// An axis-aligned box in world space; empty boxes reach everything (particles, labels).
struct WorldBox {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool known = false;
    bool reaches(const Vec3& c, float r) const {
        if (!known) return true;
        Vec3 d = glm::max(glm::max(min - c, c - max), Vec3(0.0f));
        return glm::dot(d, d) <= r * r;
    }
    // Corner k of 8: bit 0 picks max x, bit 1 max y, bit 2 max z.
    Vec3 corner(int k) const {
        return {(k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y, (k & 4) ? max.z : min.z};
    }
    bool overlaps(const WorldBox& o) const {
        if (!known || !o.known) return true;
        return glm::all(glm::lessThanEqual(min, o.max)) && glm::all(glm::lessThanEqual(o.min, max));
    }
};

// A plane test on a bounding sphere; planes come from the view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool sees(const Vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

inline Sphere world_sphere(const Aabb& b, const Mat4& m) {
    Vec3 c = Vec3(m * Vec4(b.center(), 1.0f));
    float s = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return {c, glm::length(b.size()) * 0.5f * s};
}

inline WorldBox world_box(const Aabb& b, const Mat4& m) {
    Vec3 c = Vec3(m * Vec4(b.center(), 1.0f));
    Vec3 h = b.size() * 0.5f;
    Mat3 a(m);
    Vec3 e = glm::abs(Vec3(a[0])) * h.x + glm::abs(Vec3(a[1])) * h.y + glm::abs(Vec3(a[2])) * h.z;
    return {c - e, c + e, true};
}

}  // namespace eng::gl
