/*
 * Grows the parallel vertex arrays and the index list of a surface owned by the caller. The quad
 * calls come down to add_triangle_facing(), which reads back stored positions and normals, so
 * vertices must be added before the triangles that name them.
 */
#include "engine/mesh/surface_builder.h"

namespace eng {

uint32_t SurfaceBuilder::add_vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    s_.positions.push_back(p);
    s_.normals.push_back(n);
    s_.uvs.push_back(uv);
    return static_cast<uint32_t>(s_.positions.size() - 1);
}

void SurfaceBuilder::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    s_.indices.insert(s_.indices.end(), {a, b, c});
}

void SurfaceBuilder::add_triangle_facing(uint32_t a, uint32_t b, uint32_t c) {
    // The cross product points to the side from which a, b, c look counter-clockwise. Only its
    // sign against the summed normals matters, so neither needs normalising; swapping b and c
    // reverses it.
    const Vec3 face = glm::cross(s_.positions[b] - s_.positions[a], s_.positions[c] - s_.positions[a]);
    const Vec3 n = s_.normals[a] + s_.normals[b] + s_.normals[c];
    if (glm::dot(face, face) < 1e-20f) return;  // collapsed (a pole or a zero radius): nothing to draw
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    add_triangle(a, b, c);
}

void SurfaceBuilder::add_quad_facing(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    add_triangle_facing(a, b, c);
    add_triangle_facing(a, c, d);
}

void SurfaceBuilder::add_flat_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                                   const Vec3& normal) {
    const uint32_t i0 = add_vertex(a, normal, {0, 0});
    const uint32_t i1 = add_vertex(b, normal, {1, 0});
    const uint32_t i2 = add_vertex(c, normal, {1, 1});
    const uint32_t i3 = add_vertex(d, normal, {0, 1});
    add_quad_facing(i0, i1, i2, i3);
}

// The surface is taken by value, so callers can move theirs in and avoid copying the arrays.
MeshData single_surface_mesh(const char* name, SurfaceData s) {
    MeshData m;
    m.name = name;
    s.name = name;
    m.surfaces.push_back(std::move(s));
    return m;
}

}  // namespace eng
