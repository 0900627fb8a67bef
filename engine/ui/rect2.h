// An axis-aligned rectangle in interface pixels (origin top-left, y down).
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace eng::ui {

// Stored as corner and size; nothing here forces the size to be positive.
struct Rect2 {
    Vec2 position{0.0f};
    Vec2 size{0.0f};

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

    Vec2 end() const { return position + size; }
    Vec2 center() const { return position + size * 0.5f; }
    // The right and bottom edges are outside, so a point on the border of two adjoining rectangles
    // belongs to one of them.
    bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // Rectangles that merely share an edge do not intersect.
    bool intersects(const Rect2& o) const {
        return position.x < o.end().x && o.position.x < end().x && position.y < o.end().y &&
               o.position.y < end().y;
    }
    // Grown by the given amounts on each side (negative shrinks).
    Rect2 grow_sides(float left, float top, float right, float bottom) const {
        return {position - Vec2(left, top), size + Vec2(left + right, top + bottom)};
    }
    // Not clamped: a width of 10 grown by -6 becomes -2.
    Rect2 grow(float by) const { return grow_sides(by, by, by, by); }
    // An empty rectangle still counts: a default one merged with (10, 10, 5, 5) gives (0, 0, 15,
    // 15).
    Rect2 merge(const Rect2& o) const {
        Vec2 lo = glm::min(position, o.position);
        Vec2 hi = glm::max(end(), o.end());
        return {lo, hi - lo};
    }
    bool operator==(const Rect2&) const = default;
};

}  // namespace eng::ui
