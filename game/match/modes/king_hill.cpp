/*
 * Draws the hill as a flat glowing ring around a thin see-through disc. The constructor builds
 * both once for the given radius, and show() then recolours them through materials that belong to
 * this hill alone.
 */
#include "game/match/modes/king_hill.h"

#include "engine/mesh/primitives.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"

namespace pf {

namespace {
std::shared_ptr<eng::Material> glow(bool blended) {
    auto m = std::make_shared<eng::Material>();
    m->shading = eng::ShadingMode::Unshaded;
    if (blended) m->transparency = eng::Transparency::AlphaBlend;
    m->receive_shadows = false;
    return m;
}
}  // namespace

KingHill::KingHill(double radius) : eng::Node3D(NODE_NAME), radius_(radius) {
    process_mode = eng::ProcessMode::Pausable;
    const float r = float(radius);
    ring_ = glow(false);
    // Places the ring after the disc in drawing order where the two overlap.
    ring_->render_priority = 2;
    disc_ = glow(true);
    auto* ring =
        add<eng::MeshInstance3D>("Ring", eng::make_mesh(eng::torus_mesh(r - 0.32f, r, 48, 8)), ring_);
    ring->set_position(eng::Vec3(0, 0.09f, 0));
    ring->set_scale(eng::Vec3(1, 0.45f, 1));
    ring->set_cast_shadows(false);
    eng::CylinderShape disc_shape;
    // The disc reaches under the ring so no gap shows between them: at radius 3 the ring runs from
    // 2.68 to 3 and the disc ends at 2.85.
    disc_shape.top_radius = disc_shape.bottom_radius = r - 0.15f;
    disc_shape.height = 0.02f;
    disc_shape.radial_segments = 48;
    auto* disc = add<eng::MeshInstance3D>("Disc", eng::make_mesh(eng::cylinder_mesh(disc_shape)), disc_);
    disc->set_position(eng::Vec3(0, 0.03f, 0));
    disc->set_cast_shadows(false);
    // Needs both materials, so it comes last.
    show(king_hill_look(HillState::SetUp, 0.0));
}

void KingHill::show(const HillLook& look) {
    look_ = look;
    ring_->albedo = look.ring;
    disc_->albedo = look.disc;
}

}  // namespace pf
