// A model read from a glTF file: its node tree (names, parents, local transforms), its meshes, materials
// and pictures. Plain data: the scene and renderer build their own nodes and GPU objects from it, and many
// instances share one ModelData (see ModelCache).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/image/image.h"
#include "engine/mesh/mesh_data.h"

namespace eng {

enum class AlphaMode { Opaque, Mask, Blend };

// A picture used by a material, with how it is sampled.
struct ModelTexture {
    int image = -1;  // index into ModelData::images
    bool repeat = true;
    bool nearest = false;
};

// glTF's metallic-roughness material. Texture fields index ModelData::textures (-1 = none).
struct ModelMaterial {
    std::string name;
    Color base_color{1, 1, 1, 1};
    float metallic = 1.0f;
    float roughness = 1.0f;
    Color emission{0, 0, 0, 1};
    float emission_strength = 1.0f;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    float alpha_cutoff = 0.5f;
    bool double_sided = false;
    bool unlit = false;
    int base_color_texture = -1;
    int metallic_roughness_texture = -1;
    int normal_texture = -1;
    int emission_texture = -1;

    bool has_emission() const { return emission.r > 0 || emission.g > 0 || emission.b > 0; }
};

struct ModelNode {
    std::string name;
    Transform transform;  // relative to the parent
    int mesh = -1;        // index into ModelData::meshes
    int parent = -1;
    std::vector<int> children;
};

struct ModelData {
    std::string source;  // the path it came from
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // top nodes of the model's scene, in file order
    std::vector<MeshData> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    std::vector<Image> images;

    // First node of that name in depth-first order from the roots; -1 when there is none.
    int find_node(std::string_view name) const;
    // Relative to the model's origin.
    Transform global_transform(int node) const;
    // Every mesh placed by its node's global transform.
    Bounds3 bounds() const;
    const ModelMaterial* material_for(const SurfaceData& s) const;
};

}  // namespace eng
