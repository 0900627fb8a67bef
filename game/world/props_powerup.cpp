// The floating pickup of the battery and magnet power-ups: a translucent bubble with the icon inside and a
// soft shadow under it.
#include <memory>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/core/catalog.h"
#include "game/core/powerup_kinds.h"
#include "game/world/car_models.h"
#include "game/world/props.h"

namespace pf {

namespace {

constexpr float BUBBLE_Y = 0.95f;

void horseshoe(eng::Node3D& icon) {
    const auto red = Props::_m(eng::Color::hex(0xe2382c), 0.4f);
    const auto steel = Props::_m(eng::Color::hex(0xd8dde3), 0.3f);
    CarModels::box(&icon, {0.6f, 0.16f, 0.18f}, {0.0f, -0.2f, 0.0f}, red, eng::Vec3(0.0f), "Bar");
    for (float x : {-0.22f, 0.22f}) {
        CarModels::box(&icon, {0.16f, 0.45f, 0.18f}, {x, 0.05f, 0.0f}, red, eng::Vec3(0.0f), "Arm");
        // The arm ends at 0.05 + 0.225 = 0.275 and the pole starts at 0.25, so they overlap. The
        // pole is 0.01 wider and deeper to keep its steel faces outside the red ones instead of
        // flickering in the same plane.
        CarModels::box(&icon, {0.17f, 0.14f, 0.19f}, {x, 0.32f, 0.0f}, steel, eng::Vec3(0.0f), "Pole");
    }
}

void bolt(eng::Node3D& icon) {
    const auto yellow = Props::_m(eng::Color::hex(0xffd21f), 0.35f, 0.6f);
    // All three pieces share one tilt, and the outer two have opposite offsets, which keeps the
    // bolt centred in the bubble.
    const eng::Vec3 turn(0.0f, 0.0f, -20.0f);
    CarModels::box(&icon, {0.2f, 0.42f, 0.14f}, {0.05f, 0.16f, 0.0f}, yellow, turn, "Bolt");
    CarModels::box(&icon, {0.38f, 0.12f, 0.14f}, {0.0f, 0.0f, 0.0f}, yellow, turn, "Bolt");
    CarModels::box(&icon, {0.2f, 0.42f, 0.14f}, {-0.05f, -0.16f, 0.0f}, yellow, turn, "Bolt");
}

}  // namespace

std::unique_ptr<eng::Node3D> Props::build_powerup(const std::string& kind) {
    auto root = std::make_unique<eng::Node3D>("PowerUp_" + kind);

    // Built on the first call and shared by every pickup, so a change made through one bubble
    // would show on all of them.
    static const eng::MaterialRef bubble_mat = [] {
        auto m = std::make_shared<eng::Material>();
        m->albedo = eng::Color(0.3f, 0.95f, 1.0f, 0.32f);
        m->transparency = eng::Transparency::AlphaBlend;
        m->emission_enabled = true;
        m->emission = COLOR_CYAN;
        m->emission_energy = 0.6f;
        m->roughness = 0.1f;
        m->rim_enabled = true;
        m->rim = 1.0f;
        return eng::MaterialRef(m);
    }();
    static const eng::MeshRef bubble_mesh = eng::make_mesh(eng::sphere_mesh(0.75f, 16, 8));
    root->add<eng::MeshInstance3D>("Bubble", bubble_mesh, bubble_mat)->set_position({0.0f, BUBBLE_Y, 0.0f});

    auto* icon = root->add<eng::Node3D>("Icon");
    icon->set_position({0.0f, BUBBLE_Y, 0.0f});
    if (!_add_glb(*icon, "powerup_" + kind)) {
        // Without a model file, a kind that is not found, like one that is not Magnet, ends up
        // with the bolt.
        const PowerupInfo* info = find_powerup(kind);
        if (info && info->kind == PowerupKind::Magnet)
            horseshoe(*icon);
        else
            bolt(*icon);
    }

    static const eng::MaterialRef shadow_mat = [] {
        auto m = std::make_shared<eng::Material>();
        // Black at alpha 0.25 leaves 75% of the colour beneath, and being unshaded it stays the
        // same under any light.
        m->albedo = eng::Color(0.0f, 0.0f, 0.0f, 0.25f);
        m->transparency = eng::Transparency::AlphaBlend;
        m->shading = eng::ShadingMode::Unshaded;
        return eng::MaterialRef(m);
    }();
    static const eng::MeshRef shadow_mesh = eng::make_mesh(eng::cylinder_mesh(0.55f, 0.55f, 0.01f, 16));
    auto* shadow = root->add<eng::MeshInstance3D>("", shadow_mesh, shadow_mat);
    // Raised a little so the disc does not lie in the same plane as a surface at the root's
    // height.
    shadow->set_position({0.0f, 0.02f, 0.0f});
    shadow->set_cast_shadows(false);
    return root;
}

}  // namespace pf
