/*
 * Gathers many small shapes into one mesh with one surface per material, so an item costs few
 * draws. Each add picks the surface of its material, and append() moves a copy of the shape into
 * place and joins it on, renumbering its indices. Coloured pieces carry their colour in the
 * vertices, so pieces of different colours share a surface when their roughness and shadow setting
 * match. build() comes last and copies the surfaces into a new node under the parent.
 */
#include "game/world/props_merge.h"

#include <algorithm>
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "engine/scene/node3d.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

// White lit materials that take their colour from the vertices, one per roughness, for the whole run.
eng::MaterialRef vertex_colour_material(float roughness, bool receive_shadows) {
    // Surfaces are told apart by material pointer, so handing out the same material for the same
    // key is what lets pieces merge. The material is shared by many items: changing it on one
    // would change them all.
    static std::map<std::pair<float, bool>, eng::MaterialRef> cache;
    auto& slot = cache[{roughness, receive_shadows}];
    if (!slot) {
        auto m = std::make_shared<eng::Material>();
        m->vertex_color_as_albedo = true;
        m->roughness = roughness;
        m->receive_shadows = receive_shadows;
        slot = std::move(m);
    }
    return slot;
}

// `piece` is taken by value because it is transformed and coloured here, while the caller may
// place the same shape again. A null `color` keeps the colours the piece came with.
void append(eng::SurfaceData& into, eng::SurfaceData piece, const eng::Transform& place,
            const eng::Color* color) {
    if (piece.primitive != eng::PrimitiveType::Triangles || piece.positions.empty()) return;
    eng::transform_surface(piece, place);
    // Read before the new positions go in: it is both the count of vertices already there and the
    // shift for the new indices.
    const auto base = uint32_t(into.positions.size());
    const size_t n = piece.positions.size();
    // Attributes stay parallel to the positions even when only some pieces carry them.
    auto pad = [&](auto& dst, const auto& src, const auto& fill) {
        if (src.empty() && dst.empty()) return;
        // Fills the gap left by earlier pieces. If 24 vertices came without colours and a piece of
        // 8 has them, 24 white entries go in first and then the 8, giving 32 to match the
        // positions. An attribute no piece has stays empty.
        dst.resize(base, fill);
        if (src.empty())
            dst.resize(base + n, fill);
        else
            dst.insert(dst.end(), src.begin(), src.end());
    };
    pad(into.normals, piece.normals, eng::Vec3(0, 1, 0));
    pad(into.uvs, piece.uvs, eng::Vec2(0.0f));
    // Has to come before the colours are padded, since it replaces the piece's own with one colour
    // per vertex.
    if (color) piece.colors.assign(n, *color);
    pad(into.colors, piece.colors, eng::Color(1, 1, 1, 1));
    into.positions.insert(into.positions.end(), piece.positions.begin(), piece.positions.end());
    for (uint32_t i : piece.indices) into.indices.push_back(base + i);
}

eng::MeshData box_data(const eng::Vec3& size) {
    return eng::box_mesh(size);
}

}  // namespace

eng::Transform MergedMesh::placed(const eng::Vec3& centre, const eng::Vec3& degrees) {
    return eng::Transform{eng::Node3D::basis_from_euler(degrees * eng::DEG_F), centre};
}

eng::Mat3 MergedMesh::facing(const eng::Vec3& facing) {
    // Only the horizontal part counts, and -z ends up pointing along it. A zero or vertical input
    // leaves nothing to normalise; the length test catches that and falls back to z = (0, 0, 1),
    // which gives the identity basis.
    eng::Vec3 z = -eng::safe_normalize(eng::Vec3(facing.x, 0.0f, facing.z));
    if (glm::length(z) < 0.5f) z = eng::Vec3(0, 0, 1);
    eng::Vec3 x = glm::cross(eng::Vec3(0, 1, 0), z);
    return eng::Mat3(x, eng::Vec3(0, 1, 0), z);
}

eng::SurfaceData& MergedMesh::surface_for(const eng::MaterialRef& m) {
    // Compares pointers, not settings: two separate materials with equal values get two surfaces.
    auto it = std::find_if(surfaces_.begin(), surfaces_.end(), [&](const auto& s) { return s.first == m; });
    if (it != surfaces_.end()) return it->second;
    surfaces_.emplace_back(m, eng::SurfaceData{});
    return surfaces_.back().second;
}

void MergedMesh::add(const eng::MeshData& shape, const eng::Transform& place, const eng::MaterialRef& m) {
    eng::SurfaceData& into = surface_for(m);
    for (const auto& s : shape.surfaces) append(into, s, place, nullptr);
}

void MergedMesh::add(const eng::MeshData& shape, const eng::Transform& place, const eng::Color& color,
                     float roughness) {
    eng::SurfaceData& into = surface_for(vertex_colour_material(roughness, receive_shadows_));
    // Alpha is forced to 1, so a see-through colour passed here is still stored as opaque.
    const eng::Color opaque(color.r, color.g, color.b, 1.0f);
    for (const auto& s : shape.surfaces) append(into, s, place, &opaque);
}

void MergedMesh::box(const eng::Vec3& size, const eng::Vec3& centre, const eng::Color& color, float roughness,
                     const eng::Vec3& rotation) {
    add(box_data(size), placed(centre, rotation), color, roughness);
}

void MergedMesh::box(const eng::Vec3& size, const eng::Vec3& centre, const eng::MaterialRef& m,
                     const eng::Vec3& rotation) {
    add(box_data(size), placed(centre, rotation), m);
}

void MergedMesh::cyl(float top_radius, float bottom_radius, float height, const eng::Vec3& centre,
                     const eng::Color& color, float roughness, int sides) {
    add(CarModels::cylinder_data(top_radius, bottom_radius, height, sides), placed(centre), color, roughness);
}

eng::MeshInstance3D* MergedMesh::build(eng::Node& parent, const std::string& name) const {
    // With nothing added there is no node, so a caller that uses the result has to allow for null.
    if (surfaces_.empty()) return nullptr;
    std::vector<eng::MeshSurface> out;
    // Copies instead of moving, so the builder stays intact and can build the same mesh again
    // under another parent.
    for (const auto& [m, s] : surfaces_) {
        eng::MeshSurface ms;
        ms.positions = s.positions;
        ms.normals = s.normals;
        ms.uvs = s.uvs;
        ms.colors = s.colors;
        ms.indices = s.indices;
        ms.material = m;
        out.push_back(std::move(ms));
    }
    return parent.add<eng::MeshInstance3D>(name, std::make_shared<eng::Mesh>(std::move(out)));
}

}  // namespace pf
