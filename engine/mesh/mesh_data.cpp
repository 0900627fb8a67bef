/*
 * Checks, measures and reshapes surfaces in place. compute_normals and compute_tangents add each
 * triangle's share to its three corners and normalise at the end, so vertices shared by several
 * triangles come out smooth. Tangents are built from the normals, so those must be in place first.
 */
#include "engine/mesh/mesh_data.h"

#include <cmath>

namespace eng {

bool SurfaceData::valid() const {
    const size_t n = positions.size();
    auto fits = [n](size_t len) { return len == 0 || len == n; };
    if (!fits(normals.size()) || !fits(uvs.size()) || !fits(colors.size()) || !fits(tangents.size()))
        return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    if (primitive == PrimitiveType::Triangles && indices.size() % 3 != 0) return false;
    if (primitive == PrimitiveType::Lines && indices.size() % 2 != 0) return false;
    return true;
}

Bounds3 SurfaceData::bounds() const {
    Bounds3 b;
    for (const Vec3& p : positions) b.expand(p);
    return b;
}

void SurfaceData::clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    tangents.clear();
    indices.clear();
}

Bounds3 MeshData::bounds() const {
    Bounds3 b;
    for (const SurfaceData& s : surfaces) b.merge(s.bounds());
    return b;
}

size_t MeshData::vertex_count() const {
    size_t n = 0;
    for (const SurfaceData& s : surfaces) n += s.vertex_count();
    return n;
}

size_t MeshData::triangle_count() const {
    size_t n = 0;
    for (const SurfaceData& s : surfaces) n += s.triangle_count();
    return n;
}

void transform_surface(SurfaceData& surface, const Transform& t) {
    // Tangents lie in the surface and follow the basis itself, but normals need the inverse
    // transpose to stay perpendicular under uneven scale. The basis must be invertible.
    const Mat3 normal_m = glm::transpose(glm::inverse(t.basis));
    for (Vec3& p : surface.positions) p = t.xform(p);
    for (Vec3& n : surface.normals) n = safe_normalize(normal_m * n);
    for (Vec4& tg : surface.tangents) tg = Vec4(safe_normalize(t.basis * Vec3(tg)), tg.w);
}

void compute_normals(SurfaceData& surface) {
    surface.normals.assign(surface.positions.size(), Vec3(0.0f));
    const size_t n = surface.positions.size();
    // Writing i + 2 < size skips an incomplete last triangle and avoids the wrap of size - 2 on an
    // empty list.
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const uint32_t a = surface.indices[i], b = surface.indices[i + 1], c = surface.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        // The cross product is twice the triangle's area long; left unnormalised, it gives larger
        // faces more weight.
        const Vec3 face = glm::cross(surface.positions[b] - surface.positions[a],
                                     surface.positions[c] - surface.positions[a]);
        surface.normals[a] += face;
        surface.normals[b] += face;
        surface.normals[c] += face;
    }
    for (Vec3& v : surface.normals) v = safe_normalize(v);
}

void compute_tangents(SurfaceData& s) {
    const size_t n = s.positions.size();
    if (s.normals.size() != n || s.uvs.size() != n) return;
    std::vector<Vec3> tan(n, Vec3(0.0f)), bit(n, Vec3(0.0f));
    for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        const uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        const Vec3 e1 = s.positions[b] - s.positions[a], e2 = s.positions[c] - s.positions[a];
        const Vec2 d1 = s.uvs[b] - s.uvs[a], d2 = s.uvs[c] - s.uvs[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;  // no uv area: this face says nothing about direction
        const float r = 1.0f / det;
        // Solves e1 = d1.x * t + d1.y * bt, and the same for e2. With d1 = (1, 0) and d2 = (0, 1),
        // det is 1, t is e1 and bt is e2.
        const Vec3 t = (e1 * d2.y - e2 * d1.y) * r, bt = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t v : {a, b, c}) {
            tan[v] += t;
            bit[v] += bt;
        }
    }
    s.tangents.resize(n);
    for (size_t v = 0; v < n; ++v) {
        const Vec3 nn = s.normals[v];
        // Removes the part along the normal, so the tangent is perpendicular to it.
        Vec3 t = safe_normalize(tan[v] - nn * glm::dot(nn, tan[v]));
        // No direction came from the uvs, so a perpendicular one is made up. The helper axis
        // switches to x when the normal is close to y, where the cross product would nearly
        // vanish.
        if (t == Vec3(0.0f))
            t = safe_normalize(glm::cross(nn, std::abs(nn.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
        // Negative where the uvs are mirrored, so cross(normal, tangent) * w points along the
        // bitangent.
        const float w = glm::dot(glm::cross(nn, t), bit[v]) < 0.0f ? -1.0f : 1.0f;
        s.tangents[v] = Vec4(t, w);
    }
}

}  // namespace eng
