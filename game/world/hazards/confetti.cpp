/*
 * Describes two kinds of confetti and starts bursts of them. A caller passes the result of
 * balloon_confetti or cracker_confetti to burst_confetti, which adds an emitter under the parent,
 * places it in world space and lets it free itself when finished. Piece meshes stay cached and are
 * shared by later bursts of the same size and kind.
 */
#include "game/world/hazards/confetti.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"

namespace pf {

eng::EmitterParams balloon_confetti(bool low_quality, const eng::Color& balloon) {
    eng::EmitterParams p;
    p.amount = low_quality ? 14 : 34;
    p.one_shot = true;
    p.explosiveness = 1.0f;
    p.lifetime = 1.4;
    p.direction = eng::Vec3(0, 1, 0);
    p.spread = 180.0f;
    p.initial_velocity_min = 3.0f;
    p.initial_velocity_max = 7.0f;
    p.gravity = eng::Vec3(0, -6, 0);
    p.angular_velocity_min = -400.0f;
    p.angular_velocity_max = 400.0f;
    p.color_initial_ramp.add_stop(0.0f, balloon);
    p.color_initial_ramp.add_stop(0.33f, eng::Color::hex(0x2f9fd6));
    p.color_initial_ramp.add_stop(0.66f, eng::Color::hex(0xf07fae));
    p.color_initial_ramp.add_stop(1.0f, eng::Color::hex(0xf2c230));
    return p;
}

// Pieces start faster than a balloon's (4 to 8 against 3 to 7), but stronger gravity and the
// damping slow them sooner.
eng::EmitterParams cracker_confetti(bool low_quality) {
    eng::EmitterParams p;
    p.amount = low_quality ? 18 : 44;
    p.one_shot = true;
    p.explosiveness = 0.95f;
    p.lifetime = 1.4;
    p.direction = eng::Vec3(0, 1, 0);
    p.spread = 70.0f;
    p.initial_velocity_min = 4.0f;
    p.initial_velocity_max = 8.0f;
    p.gravity = eng::Vec3(0, -9, 0);
    p.damping_min = 1.5f;
    p.damping_max = 3.0f;
    p.angular_velocity_min = -400.0f;
    p.angular_velocity_max = 400.0f;
    p.color_initial_ramp.add_stop(0.0f, eng::Color::hex(0xe8473a));
    p.color_initial_ramp.add_stop(0.33f, eng::Color::hex(0xf2c230));
    p.color_initial_ramp.add_stop(0.66f, eng::Color::hex(0x4fbf5c));
    p.color_initial_ramp.add_stop(1.0f, eng::Color::hex(0x2f9fd6));
    return p;
}

eng::ParticleEmitter3D* burst_confetti(eng::Node& parent, const eng::Vec3& at, eng::EmitterParams params,
                                       const eng::Vec3& piece, bool quad) {
    static std::map<std::tuple<float, float, float, bool>, std::shared_ptr<const eng::MeshData>> meshes;
    // A new key yields an empty pointer, which is filled just below. The key compares exact
    // floats, and z counts even for quads, whose mesh ignores it.
    auto& mesh = meshes[{piece.x, piece.y, piece.z, quad}];
    if (!mesh)
        mesh = std::make_shared<const eng::MeshData>(quad ? eng::quad_mesh(eng::Vec2(piece.x, piece.y))
                                                          : eng::box_mesh(piece));
    auto* fx = parent.add<eng::ParticleEmitter3D>("Confetti", std::move(params));
    fx->mesh = mesh;
    fx->cast_shadows = false;
    fx->set_global_position(at);
    // The returned pointer is good only until the burst finishes, so callers should not hold on to
    // it.
    fx->finished.connect(fx, [fx] { fx->queue_free(); });
    return fx;
}

}  // namespace pf
