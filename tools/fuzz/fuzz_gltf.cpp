// Any bytes as a model (.glb or .gltf text): loading must fail cleanly or give a model whose every index
// and link points at something that exists; nothing is read from disk.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/mesh/gltf_loader.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_model(const eng::ModelData& m) {
    const int nodes = static_cast<int>(m.nodes.size());
    for (const auto& n : m.nodes) {
        check(n.mesh < static_cast<int>(m.meshes.size()));
        check(n.parent < nodes);
        for (int c : n.children) check(c >= 0 && c < nodes && m.nodes[c].parent >= 0);
    }
    for (int r : m.roots) check(r >= 0 && r < nodes);
    for (const auto& mat : m.materials)
        for (int t : {mat.base_color_texture, mat.metallic_roughness_texture, mat.normal_texture,
                      mat.emission_texture})
            check(t < static_cast<int>(m.textures.size()));
    for (const auto& t : m.textures) check(t.image < static_cast<int>(m.images.size()));
    for (const auto& mesh : m.meshes)
        for (const auto& s : mesh.surfaces) {
            check(s.indices.size() % 3 == 0);
            for (uint32_t i : s.indices) check(i < s.positions.size());
            check(s.normals.empty() || s.normals.size() == s.positions.size());
            check(s.uvs.empty() || s.uvs.size() == s.positions.size());
            check(s.material < static_cast<int>(m.materials.size()));
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string err;
    auto model = eng::load_gltf_from_memory(std::span<const uint8_t>(data, size), {}, &err);
    if (model) check_model(*model);
    return 0;
}
