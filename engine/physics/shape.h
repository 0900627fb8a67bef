// Collision shape descriptions: plain values that a body or area turns into Bullet shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class ShapeKind { Box, Sphere, Cylinder, Capsule, ConvexHull, TriangleMesh };

// Cylinders and capsules stand on the local Y axis; turn them with the shape's local transform.
// Capsule height is the full height, caps included. A triangle mesh is for static bodies only
// (on a moving body it is replaced by its convex hull).
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 half_extents{0.5f};
    float radius = 0.5f;
    float height = 1.0f;
    std::vector<Vec3> points;       // hull points or mesh vertices
    std::vector<uint32_t> indices;  // mesh triangles, three per face

    static Shape box(const Vec3& size);  // full size, like a box mesh
    static Shape sphere(float radius);
    static Shape cylinder(float radius, float height);
    static Shape capsule(float radius, float height);
    static Shape convex_hull(std::vector<Vec3> points);
    static Shape triangle_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
};

// One shape placed in its body's frame; a body holds several (a compound).
struct ShapeSlot {
    Shape shape;
    Transform local;
};

}  // namespace eng
