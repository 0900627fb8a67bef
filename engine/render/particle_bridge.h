// Draws the scene's ParticleEmitter3D nodes (simulated on the CPU by the particles room) as instanced meshes:
// once made for a tree, every emitter entering that tree is registered with its render world.
#pragma once

#include <map>
#include <memory>

#include "engine/particles/particle_emitter_3d.h"
#include "engine/render/render_world.h"

namespace eng {

class SceneTree;

class ParticleBridge {
  public:
    ParticleBridge() = default;
    ParticleBridge(const ParticleBridge&) = delete;
    ParticleBridge& operator=(const ParticleBridge&) = delete;
    ~ParticleBridge();

    // Starts watching the tree (emitters already inside are picked up too). Idempotent.
    void attach(SceneTree& tree);
    // The look of one emitter's particles; default: unshaded, alpha blended, coloured per particle.
    void set_material(const ParticleEmitter3D* emitter, MaterialRef material);
    static MaterialRef default_material();
    size_t emitter_count() const { return items_.size(); }

  private:
    struct Item : ParticlesItem {
        const ParticleEmitter3D* emitter = nullptr;
        const MeshData* source = nullptr;
        void sync() override;
    };
    void add(ParticleEmitter3D* emitter);
    void remove(const ParticleEmitter3D* emitter);

    SceneTree* tree_ = nullptr;
    std::map<const ParticleEmitter3D*, std::pair<std::unique_ptr<Item>, RenderWorld*>> items_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace eng
