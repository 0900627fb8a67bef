#include "engine/particles/particle_emitter_3d.h"

namespace eng {

ParticleEmitter3D::ParticleEmitter3D() : ParticleEmitter3D("ParticleEmitter3D") {}

ParticleEmitter3D::ParticleEmitter3D(std::string name, EmitterParams params)
    : Node3D(std::move(name)), system_(std::move(params)) {
    system_.on_finished = [this] { finished.emit(); };
}

void ParticleEmitter3D::_process(double dt) {
    system_.step(dt, global_transform());
}

}  // namespace eng
