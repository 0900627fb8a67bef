// Collapsing many small part meshes into one mesh with a surface per material. The renderer draws one call
// per surface, so parts of one colour cost one call together instead of one each.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

// The node's placement relative to `holder` (non-3D nodes in between place nothing).
eng::Transform relative_to(const eng::Node& holder, const eng::Node& node) {
    eng::Transform t;
    for (const eng::Node* n = &node; n && n != &holder; n = n->parent())
        if (const auto* n3 = dynamic_cast<const eng::Node3D*>(n)) t = n3->transform() * t;
    return t;
}

// Hidden parts (or parts under a hidden node) stay out of the merged mesh.
bool shown_within(const eng::Node& holder, const eng::Node& node) {
    for (const eng::Node* n = &node; n && n != &holder; n = n->parent())
        if (const auto* n3 = dynamic_cast<const eng::Node3D*>(n); n3 && !n3->visible) return false;
    return true;
}

struct Group {
    eng::MeshSurface surface;
    bool colored = false;
};

// Plain lit colours (no picture, glow, metal or see-through) can share one surface coloured per vertex.
bool plain(const eng::MaterialRef& m) {
    return m && m->shading == eng::ShadingMode::Lit && !m->shader && m->albedo_texture == 0 &&
           !m->emission_enabled && m->metallic < 0.05f && !m->is_transparent() &&
           !m->vertex_color_as_albedo && m->cull == eng::CullMode::Back && m->albedo.a >= 1.0f;
}

const eng::MaterialRef& tint_material() {
    static const eng::MaterialRef m = [] {
        auto made = std::make_shared<eng::Material>();
        made->vertex_color_as_albedo = true;
        made->roughness = 0.7f;
        return eng::MaterialRef(std::move(made));
    }();
    return m;
}

void append(Group& g, const eng::MeshSurface& part, const eng::Transform& t,
            const eng::Color* tint = nullptr) {
    eng::MeshSurface& out = g.surface;
    const auto base = static_cast<uint32_t>(out.positions.size());
    const size_t n = part.positions.size();
    const eng::Mat3 normal_basis = glm::transpose(glm::inverse(t.basis));
    for (size_t i = 0; i < n; ++i) {
        out.positions.push_back(t.xform(part.positions[i]));
        eng::Vec3 normal = i < part.normals.size() ? part.normals[i] : eng::Vec3(0, 1, 0);
        out.normals.push_back(eng::safe_normalize(normal_basis * normal));
        out.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : eng::Vec2(0.0f));
    }
    // Vertex colours are kept only where some part has them; the others read as white.
    if ((tint || !part.colors.empty()) && !g.colored) {
        out.colors.assign(base, eng::Color(1, 1, 1, 1));
        g.colored = true;
    }
    if (g.colored)
        for (size_t i = 0; i < n; ++i)
            out.colors.push_back(tint ? *tint : i < part.colors.size() ? part.colors[i] : eng::Color());
    for (uint32_t idx : part.indices)
        if (idx < n) out.indices.push_back(base + idx);
}

}  // namespace

eng::MeshRef CarModels::merged_mesh(const eng::Node& holder, bool tint_plain) {
    std::vector<Group> groups;
    std::map<const eng::Material*, size_t> by_material;
    auto visit = [&](eng::Node* node) {
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(node);
        if (!mi || !mi->mesh() || !shown_within(holder, *mi)) return true;
        eng::Transform t = relative_to(holder, *mi);
        const auto& surfaces = mi->mesh()->surfaces();
        for (size_t s = 0; s < surfaces.size(); ++s) {
            eng::MaterialRef m = mi->active_material(s);
            const bool tinted = tint_plain && plain(m);
            const eng::Color tint = tinted ? m->albedo : eng::Color();
            if (tinted) m = tint_material();
            auto [it, fresh] = by_material.try_emplace(m.get(), groups.size());
            if (fresh) {
                groups.emplace_back();
                groups.back().surface.material = m;
                groups.back().surface.material_name = surfaces[s].material_name;
            }
            append(groups[it->second], surfaces[s], t, tinted ? &tint : nullptr);
        }
        return true;
    };
    holder.visit_descendants(true, visit);
    std::vector<eng::MeshSurface> out;
    out.reserve(groups.size());
    for (Group& g : groups) out.push_back(std::move(g.surface));
    return std::make_shared<eng::Mesh>(std::move(out));
}

}  // namespace pf
