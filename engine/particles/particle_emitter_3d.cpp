/*
 * Each frame tells the particle system whether it is drawn, then steps it; while undrawn, an
 * identity placement is passed instead of the node's global one.
 */
#include "engine/particles/particle_emitter_3d.h"

#include "engine/scene/undrawn.h"

namespace eng {

ParticleEmitter3D::ParticleEmitter3D() : ParticleEmitter3D("ParticleEmitter3D") {}

ParticleEmitter3D::ParticleEmitter3D(std::string name, EmitterParams params)
    : Node3D(std::move(name)), system_(std::move(params)) {
    system_.on_finished = [this] { finished.emit(); };
}

void ParticleEmitter3D::_process(double dt) {
    const bool drawn = is_drawn(tree());
    system_.set_drawn(drawn);
    system_.step(dt, drawn ? global_transform() : Transform{});
}

}  // namespace eng
