/*
 * Assembles the table as one node tree and hands ownership to the caller. The only collision shape
 * is the box on the static body; the rim, legs and floor are bare meshes made by slab(), which
 * bodies pass through. Heights are measured from the top face at y = 0 and the pieces are sized to
 * meet, so changing one height affects its neighbours.
 */
#include "game/match/plain_table.h"

#include "engine/mesh/primitives.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/lights_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/world_environment.h"

namespace pf {

namespace {

eng::MaterialRef wood(const eng::Color& c, float roughness) {
    auto m = std::make_shared<eng::Material>();
    m->albedo = c;
    m->roughness = roughness;
    m->specular = 0.4f;
    return m;
}

eng::MeshInstance3D* slab(eng::Node* parent, const std::string& name, const eng::Vec3& size,
                          const eng::Vec3& pos, eng::MaterialRef m) {
    auto* mi = parent->add<eng::MeshInstance3D>(name, eng::make_mesh(eng::box_mesh(size)), std::move(m));
    mi->set_position(pos);
    return mi;
}

}  // namespace

std::unique_ptr<eng::Node3D> build_plain_table(eng::TextureId wood_tex) {
    auto root = std::make_unique<eng::Node3D>("Table_plain");

    auto* top = root->add<eng::StaticBody3D>("Top");
    // Shifted down by half its height, the box spans y = -1 to 0. TopMesh below repeats this size
    // and offset; the two must stay equal, or cars would seem to float above or sink into the
    // visible top.
    top->add_shape(eng::Shape::box({TABLE_LENGTH, 1.0f, TABLE_DEPTH}),
                   eng::Transform{eng::Mat3(1.0f), eng::Vec3(0, -0.5f, 0)});
    top->set_friction(0.8f);
    top->add_to_group("tabletop");
    auto top_mat = std::make_shared<eng::Material>(*wood(eng::Color::hex(0xd9893b), 0.55f));
    if (wood_tex) {
        top_mat->albedo = eng::Color(1.0f, 0.93f, 0.86f, 1.0f);
        top_mat->albedo_texture = wood_tex;
        top_mat->triplanar = true;
        top_mat->uv_scale = eng::Vec3(0.09f);
    }
    slab(top, "TopMesh", {TABLE_LENGTH, 1.0f, TABLE_DEPTH}, {0, -0.5f, 0}, top_mat);

    // A darker rim under the top's edge, so the edge reads clearly from above; it does not collide.
    auto edge = wood(eng::Color::hex(0x8a4f1f), 0.6f);
    const float rim = 0.18f;
    // The N and S strips run one rim width past both ends (22.36 long) and fill the corners, while
    // W and E stop at the table depth. The rim's upper face lies at -0.45 + 0.35 = -0.1, just
    // below the tabletop.
    slab(root.get(), "RimN", {TABLE_LENGTH + 2 * rim, 0.7f, rim}, {0, -0.45f, -TABLE_DEPTH / 2 - rim / 2},
         edge);
    slab(root.get(), "RimS", {TABLE_LENGTH + 2 * rim, 0.7f, rim}, {0, -0.45f, TABLE_DEPTH / 2 + rim / 2},
         edge);
    slab(root.get(), "RimW", {rim, 0.7f, TABLE_DEPTH}, {-TABLE_LENGTH / 2 - rim / 2, -0.45f, 0}, edge);
    slab(root.get(), "RimE", {rim, 0.7f, TABLE_DEPTH}, {TABLE_LENGTH / 2 + rim / 2, -0.45f, 0}, edge);
    auto leg = wood(eng::Color::hex(0x9c5a26), 0.6f);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the x side and bit 1 the z side: i = 2 gives x = -10, z = 5.5. Each leg
        // spans y = -13 to -1, from the floor's upper face to the underside of the top.
        float x = (i % 2 ? 1.0f : -1.0f) * (TABLE_LENGTH / 2 - 1.0f);
        float z = (i / 2 ? 1.0f : -1.0f) * (TABLE_DEPTH / 2 - 1.0f);
        slab(root.get(), "Leg" + std::to_string(i), {0.9f, 12.0f, 0.9f}, {x, -7.0f, z}, leg);
    }
    // The floor lies below the depth where fallen cars are parked, so none is seen passing through it.
    auto floor_mat = wood(eng::Color::hex(0x3a6e69), 0.9f);
    slab(root.get(), "Floor", {160.0f, 0.5f, 120.0f}, {0, -13.25f, 0}, floor_mat);

    auto* sun = root->add<eng::DirectionalLight3D>("Sun");
    const float deg = eng::DEG_F;
    sun->set_rotation(eng::Vec3(-55.0f * deg, -30.0f * deg, 0.0f));
    sun->set_shadows(true);
    sun->set_color(eng::Color::hex(0xfff4e0));
    sun->set_energy(1.15f);

    auto* env = root->add<eng::WorldEnvironment>("Environment");
    eng::Environment& e = env->environment();
    e.background = eng::Background::Color;
    e.background_color = eng::Color::hex(0x2f7f78);
    e.ambient_color = eng::Color::hex(0xfff0d8);
    e.ambient_energy = 0.6f;
    e.ambient_from_sky = false;
    e.tonemap = eng::ToneMapper::AgX;
    // AgX pales strong colours; a little saturation and contrast keep the toys bright.
    e.adjustments = true;
    e.saturation = 1.25f;
    e.contrast = 1.08f;
    return root;
}

}  // namespace pf
