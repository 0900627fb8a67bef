// Model files and their gloss. Each file is read once per run; its meshes and materials are made once and
// shared by every instance, so the gloss pass changes the shared materials in place, once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/mesh/gltf_loader.h"
#include "engine/render/model_instancer.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

struct LoadedFile {
    std::shared_ptr<const eng::ModelData> data;
    std::vector<eng::MeshRef> meshes;  // one per model mesh
};

// The loader's own materials, writable: the gloss pass may change these and no others.
std::map<const eng::Material*, std::shared_ptr<eng::Material>>& writable_materials() {
    static std::map<const eng::Material*, std::shared_ptr<eng::Material>> table;
    return table;
}

std::shared_ptr<const LoadedFile> make_file(std::shared_ptr<const eng::ModelData> data) {
    auto file = std::make_shared<LoadedFile>();
    std::vector<eng::MaterialRef> materials;
    for (const eng::ModelMaterial& mm : data->materials) {
        // Pictures need the renderer, which this builder never sees; the colours carry the look.
        auto m = std::make_shared<eng::Material>(eng::material_from_model(mm, 0));
        writable_materials()[m.get()] = m;
        materials.push_back(std::move(m));
    }
    for (const eng::MeshData& md : data->meshes) {
        auto mesh = eng::make_mesh(md);
        size_t k = 0;
        for (const eng::SurfaceData& s : md.surfaces) {
            if (s.primitive != eng::PrimitiveType::Triangles) continue;
            if (s.material >= 0 && s.material < int(materials.size()))
                mesh->set_surface_material(k, materials[s.material]);
            ++k;
        }
        file->meshes.push_back(std::move(mesh));
    }
    file->data = std::move(data);
    return file;
}

// Null for a missing or unreadable file; an unreadable one is not read again.
std::shared_ptr<const LoadedFile> file_for(const std::string& name) {
    auto path = eng::Assets::find(std::string(CarModels::MODEL_DIR) + name + ".glb");
    if (!path) return nullptr;
    static std::map<std::string, std::shared_ptr<const LoadedFile>> files;
    auto [it, fresh] = files.try_emplace(path->string());
    if (fresh)
        if (std::shared_ptr<const eng::ModelData> data = eng::load_gltf(path->string()))
            it->second = make_file(data);
    return it->second;
}

}  // namespace

std::unique_ptr<eng::Node3D> CarModels::load_glb(const std::string& name) {
    std::shared_ptr<const LoadedFile> file = file_for(name);
    if (!file || file->data->roots.empty()) return nullptr;
    const eng::ModelData& model = *file->data;
    auto top = std::make_unique<eng::Node3D>(name);
    // Over a work list rather than by recursion: a damaged file with a cycle cannot loop forever.
    std::vector<std::pair<int, eng::Node3D*>> todo;
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it) todo.emplace_back(*it, top.get());
    std::vector<bool> seen(model.nodes.size(), false);
    while (!todo.empty()) {
        auto [index, under] = todo.back();
        todo.pop_back();
        if (index < 0 || index >= int(model.nodes.size()) || seen[index]) continue;
        seen[index] = true;
        const eng::ModelNode& mn = model.nodes[index];
        eng::Node3D* node;
        if (mn.mesh >= 0 && mn.mesh < int(file->meshes.size()))
            node = under->add<eng::MeshInstance3D>(mn.name, file->meshes[mn.mesh]);
        else
            node = under->add<eng::Node3D>(mn.name);
        node->set_transform(mn.transform);
        for (auto c = mn.children.rbegin(); c != mn.children.rend(); ++c) todo.emplace_back(*c, node);
    }
    return top;
}

void CarModels::gloss_pass(eng::Node& instance) {
    // Held, not just remembered by address: a judged material can never be freed and its address reused.
    static std::set<eng::MaterialRef> judged;
    auto visit = [](eng::Node* node) {
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(node);
        if (!mi || !mi->mesh()) return true;
        for (const eng::MeshSurface& s : mi->mesh()->surfaces()) {
            const eng::MaterialRef& m = s.material;
            if (!m || m->shading != eng::ShadingMode::Lit || m->shader || !judged.insert(m).second) continue;
            auto w = writable_materials().find(m.get());
            if (w == writable_materials().end()) continue;
            eng::Material& mat = *w->second;
            if (mat.roughness <= 0.35f && mat.metallic < 0.1f && !mat.emission_enabled) {
                mat.clearcoat_enabled = true;
                mat.clearcoat = 0.6f;
                mat.clearcoat_roughness = 0.15f;
                mat.roughness = 0.38f;
            }
        }
        return true;
    };
    visit(&instance);
    instance.visit_descendants(true, visit);
}

}  // namespace pf
