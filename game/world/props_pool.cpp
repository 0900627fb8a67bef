// The pool table: a cloth with six holes over which balls and cars can drop, rails that stop short of the
// pockets, trigger volumes that the match turns into pockets, and nine loose balls.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh/mesh_data.h"
#include "engine/mesh/primitives.h"
#include "engine/physics/area_3d.h"
#include "engine/render/mesh.h"
#include "game/world/car_models.h"
#include "game/world/props.h"
#include "game/world/props_merge.h"
#include "game/world/props_pool_ball.h"

namespace pf {

namespace {

constexpr float CELL = 0.5f;
constexpr int COLUMNS = int(Props::TABLE_W / CELL);  // 44
constexpr int ROWS = int(Props::TABLE_D / CELL);     // 26
// Render layer 2: what the cars' blob shadows must not darken.
constexpr uint32_t LAYER_NO_BLOB_SHADOW = 2;

bool cell_open(float x, float z) {
    for (const eng::Vec3& p : Props::POCKETS)
        if (std::hypot(x - p.x, z - p.z) < Props::POCKET_R) return true;
    return false;
}

// The solid cells covered by the fewest boxes we find cheaply: the largest rectangle of cells still
// uncovered, again and again. The whole middle of the cloth becomes one box, so a car there touches one
// shape instead of a strip per half metre, and only the bands along the pocketed edges need a few more.
void add_cloth_boxes(eng::CollisionObject3D& body) {
    std::array<std::array<bool, COLUMNS>, ROWS> free{};
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            free[size_t(r)][size_t(c)] = !cell_open(-Props::TABLE_W / 2 + CELL * (float(c) + 0.5f),
                                                     -Props::TABLE_D / 2 + CELL * (float(r) + 0.5f));
    for (;;) {
        int best = 0, r0 = 0, r1 = 0, c0 = 0, c1 = 0;
        for (int top = 0; top < ROWS; ++top) {
            for (int left = 0; left < COLUMNS; ++left) {
                int right = COLUMNS;
                for (int bottom = top; bottom < ROWS; ++bottom) {
                    int c = left;
                    while (c < right && free[size_t(bottom)][size_t(c)]) ++c;
                    right = c;
                    if (right == left) break;
                    const int area = (bottom - top + 1) * (right - left);
                    if (area > best) best = area, r0 = top, r1 = bottom + 1, c0 = left, c1 = right;
                }
            }
        }
        if (best == 0) return;
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) free[size_t(r)][size_t(c)] = false;
        const eng::Vec3 size(float(c1 - c0) * CELL, CELL, float(r1 - r0) * CELL);
        const eng::Vec3 centre(-Props::TABLE_W / 2 + CELL * 0.5f * float(c0 + c1), -CELL / 2,
                               -Props::TABLE_D / 2 + CELL * 0.5f * float(r0 + r1));
        body.add_shape(eng::Shape::box(size), eng::Transform{eng::Mat3(1.0f), centre});
    }
}

// Sphere and, on numbered balls, the white spot on top in one vertex-coloured surface: one draw a ball.
eng::MeshRef ball_mesh(int number) {
    static std::vector<eng::MeshRef> cache(10);
    const size_t slot = (number >= 1 && number <= 8) ? size_t(number) : 0;
    eng::MeshRef& mesh = cache[slot];
    if (mesh) return mesh;
    eng::SurfaceData surface = eng::sphere_mesh(Props::BALL_R, 24, 12).surfaces.at(0);
    surface.colors.assign(surface.positions.size(), Props::ball_color(number));
    if (slot != 0) {
        // A thin disc low on the cap would be swallowed by the sphere and show only as a ring: the spot
        // reaches from its rim, where it meets the sphere, to just above the ball's top.
        const float spot_r = 0.42f * Props::BALL_R, bottom = 0.93f * Props::BALL_R - 0.01f;
        const float top = Props::BALL_R + 0.005f;
        eng::SurfaceData spot = CarModels::cylinder_data(spot_r, spot_r, top - bottom, 16).surfaces.at(0);
        eng::transform_surface(spot, eng::Transform{eng::Mat3(1.0f), {0.0f, (top + bottom) / 2, 0.0f}});
        const auto base = uint32_t(surface.positions.size());
        surface.positions.insert(surface.positions.end(), spot.positions.begin(), spot.positions.end());
        surface.normals.insert(surface.normals.end(), spot.normals.begin(), spot.normals.end());
        spot.uvs.resize(spot.positions.size(), eng::Vec2(0.0f));
        surface.uvs.resize(base, eng::Vec2(0.0f));
        surface.uvs.insert(surface.uvs.end(), spot.uvs.begin(), spot.uvs.end());
        surface.colors.resize(surface.positions.size(), eng::Color::hex(0xf6efe0));
        surface.tangents.clear();
        for (uint32_t i : spot.indices) surface.indices.push_back(base + i);
    }
    eng::MeshData data;
    data.name = "Ball" + std::to_string(number);
    data.surfaces.push_back(std::move(surface));
    mesh = eng::make_mesh(data);
    return mesh;
}

eng::MaterialRef ball_material() {
    static eng::MaterialRef m = [] {
        auto made = std::make_shared<eng::Material>();
        made->vertex_color_as_albedo = true;
        made->roughness = 0.12f;
        made->specular = 0.7f;
        return eng::MaterialRef(std::move(made));
    }();
    return m;
}

}  // namespace

