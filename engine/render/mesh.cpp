/*
 * Builds and replaces the triangle geometry that meshes hold on the CPU. Box, quad and MeshData
 * input all end in Mesh::set_surfaces, which filters the indices, recomputes the bounds and
 * assigns a new version. Code that keeps a copy of the geometry can compare that version to learn
 * when its copy is stale.
 */
#include "engine/render/mesh.h"

#include <array>
#include <atomic>

namespace eng {

// The first point replaces the zero corners; merging with them instead would stretch every box to
// the origin.
void Aabb::expand(const Vec3& p) {
    if (empty) {
        min = max = p;
        empty = false;
    } else {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

// Takes the surfaces over whole. Surface bounds cover every position, even one no index uses, and
// the mesh bounds are the union of them; a surface without positions adds nothing.
void Mesh::set_surfaces(std::vector<MeshSurface> surfaces) {
    surfaces_ = std::move(surfaces);
    bounds_ = {};
    surface_bounds_.assign(surfaces_.size(), Aabb{});
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        MeshSurface& s = surfaces_[i];
        // Drop indices that point outside the vertices rather than reading past the buffer on the GPU.
        uint32_t n = static_cast<uint32_t>(s.positions.size());
        std::vector<uint32_t> kept;
        kept.reserve(s.indices.size());
        // Writing the test as i + 2 < size copes with an empty list and drops an unfinished
        // triangle: of 7 indices, the first 6 are looked at. One bad index drops its whole
        // triangle, so the others keep their grouping.
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            if (s.indices[i] < n && s.indices[i + 1] < n && s.indices[i + 2] < n) {
                kept.insert(kept.end(), {s.indices[i], s.indices[i + 1], s.indices[i + 2]});
            }
        }
        s.indices = std::move(kept);
        for (const auto& p : s.positions) surface_bounds_[i].expand(p);
        if (!surface_bounds_[i].empty) {
            bounds_.expand(surface_bounds_[i].min);
            bounds_.expand(surface_bounds_[i].max);
        }
    }
    // Unique across all meshes, not only rising per mesh: a cache that remembers (address, version) must
    // not mistake a new mesh made where a freed one lived for the old one.
    static std::atomic<uint64_t> last_version{0};
    // The first call gives 1, which leaves 0 to a mesh whose surfaces were never set.
    version_ = ++last_version;
}

// An index past the end is ignored. The version stays the same, as the geometry has not changed.
void Mesh::set_surface_material(size_t index, MaterialRef material) {
    if (index < surfaces_.size()) surfaces_[index].material = std::move(material);
}

MeshRef make_box_mesh(Vec3 size) {
    MeshSurface s;
    Vec3 h = size * 0.5f;
    // Each face: normal, and two tangent axes (u, v) so corners are n +- u +- v, counter-clockwise.
    const std::array<std::array<Vec3, 3>, 6> faces = {{
        {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
        {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
        {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
    }};
    for (const auto& f : faces) {
        // Corners are not shared between faces, because each face needs its own normal: 24
        // vertices and 36 indices in all.
        uint32_t base = static_cast<uint32_t>(s.positions.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // The sum is a corner of a cube reaching from -1 to 1, scaled by the half size. For
            // size (2, 4, 6) the first corner of the +X face is (1, -1, 1) * (1, 2, 3) = (1, -2,
            // 3).
            s.positions.push_back((f[0] + f[1] * c.x + f[2] * c.y) * h);
            s.normals.push_back(f[0]);
            s.uvs.push_back(Vec2((c.x + 1) * 0.5f, 1.0f - (c.y + 1) * 0.5f));
        }
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return std::make_shared<Mesh>(std::vector<MeshSurface>{std::move(s)});
}

MeshRef make_quad_mesh(Vec2 size) {
    MeshSurface s;
    Vec2 h = size * 0.5f;
    s.positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    s.normals.assign(4, Vec3(0, 0, 1));
    s.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    s.indices = {0, 1, 2, 0, 2, 3};
    return std::make_shared<Mesh>(std::vector<MeshSurface>{std::move(s)});
}

}  // namespace eng

namespace eng {

std::vector<MeshSurface> surfaces_from(const MeshData& data) {
    std::vector<MeshSurface> out;
    out.reserve(data.surfaces.size());
    for (const SurfaceData& s : data.surfaces) {
        // Skipping closes the gap, so positions in the result can differ from those in
        // data.surfaces; code that pairs the two must skip the same surfaces.
        if (s.primitive != PrimitiveType::Triangles) continue;
        MeshSurface m;
        m.positions = s.positions;
        m.normals = s.normals;
        m.uvs = s.uvs;
        m.colors = s.colors;
        m.indices = s.indices;
        m.material_name = s.material_name;
        out.push_back(std::move(m));
    }
    return out;
}

MeshRef make_mesh(const MeshData& data) {
    return std::make_shared<Mesh>(surfaces_from(data));
}

void update_mesh(Mesh& mesh, const MeshData& data) {
    auto fresh = surfaces_from(data);
    const auto& old = mesh.surfaces();
    // Materials are matched by position and must be copied before set_surfaces, which replaces the
    // vector that old refers to. A surface beyond the old count keeps a null material.
    for (size_t i = 0; i < fresh.size() && i < old.size(); ++i) fresh[i].material = old[i].material;
    mesh.set_surfaces(std::move(fresh));
}

}  // namespace eng
