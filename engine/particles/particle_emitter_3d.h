// A particle emitter in the scene: steps its ParticleSystem every frame from its own global placement and
// offers the live particles to the renderer, which draws `mesh` once per particle (instanced).
#pragma once

#include <memory>

#include "engine/mesh/mesh_data.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"

namespace eng {

class ParticleEmitter3D : public Node3D {
  public:
    ParticleEmitter3D();
    explicit ParticleEmitter3D(std::string name, EmitterParams params = {});

    ParticleSystem& system() { return system_; }
    const ParticleSystem& system() const { return system_; }
    const EmitterParams& params() const { return system_.params(); }
    void set_params(EmitterParams params) { system_.set_params(std::move(params)); }

    bool emitting() const { return system_.emitting(); }
    void set_emitting(bool on) { system_.set_emitting(on); }
    void restart() { system_.restart(); }

    // Positions are global unless params().local_coords, when they are relative to this node.
    const std::vector<Particle>& particles() const { return system_.particles(); }

    // What each particle looks like; shared between emitters of the same look.
    std::shared_ptr<const MeshData> mesh;
    uint32_t layers = 1;
    bool cast_shadows = false;

    // One-shot emitters: once the cycle is over and the last particle has died.
    Signal<> finished;

  protected:
    void _process(double dt) override;

  private:
    ParticleSystem system_;
};

}  // namespace eng
