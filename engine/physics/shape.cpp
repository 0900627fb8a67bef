/*
 * Builds shape values by setting the kind and the fields that kind uses; the remaining fields keep
 * their defaults, so readers must look at kind first.
 */
#include "engine/physics/shape.h"

namespace eng {

Shape Shape::box(const Vec3& size) {
    Shape s;
    s.kind = ShapeKind::Box;
    // Stored as halves: a size of (2, 1, 4) becomes (1, 0.5, 2).
    s.half_extents = size * 0.5f;
    return s;
}

Shape Shape::sphere(float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

Shape Shape::cylinder(float radius, float height) {
    Shape s;
    s.kind = ShapeKind::Cylinder;
    s.radius = radius;
    s.height = height;
    return s;
}

Shape Shape::capsule(float radius, float height) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

Shape Shape::convex_hull(std::vector<Vec3> points) {
    Shape s;
    s.kind = ShapeKind::ConvexHull;
    s.points = std::move(points);
    return s;
}

Shape Shape::triangle_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    Shape s;
    s.kind = ShapeKind::TriangleMesh;
    // Vertices share the points field with convex hulls; the indices refer into it.
    s.points = std::move(vertices);
    s.indices = std::move(indices);
    return s;
}

}  // namespace eng
