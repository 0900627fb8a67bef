// One-shot bursts of confetti in world space that remove themselves when their last piece has fallen.
#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/particles/emitter_params.h"

namespace eng {
class Node;
class ParticleEmitter3D;
}  // namespace eng

namespace pf {

// Pieces flying every way from a popped balloon, coloured from the balloon's own colour on.
eng::EmitterParams balloon_confetti(bool low_quality, const eng::Color& balloon);
// Quads thrown upward in a 70° cone by the cracker's bang.
eng::EmitterParams cracker_confetti(bool low_quality);
// Adds a burst under `parent` at the world point `at` with a box piece of `piece` size (a camera-facing
// quad when `quad` is set).
eng::ParticleEmitter3D* burst_confetti(eng::Node& parent, const eng::Vec3& at, eng::EmitterParams params,
                                       const eng::Vec3& piece, bool quad);

}  // namespace pf
