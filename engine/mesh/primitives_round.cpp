// Shapes turned about the y axis (cylinder, cone, sphere, capsule) and the torus.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mesh/primitives.h"
#include "engine/mesh/surface_builder.h"

namespace eng {
namespace {

// One row of a profile turned about y: its height, distance from the axis and outward normal in the
// (radial, up) plane.
struct ProfileRow {
    float y;
    float radius;
    // Not relied on to be of unit length: revolve() normalises again after turning it.
    Vec2 normal;  // x: radial, y: up
};

// Unit direction of column i, starting at +z and turning towards +x: i = 1 of 4 gives (1,0,0).
// segments must not be 0; the callers raise it to at least 3.
Vec3 around(int i, int segments) {
    const float a = 2.0f * PI_F * static_cast<float>(i) / segments;
    return {std::sin(a), 0.0f, std::cos(a)};
}

// Rows top to bottom; the seam column is doubled so the texture wraps without a jump.
void revolve(SurfaceBuilder& b, const std::vector<ProfileRow>& rows, int segments) {
    std::vector<uint32_t> ids;
    ids.reserve(rows.size() * (segments + 1));
    for (size_t j = 0; j < rows.size(); ++j) {
        // v follows the row number, not the distance along the profile: three rows get 0, 0.5 and
        // 1 wherever they lie. A lone row would divide by zero, hence the test.
        const float v = rows.size() > 1 ? static_cast<float>(j) / (rows.size() - 1) : 0.0f;
        for (int i = 0; i <= segments; ++i) {
            // The modulo gives the last column exactly the position and normal of column 0, which
            // sin and cos of a rounded full turn would not. Only u differs, 0 against 1.
            const Vec3 d = around(i % segments, segments);
            const Vec3 p = d * rows[j].radius + Vec3(0, rows[j].y, 0);
            const Vec3 n = safe_normalize(d * rows[j].normal.x + Vec3(0, rows[j].normal.y, 0));
            ids.push_back(b.add_vertex(p, n, Vec2(static_cast<float>(i) / segments, v)));
        }
    }
    const int w = segments + 1;
    for (size_t j = 0; j + 1 < rows.size(); ++j)
        for (int i = 0; i < segments; ++i) {
            // a and c are on the upper row, d and e below them. With 4 segments w is 5, so j = 1,
            // i = 2 reads ids 7, 8, 12 and 13. Where the upper row has radius 0, a and c coincide
            // and the triangle a, c, e is dropped by the builder.
            const uint32_t a = ids[j * w + i], c = ids[j * w + i + 1];
            const uint32_t d = ids[(j + 1) * w + i], e = ids[(j + 1) * w + i + 1];
            b.add_quad_facing(a, c, e, d);
        }
}

// A flat disc at height y facing up or down.
void cap(SurfaceBuilder& b, float y, float radius, bool up, int segments) {
    // This is what leaves the tip of a cone without a disc, even though its cap flag is on.
    if (radius <= 0.0f) return;
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    const uint32_t centre = b.add_vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i <= segments; ++i) {
        const Vec3 d = around(i % segments, segments);
        // The rim has its own vertices because its normal is the disc's, not the side's. UVs are a
        // flat projection that fits the disc into the unit square: direction +z lands on (0.5, 0),
        // +x on (1, 0.5).
        rim.push_back(b.add_vertex(d * radius + Vec3(0, y, 0), n, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.z}));
    }
    // One order serves both discs, since the builder winds each triangle by the normals, up or
    // down.
    for (int i = 0; i < segments; ++i) b.add_triangle_facing(centre, rim[i], rim[i + 1]);
}

}  // namespace

MeshData cylinder_mesh(const CylinderShape& shape) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const int segments = std::max(shape.radial_segments, 3);
    const int bands = std::max(shape.rings, 0) + 1;
    const float h = shape.height, rt = std::max(shape.top_radius, 0.0f),
                rb = std::max(shape.bottom_radius, 0.0f);
    // The side drops by h while moving out by rb - rt, so (h, rb - rt) is at right angles to it. A
    // cone of radius 0.5 and height 1 gives (1, 0.5), about (0.89, 0.45) once normalised. The side
    // is straight, so one normal fits every row.
    const Vec2 slope = safe_normalize(Vec2(h, rb - rt));
    std::vector<ProfileRow> rows;
    for (int j = 0; j <= bands; ++j) {
        const float t = static_cast<float>(j) / bands;
        rows.push_back({h * 0.5f - t * h, rt + (rb - rt) * t, slope});
    }
    revolve(b, rows, segments);
    if (shape.cap_top) cap(b, h * 0.5f, rt, true, segments);
    if (shape.cap_bottom) cap(b, -h * 0.5f, rb, false, segments);
    return single_surface_mesh("cylinder", std::move(s));
}

MeshData cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments) {
    CylinderShape c;
    c.top_radius = top_radius;
    c.bottom_radius = bottom_radius;
    c.height = height;
    c.radial_segments = radial_segments;
    return cylinder_mesh(c);
}

