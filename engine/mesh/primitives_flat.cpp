// Shapes made of flat faces: box, plane, quad, prism.
#include <algorithm>

#include "engine/mesh/primitives.h"
#include "engine/mesh/surface_builder.h"

namespace eng {
// Six faces with four vertices of their own, 24 in all: a corner of the box can't be shared,
// because the three faces meeting there need different normals and UVs.
MeshData box_mesh(const Vec3& size) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const Vec3 h = size * 0.5f;
    // Each face: normal, and the two in-face axes (u to the right, v upward as seen from outside).
    struct Face {
        Vec3 n, u, v;
    };
    // In each row u x v gives n, for example (0,0,-1) x (0,1,0) = (1,0,0), so the corners built
    // below already run counter-clockwise seen from outside.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) {
        // The products are per component. A size of (2,4,6) gives h = (1,2,3), so the +x face gets
        // c = (1,0,0), du = (0,0,-3), dv = (0,2,0).
        const Vec3 c = f.n * h, du = f.u * h, dv = f.v * h;
        // UV v runs downward in the picture, so the top edge of a face is v = 0.
        const uint32_t i0 = b.add_vertex(c - du - dv, f.n, {0, 1});
        const uint32_t i1 = b.add_vertex(c + du - dv, f.n, {1, 1});
        const uint32_t i2 = b.add_vertex(c + du + dv, f.n, {1, 0});
        const uint32_t i3 = b.add_vertex(c - du + dv, f.n, {0, 0});
        b.add_quad_facing(i0, i1, i2, i3);
    }
    return single_surface_mesh("box", std::move(s));
}

MeshData plane_mesh(const Vec2& size, int subdivide_width, int subdivide_depth) {
    SurfaceData s;
    SurfaceBuilder b(s);
    // A negative count falls back to one cell. nx and nz count cells, so a row holds nx + 1
    // vertices.
    const int nx = std::max(subdivide_width, 0) + 1, nz = std::max(subdivide_depth, 0) + 1;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float u = static_cast<float>(i) / nx, v = static_cast<float>(j) / nz;
            b.add_vertex({(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Vertices lie row after row: with nx = 2, cell i = 1, j = 1 starts at a = 4 and has
            // corners 4, 5, 8, 7. That order runs +x then +z, whose cross product is -y, so
            // add_quad_facing() turns both triangles over to face up.
            const uint32_t a = j * (nx + 1) + i;
            b.add_quad_facing(a, a + 1, a + nx + 2, a + nx + 1);
        }
    return single_surface_mesh("plane", std::move(s));
}

MeshData quad_mesh(const Vec2& size) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const Vec2 h = size * 0.5f;
    const uint32_t i0 = b.add_vertex({-h.x, -h.y, 0}, {0, 0, 1}, {0, 1});
    const uint32_t i1 = b.add_vertex({h.x, -h.y, 0}, {0, 0, 1}, {1, 1});
    const uint32_t i2 = b.add_vertex({h.x, h.y, 0}, {0, 0, 1}, {1, 0});
    const uint32_t i3 = b.add_vertex({-h.x, h.y, 0}, {0, 0, 1}, {0, 0});
    b.add_quad_facing(i0, i1, i2, i3);
    return single_surface_mesh("quad", std::move(s));
}

MeshData prism_mesh(const Vec3& size, float left_to_right) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const Vec3 h = size * 0.5f;
    // A size.x of 2 with left_to_right 0.25 puts the apex at -1 + 0.5 = -0.5.
    const float apex_x = -h.x + std::clamp(left_to_right, 0.0f, 1.0f) * size.x;
    const Vec3 bl(-h.x, -h.y, 0), br(h.x, -h.y, 0), ap(apex_x, h.y, 0);
    const Vec3 front(0, 0, h.z), back(0, 0, -h.z);
    // Front and back triangles.
    for (const Vec3& off : {front, back}) {
        const Vec3 n = safe_normalize(off);
        const uint32_t i0 = b.add_vertex(bl + off, n, {0, 1});
        const uint32_t i1 = b.add_vertex(br + off, n, {1, 1});
        const uint32_t i2 = b.add_vertex(ap + off, n, {left_to_right, 0});
        b.add_triangle_facing(i0, i1, i2);
    }
    // Three sides, each a flat quad with the normal pointing away from the triangle's inside.
    const Vec3 centroid = (bl + br + ap) / 3.0f;
    const Vec3 edges[3][2] = {{bl, br}, {br, ap}, {ap, bl}};
    for (const auto& e : edges) {
        // An edge crossed with +z lies in x-y at right angles to the edge. The sign depends on the
        // order of the corners, so the next line compares it with the direction from the centroid
        // to the edge's middle and flips an inward one.
        Vec3 n = safe_normalize(glm::cross(e[1] - e[0], Vec3(0, 0, 1)));
        if (glm::dot(n, (e[0] + e[1]) * 0.5f - centroid) < 0.0f) n = -n;
        // The corners go along the front edge and return along the back one, so they stay in order
        // around the quad. New vertices per side keep the prism's edges hard.
        b.add_flat_quad(e[0] + front, e[1] + front, e[1] + back, e[0] + back, n);
    }
    return single_surface_mesh("prism", std::move(s));
}

}  // namespace eng
