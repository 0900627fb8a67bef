// An axis-aligned box in 3D; starts empty and grows to hold what it is given.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace eng {

struct Bounds3 {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;

    static Bounds3 from_min_max(const Vec3& lo, const Vec3& hi) {
        return {glm::min(lo, hi), glm::max(lo, hi), false};
    }

    void expand(const Vec3& p) {
        if (empty) {
            min = max = p;
            empty = false;
            return;
        }
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void merge(const Bounds3& o) {
        if (o.empty) return;
        expand(o.min);
        expand(o.max);
    }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(const Vec3& p, float eps = 0.0f) const {
        return !empty && glm::all(glm::greaterThanEqual(p, min - eps)) &&
               glm::all(glm::lessThanEqual(p, max + eps));
    }
    // The box around this box's eight corners after the transform.
    Bounds3 transformed(const Transform& t) const {
        Bounds3 out;
        if (empty) return out;
        for (int i = 0; i < 8; ++i)
            out.expand(t.xform(Vec3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z)));
        return out;
    }
    bool operator==(const Bounds3&) const = default;
};

}  // namespace eng