// The cone is a cylinder with top radius 0, so the resulting mesh is also named "cylinder".
MeshData cone_mesh(float radius, float height, int radial_segments) {
    return cylinder_mesh(0.0f, radius, height, radial_segments);
}

MeshData sphere_mesh(const SphereShape& shape) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const int segments = std::max(shape.radial_segments, 3);
    const int bands = std::max(shape.rings, 1) + 1;
    const float r = shape.radius;
    // For a hemisphere height is the whole rise above y = 0; for a full sphere it is split between
    // the two halves.
    const float half_y = shape.hemisphere ? shape.height : shape.height * 0.5f;
    const float sweep = shape.hemisphere ? PI_F * 0.5f : PI_F;
    std::vector<ProfileRow> rows;
    for (int j = 0; j <= bands; ++j) {
        // Angle down from the top pole: 8 rings make 9 bands, 20 degrees apart on a full sphere
        // and 10 on a hemisphere.
        const float th = sweep * static_cast<float>(j) / bands;
        const float sn = std::sin(th), cs = std::cos(th);
        // Normal of the stretched sphere: the gradient of (x/r)^2 + (y/half_y)^2.
        const Vec2 n = safe_normalize(Vec2(r != 0.0f ? sn / r : 0.0f, half_y != 0.0f ? cs / half_y : 0.0f));
        // With x = sn * r and y = cs * half_y that gradient reduces to (sn / r, cs / half_y),
        // leaving out a factor of 2 that normalising removes anyway.
        rows.push_back({cs * half_y, sn * r, n});
    }
    revolve(b, rows, segments);
    if (shape.hemisphere) cap(b, 0.0f, r, false, segments);
    return single_surface_mesh(shape.hemisphere ? "hemisphere" : "sphere", std::move(s));
}

MeshData sphere_mesh(float radius, int radial_segments, int rings) {
    SphereShape sp;
    sp.radius = radius;
    sp.height = radius * 2.0f;
    sp.radial_segments = radial_segments;
    sp.rings = rings;
    return sphere_mesh(sp);
}

MeshData capsule_mesh(float radius, float height, int radial_segments, int rings) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const int segments = std::max(radial_segments, 3);
    // With rings = 8, q is 5 and k runs 0 to 5, so an end has six rows and the capsule twelve.
    const int q = std::max(rings / 2, 1) + 1;  // rows per end, pole to equator
    // Half the length of the straight part: height 2 and radius 0.5 leave 0.5. A height below 2 x
    // radius gives 0, which makes the shape a sphere of the given radius.
    const float half_core = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfileRow> rows;
    for (int k = 0; k <= q; ++k) {
        const float th = 0.5f * PI_F * static_cast<float>(k) / q;
        rows.push_back(
            {half_core + radius * std::cos(th), radius * std::sin(th), {std::sin(th), std::cos(th)}});
    }
    // The equator comes a second time, now at -half_core; the band revolve() puts between the two
    // equator rows is the straight side.
    for (int k = 0; k <= q; ++k) {
        const float th = 0.5f * PI_F + 0.5f * PI_F * static_cast<float>(k) / q;
        rows.push_back(
            {-half_core + radius * std::cos(th), radius * std::sin(th), {std::sin(th), std::cos(th)}});
    }
    revolve(b, rows, segments);
    return single_surface_mesh("capsule", std::move(s));
}

MeshData torus_mesh(float inner_radius, float outer_radius, int rings, int ring_segments) {
    SurfaceData s;
    SurfaceBuilder b(s);
    const int nr = std::max(rings, 3), ns = std::max(ring_segments, 3);
    // The radii may come in either order. 0.5 and 1 give a tube radius of 0.25 around a circle of
    // radius 0.75.
    const float lo = std::min(inner_radius, outer_radius), hi = std::max(inner_radius, outer_radius);
    const float tube = (hi - lo) * 0.5f, mid = (hi + lo) * 0.5f;
    for (int i = 0; i <= nr; ++i) {
        // Both directions double their seam, as in revolve(), so the grid has (nr + 1) x (ns + 1)
        // vertices.
        const Vec3 d = around(i % nr, nr);
        for (int j = 0; j <= ns; ++j) {
            const float th = 2.0f * PI_F * static_cast<float>(j % ns) / ns;
            const Vec3 n = d * std::cos(th) + Vec3(0, std::sin(th), 0);
            b.add_vertex(d * mid + n * tube, n, {static_cast<float>(i) / nr, static_cast<float>(j) / ns});
        }
    }
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < ns; ++j) {
            // c is the same tube position one ring further: with ns = 16, i = 1, j = 2 gives a =
            // 19 and c = 36.
            const uint32_t a = i * (ns + 1) + j, c = a + ns + 1;
            b.add_quad_facing(a, a + 1, c + 1, c);
        }
    return single_surface_mesh("torus", std::move(s));
}

}  // namespace eng
