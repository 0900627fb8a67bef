/*
 * Turns a loaded model into scene nodes. The first instantiate of a model uploads its textures and
 * builds its meshes and materials through gpu_for; later calls find them in the cache and only
 * create nodes. Textures belong to the instancer and go with it, while meshes are shared with the
 * nodes that show them.
 */
#include "engine/render/model_instancer.h"

#include <functional>

#include "engine/render/image_texture.h"
#include "engine/render/mesh_instance_3d.h"

namespace eng {

Material material_from_model(const ModelMaterial& m, TextureId base_color_texture) {
    Material out;
    out.albedo = m.base_color;
    out.albedo_texture = base_color_texture;
    out.metallic = m.metallic;
    out.roughness = m.roughness;
    out.shading = m.unlit ? ShadingMode::Unshaded : ShadingMode::Lit;
    // Any alpha mode other than Blend is drawn as opaque.
    out.transparency = m.alpha_mode == AlphaMode::Blend ? Transparency::AlphaBlend : Transparency::Opaque;
    out.cull = m.double_sided ? CullMode::Disabled : CullMode::Back;
    if (m.has_emission()) {
        out.emission_enabled = true;
        out.emission = m.emission;
        out.emission_energy = m.emission_strength;
    }
    return out;
}

// The renderer must still be alive here, and nodes made from these models should no longer be
// drawn, since their materials hold the texture ids released below.
ModelInstancer::~ModelInstancer() {
    for (auto& [model, gpu] : cache_)
        for (TextureId t : gpu.textures) renderer_.destroy_texture(t);
}

// The key is the model's address, not its content: a model must stay where it is while this
// instancer is in use, and edits made after the first call are not picked up.
const ModelInstancer::Gpu& ModelInstancer::gpu_for(const ModelData& model) {
    auto it = cache_.find(&model);
    if (it != cache_.end()) return it->second;
    Gpu gpu;
    for (const ModelTexture& t : model.textures) {
        TextureId id = 0;
        if (t.image >= 0 && t.image < static_cast<int>(model.images.size())) {
            TextureOptions opt;
            opt.repeat = t.repeat;
            opt.filter = t.nearest ? TextureFilter::Nearest : TextureFilter::Linear;
            id = create_texture_from_image(renderer_, model.images[t.image], opt);
        }
        // A texture without a valid image still takes a slot with id 0, so base_color_texture can
        // index this list directly.
        gpu.textures.push_back(id);
    }
    for (const MeshData& md : model.meshes) {
        auto mesh = make_mesh(md);
        size_t k = 0;
        for (const SurfaceData& s : md.surfaces) {
            // Must skip exactly what surfaces_from skips, as k counts the mesh's surfaces and not
            // the model's. With lines first and triangles second, the triangles are surface 0.
            if (s.primitive != PrimitiveType::Triangles) continue;
            if (const ModelMaterial* mm = model.material_for(s)) {
                int ti = mm->base_color_texture;
                TextureId tex = ti >= 0 && ti < static_cast<int>(gpu.textures.size()) ? gpu.textures[ti] : 0;
                mesh->set_surface_material(k, std::make_shared<Material>(material_from_model(*mm, tex)));
            }
            ++k;
        }
        gpu.meshes.push_back(std::move(mesh));
    }
    return cache_.emplace(&model, std::move(gpu)).first->second;
}

Node3D* ModelInstancer::instantiate(Node& parent, const ModelData& model, const std::string& name) {
    const Gpu& gpu = gpu_for(model);
    auto* top = parent.add<Node3D>(name);
    // Iterative over the node list: a malformed file with a cycle cannot recurse forever.
    std::vector<std::pair<int, Node3D*>> todo;
    // Pushed in reverse because the list is used as a stack: roots, and children below, are then
    // created in the model's order.
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it) todo.emplace_back(*it, top);
    std::vector<bool> seen(model.nodes.size(), false);
    while (!todo.empty()) {
        auto [index, under] = todo.back();
        todo.pop_back();
        // Bad indices are passed over, and a node listed under two parents is created once, under
        // the one reached first.
        if (index < 0 || index >= static_cast<int>(model.nodes.size()) || seen[index]) continue;
        seen[index] = true;
        const ModelNode& mn = model.nodes[index];
        Node3D* node;
        if (mn.mesh >= 0 && mn.mesh < static_cast<int>(gpu.meshes.size())) {
            node = under->add<MeshInstance3D>(mn.name, gpu.meshes[mn.mesh]);
        } else {
            node = under->add<Node3D>(mn.name);
        }
        node->set_transform(mn.transform);
        for (auto c = mn.children.rbegin(); c != mn.children.rend(); ++c) todo.emplace_back(*c, node);
    }
    return top;
}

}  // namespace eng