eng::Color Props::ball_color(int number) {
    return eng::Color::hex(number >= 1 && number <= 8 ? BALL_COLORS[size_t(number)] : BALL_COLORS[0]);
}

// ---------------------------------------------------------------- the top

void Props::_add_pool_table(eng::Node3D& root) {
    if (_add_glb(root, "table_pool")) {
        if (eng::Node* model = root.find_child("Model", false)) _blacken_pockets(*model);
    } else {
        _pool_table_procedural(root);
    }

    auto* cloth = root.add<eng::StaticBody3D>("Tabletop");
    add_cloth_boxes(*cloth);
    cloth->add_to_group("tabletop");
    cloth->set_friction(1.0f);

    struct Rail {
        eng::Vec3 position, size;
    };
    const float long_z = TABLE_D / 2 + POOL_CUSHION_W / 2, short_x = TABLE_W / 2 + POOL_CUSHION_W / 2;
    const eng::Vec3 long_size(8.0f, POOL_CUSHION_H, POOL_CUSHION_W),
        short_size(POOL_CUSHION_W, POOL_CUSHION_H, 9.6f);
    const Rail rails[6] = {{{-5.3f, 0, -long_z}, long_size}, {{5.3f, 0, -long_z}, long_size},
                           {{-5.3f, 0, long_z}, long_size},  {{5.3f, 0, long_z}, long_size},
                           {{-short_x, 0, 0}, short_size},   {{short_x, 0, 0}, short_size}};
    for (int i = 0; i < 6; ++i) {
        auto* rail = _static_body(root, "Cushion" + std::to_string(i), rails[i].position,
                                  _box_shape(rails[i].size), {0.0f, POOL_CUSHION_H / 2, 0.0f});
        rail->add_to_group("cushion");
        rail->set_bounce(0.55f);
        rail->set_friction(0.4f);
    }

    for (size_t i = 0; i < POCKETS.size(); ++i) {
        auto* pocket = root.add<eng::Area3D>("Pocket" + std::to_string(i));
        pocket->set_position(POCKETS[i]);
        pocket->add_shape(_cyl_shape(0.95f, 0.6f));
        pocket->add_to_group("pocket");
        pocket->set_meta("radius", eng::Variant(double(POCKET_R)));
    }
}

