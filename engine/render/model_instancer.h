// Builds scene nodes from an imported model (glTF): one Node3D per model node with the same names,
// hierarchy and transforms, MeshInstance3D where a node has a mesh. Meshes, materials and textures are
// made once per model and shared by every instance.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/mesh/model_data.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace eng {

class Node;
class Node3D;

// Metallic-roughness to this renderer's material (unlit, blend and double-sided carried over).
Material material_from_model(const ModelMaterial& m, TextureId base_color_texture);

class ModelInstancer {
  public:
    explicit ModelInstancer(Renderer& renderer) : renderer_(renderer) {}
    ~ModelInstancer();
    ModelInstancer(const ModelInstancer&) = delete;
    ModelInstancer& operator=(const ModelInstancer&) = delete;

    // Adds the model under parent, wrapped in one Node3D named `name`; returns it.
    Node3D* instantiate(Node& parent, const ModelData& model, const std::string& name);

  private:
    struct Gpu {
        std::vector<MeshRef> meshes;
        std::vector<TextureId> textures;
    };
    const Gpu& gpu_for(const ModelData& model);
    Renderer& renderer_;
    std::map<const ModelData*, Gpu> cache_;
};

}  // namespace eng