void Props::_pool_table_procedural(eng::Node3D& root) {
    auto* visual = root.add<eng::Node3D>("TableVisual");
    const eng::Color rail = eng::Color::hex(0x8a4521);

    // Felt, rails and pocket discs take the sun's shadow; body and legs sit underneath and cast none.
    MergedMesh top;
    top.box({22.7f, 0.3f, 13.7f}, {0.0f, -0.15f, 0.0f}, eng::Color::hex(0x2a8f55), 0.95f);
    top.box({23.9f, 0.42f, 0.95f}, {0.0f, 0.21f, -6.975f}, rail, 0.5f);
    top.box({23.9f, 0.42f, 0.95f}, {0.0f, 0.21f, 6.975f}, rail, 0.5f);
    top.box({0.95f, 0.42f, 13.0f}, {-11.475f, 0.21f, 0.0f}, rail, 0.5f);
    top.box({0.95f, 0.42f, 13.0f}, {11.475f, 0.21f, 0.0f}, rail, 0.5f);
    for (const eng::Vec3& p : POCKETS)
        top.cyl(POCKET_R, POCKET_R, 0.05f, p + eng::Vec3(0.0f, 0.01f, 0.0f), eng::Color::hex(0x080808), 0.9f,
                24);
    top.build(*visual, "Top");

    MergedMesh frame;
    frame.box({23.5f, 1.3f, 14.5f}, {0.0f, -0.95f, 0.0f}, rail, 0.5f);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            frame.add(CarModels::cylinder_data(0.6f, 0.5f, 6.4f, 12),
                      MergedMesh::placed({sx * 9.6f, -4.8f, sz * 5.3f}), rail, 0.5f);
    if (auto* mi = frame.build(*visual, "Frame")) mi->set_cast_shadows(false);
}

void Props::_blacken_pockets(eng::Node& model) {
    static const eng::MaterialRef hole = [] {
        auto m = std::make_shared<eng::Material>();
        m->albedo = eng::Color(0.01f, 0.01f, 0.01f, 1.0f);
        m->shading = eng::ShadingMode::Unshaded;
        m->cull = eng::CullMode::Disabled;
        return eng::MaterialRef(std::move(m));
    }();
    std::vector<eng::Node*> pending = {&model};
    while (!pending.empty()) {
        eng::Node* n = pending.back();
        pending.pop_back();
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n); mi && mi->mesh()) {
            const auto& surfaces = mi->mesh()->surfaces();
            for (size_t i = 0; i < surfaces.size(); ++i) {
                if (surfaces[i].material_name == "PocketHole") mi->set_surface_override_material(i, hole);
            }
        }
        for (const auto& c : n->children()) pending.push_back(c.get());
    }
}

// ---------------------------------------------------------------- the balls

void Props::_pool_props(eng::Node3D& obstacles) {
    // The rack grows toward +x from its apex; neighbours stand just apart so the rack does not burst at
    // the start.
    const std::vector<std::vector<int>> rack = {{1}, {2, 3}, {4, 8, 5}};
    for (size_t r = 0; r < rack.size(); ++r) {
        const float x = 4.2f + float(r) * 0.87f * 2.0f * BALL_R;
        const float n = float(rack[r].size());
        for (size_t k = 0; k < rack[r].size(); ++k)
            _ball(obstacles, rack[r][k], {x, BALL_R, (float(k) - (n - 1.0f) / 2.0f) * 2.02f * BALL_R});
    }
    _ball(obstacles, 6, {-2.2f, BALL_R, -3.4f});
    _ball(obstacles, 7, {1.6f, BALL_R, 4.0f});
    _ball(obstacles, 0, {-4.6f, BALL_R, 0.3f});
}

eng::RigidBody3D* Props::_ball(eng::Node& parent, int number, const eng::Vec3& position) {
    auto* ball = parent.add<BilliardBall>("Ball" + std::to_string(number));
    ball->set_position(position);
    ball->add_to_group("billiard_ball");
    ball->set_mass(0.6f);
    ball->set_linear_damping(0.45f);
    ball->set_angular_damping(0.6f);
    ball->set_ccd(true);
    ball->physics_interpolation = true;
    ball->set_bounce(0.6f);
    ball->set_friction(0.3f);
    ball->add_shape(eng::Shape::sphere(BALL_R));
    auto* mesh = ball->add<eng::MeshInstance3D>("Mesh", ball_mesh(number), ball_material());
    mesh->set_layers(LAYER_NO_BLOB_SHADOW);
    return ball;
}

}  // namespace pf
