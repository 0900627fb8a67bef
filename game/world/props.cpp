// The order of the table tree, the ordinary top with its collision slab, the spawn markers and the
// construction helpers shared with the furnishings.
#include "game/world/props.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/mesh/primitives.h"
#include "engine/mesh/surface_builder.h"
#include "engine/render/mesh.h"
#include "game/world/car_models.h"
#include "game/world/props_furnish.h"
#include "game/world/props_merge.h"
#include "game/world/props_textures.h"

namespace pf {

namespace {

// The top as one slab: a rectangle with quarter-circle corners (the corner cylinders' 12 segments make
// three steps a corner), flat on top at y = 0. One mesh instead of two overlapping boxes and four
// cylinders draws each pixel of the top once.
eng::MeshData rounded_slab(float length, float depth, float thick, float radius, int steps_per_corner) {
    // Centres of the corner arcs; the radius must not exceed half the shorter side. For the 22 x
    // 13 top with radius 0.9 they lie at x = 10.1 and z = 5.6.
    const float cx = length / 2 - radius, cz = depth / 2 - radius;
    struct Corner {
        float x, z, a0;
    };
    // The order and start angles make one continuous outline: each arc ends at the angle where the
    // next begins, and the gap between them is a straight edge. The first arc ends at (11, 0,
    // -5.6) and the second starts at (11, 0, 5.6), both with normal +x, so the edge between them
    // shades flat.
    const Corner corners[4] = {{cx, -cz, -90.0f}, {cx, cz, 0.0f}, {-cx, cz, 90.0f}, {-cx, -cz, 180.0f}};
    std::vector<eng::Vec3> rim;   // outline at y = 0
    std::vector<eng::Vec3> side;  // outward normal of each outline point
    for (const Corner& c : corners) {
        for (int i = 0; i <= steps_per_corner; ++i) {
            float a = (c.a0 + 90.0f * float(i) / float(steps_per_corner)) * eng::DEG_F;
            eng::Vec3 n(std::cos(a), 0.0f, std::sin(a));
            rim.push_back(eng::Vec3(c.x, 0.0f, c.z) + radius * n);
            side.push_back(n);
        }
    }
    eng::SurfaceData s;
    eng::SurfaceBuilder b(s);
    auto uv = [&](const eng::Vec3& p) { return eng::Vec2(p.x / length + 0.5f, p.z / depth + 0.5f); };
    const eng::Vec3 down(0, -thick, 0);
    const uint32_t top_c = b.add_vertex({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
    const uint32_t bot_c = b.add_vertex(down, {0, -1, 0}, {0.5f, 0.5f});
    const size_t n = rim.size();
    std::vector<uint32_t> top(n), bot(n), st(n), sb(n);
    // Each outline point becomes four vertices, because the top, the bottom and the side wall need
    // their own normals and texture coordinates. Three steps a corner give 16 points, so 64
    // vertices plus the two centres.
    for (size_t i = 0; i < n; ++i) {
        top[i] = b.add_vertex(rim[i], {0, 1, 0}, uv(rim[i]));
        bot[i] = b.add_vertex(rim[i] + down, {0, -1, 0}, uv(rim[i]));
        st[i] = b.add_vertex(rim[i], side[i], {float(i) / n, 0.0f});
        sb[i] = b.add_vertex(rim[i] + down, side[i], {float(i) / n, 1.0f});
    }
    for (size_t i = 0; i < n; ++i) {
        // The wrap joins the last point to the first and closes the outline. Fans from the centre
        // can fill both faces because the outline is convex.
        size_t j = (i + 1) % n;
        b.add_triangle_facing(top_c, top[i], top[j]);
        b.add_triangle_facing(bot_c, bot[j], bot[i]);
        b.add_quad_facing(st[i], st[j], sb[j], sb[i]);
    }
    return eng::single_surface_mesh("RoundedSlab", std::move(s));
}

eng::MeshRef shared_top_mesh() {
    // Built on the first call and shared by every later ordinary table, so it must not be altered
    // for one of them.
    static eng::MeshRef mesh =
        eng::make_mesh(rounded_slab(Props::TABLE_W, Props::TABLE_D, Props::TABLE_THICK, Props::CORNER_R, 3));
    return mesh;
}

}  // namespace

// ---------------------------------------------------------------- the tree

std::unique_ptr<eng::Node3D> Props::build_table(const std::string& table_id, eng::Renderer* renderer) {
    // Has to stay open until the return, since the steps below ask PropTextures for their
    // textures. With a null renderer the material helpers here fall back to plain colours.
    PropTextures::Scope textures(renderer);
    auto root = std::make_unique<eng::Node3D>("Table_" + table_id);
    add_lighting(*root, table_id);
    add_light_decal(*root, table_id);
    // Only the exact id "pool" takes the other branch; an unknown id gets the ordinary top.
    if (table_id == "pool")
        build_pool_top(*root);
    else
        build_ordinary_top(*root, table_id);
    build_room(*root, table_id);
    auto* obstacles = root->add<eng::Node3D>("Obstacles");
    build_furnishings(*obstacles, table_id);
    add_spawn_points(*root);
    return root;
}

void Props::build_pool_top(eng::Node3D& root) {
    _add_pool_table(root);
}

void Props::build_furnishings(eng::Node3D& obstacles, const std::string& table_id) {
    // The pool table gets its balls first and then goes through the common furnishing step as
    // well.
    if (table_id == "pool") _pool_props(obstacles);
    furnish_table(obstacles, table_id);
}

// ---------------------------------------------------------------- the ordinary top

void Props::build_ordinary_top(eng::Node3D& root, const std::string& table_id) {
    // A model named after the table replaces only what is seen; the collision body further down is
    // added in both cases.
    if (!_add_glb(root, "table_" + table_id)) {
        auto* visual = root.add<eng::Node3D>("TableVisual");
        auto wood = _wood_mat(eng::Vec3(1.0f));
        if (table_id == "desk") wood->albedo = eng::Color(1.0f, 0.93f, 0.82f, 1.0f);
        // Without a renderer there is no grain: keep the wood's own colour.
        if (!wood->albedo_texture) {
            // Multiplies channel by channel, so the desk keeps the grain's red but loses 7% of its
            // green and 18% of its blue.
            const eng::Color grain = eng::Color::hex(0xc77a33), tint = wood->albedo;
            wood->albedo = eng::Color(grain.r * tint.r, grain.g * tint.g, grain.b * tint.b, 1.0f);
        }
        visual->add<eng::MeshInstance3D>("Top", shared_top_mesh(), wood);

        // The lip and the legs sit under the top where the sun hardly reaches; they cast no shadow, which
        // keeps the shadow map fitted to the playing surface.
        MergedMesh frame;
        // The lip spans y from -0.845 to -0.495, so it reaches 0.005 into the slab, whose
        // underside is at -0.5, and leaves no visible gap. It is 0.3 narrower than the top on each
        // side.
        frame.box({21.4f, 0.35f, 12.4f}, {0.0f, -0.67f, 0.0f}, _m(eng::Color::hex(0xa65f24), 0.7f));
        const auto leg_mat = _m(eng::Color::hex(0xc77a33), 0.65f);
        eng::CylinderShape leg;
        leg.top_radius = 0.45f;
        leg.bottom_radius = 0.32f;
        // Centred at y = -4.25, a leg of 7.5 runs from the floor at -8 to the slab's underside at
        // -0.5. A change to FLOOR_Y or TABLE_THICK needs a matching change here.
        leg.height = 7.5f;
        leg.radial_segments = 8;
        const eng::MeshData leg_data = eng::cylinder_mesh(leg);
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                frame.add(leg_data, MergedMesh::placed({sx * 9.4f, -4.25f, sz * 5.1f}), leg_mat);
        if (auto* mi = frame.build(*visual, "Frame")) mi->set_cast_shadows(false);
    }
    // Collision never comes from a model: square corners, upper face on y = 0.
    auto* body = _static_body(root, "Tabletop", eng::Vec3(0.0f), _box_shape({TABLE_W, TABLE_THICK, TABLE_D}),
                              eng::Vec3(0.0f, -TABLE_THICK / 2, 0.0f));
    body->add_to_group("tabletop");
    body->set_friction(1.0f);
}

// ---------------------------------------------------------------- spawn points

void Props::add_spawn_points(eng::Node3D& root) {
    auto* points = root.add<eng::Node3D>("SpawnPoints");
    // Neighbours in the list are diagonal opposites, so markers 0 and 1 face each other across the
    // centre, as do 2 and 3. Swapping entries would change which numbers are paired.
    const eng::Vec3 spots[4] = {
        {-7.0f, 0.5f, 3.6f}, {7.0f, 0.5f, -3.6f}, {-7.0f, 0.5f, -3.6f}, {7.0f, 0.5f, 3.6f}};
    for (int i = 0; i < 4; ++i) {
        auto* marker = points->add<eng::Node3D>("Spawn" + std::to_string(i));
        // The negated position points from the marker to the table's centre, which is the origin.
        marker->set_transform(eng::Transform{MergedMesh::facing(-spots[i]), spots[i]});
    }
}

// ---------------------------------------------------------------- helpers

bool Props::_add_glb(eng::Node& parent, const std::string& model) {
    std::unique_ptr<eng::Node3D> instance = CarModels::load_glb(model);
    if (!instance) return false;
    instance->set_name("Model");
    parent.add_child(std::move(instance));
    return true;
}

eng::StaticBody3D* Props::_static_body(eng::Node& parent, const std::string& name, const eng::Vec3& position,
                                       const eng::Shape& shape, const eng::Vec3& shape_offset,
                                       const eng::Vec3& rotation) {
    // The parent owns the new body; the returned pointer is only borrowed and lasts as long as the
    // node does.
    auto* body = parent.add<eng::StaticBody3D>(name);
    body->set_position(position);
    if (rotation != eng::Vec3(0.0f)) body->set_rotation(rotation * eng::DEG_F);
    // The offset is in the body's own frame, so a turned body swings its shape around the body's
    // origin.
    body->add_shape(shape, eng::Transform{eng::Mat3(1.0f), shape_offset});
    return body;
}

eng::MeshInstance3D* Props::_sphere(eng::Node& parent, float radius, const eng::Vec3& position,
                                    const eng::MaterialRef& m, int segments) {
    using Key = std::pair<float, int>;
    static std::map<Key, eng::MeshRef> cache;
    // Clamped before the lookup, so requests for 1, 2 or 3 segments share one cache entry.
    const int seg = std::max(segments, 3);
    auto& mesh = cache[{radius, seg}];
    // The lookup inserts an empty entry for a new key, which is filled here once; later spheres of
    // the same radius and segment count reuse the mesh. Eight segments give 4 rings, and four give
    // the minimum of 3.
    if (!mesh) mesh = eng::make_mesh(eng::sphere_mesh(radius, seg, std::max(3, seg / 2)));
    auto* node = parent.add<eng::MeshInstance3D>("Sphere", mesh, m);
    node->set_position(position);
    return node;
}

eng::MaterialRef Props::_m(const eng::Color& color, float roughness, float emission) {
    // The result may be shared with other users of the same look, so treat it as read-only;
    // `_wood_mat` and `_checker_mat` return materials that a caller may change.
    return CarModels::mat(color, roughness, emission);
}

std::shared_ptr<eng::Material> Props::_wood_mat(const eng::Vec3& uv_scale) {
    // A new material on each call lets a caller tint it, as the ordinary top does for the desk,
    // without recolouring other wood. The texture can be null, and then the caller has to supply a
    // colour.
    auto m = std::make_shared<eng::Material>();
    m->albedo_texture = PropTextures::texture("wood");
    m->roughness = 0.6f;
    m->triplanar = true;
    m->uv_scale = uv_scale;
    return m;
}

std::shared_ptr<eng::Material> Props::_checker_mat(const eng::Color& a, const eng::Color& b, float tiles) {
    auto m = std::make_shared<eng::Material>();
    m->albedo_texture = PropTextures::texture(PropTextures::checker(a, b));
    // Nearest filtering keeps the squares' edges sharp; blending would smear a texture this small
    // into a gradient.
    m->filter = eng::TextureFilter::Nearest;
    // The texture holds two squares each way, so `tiles` = 4 shows 8 squares across one unit of
    // texture coordinates.
    m->uv_scale = eng::Vec3(tiles, tiles, 1.0f);
    m->roughness = 0.8f;
    // Without a renderer the checker shows as the blend of its two colours.
    if (!m->albedo_texture) m->albedo = a.lerp(b, 0.5f);
    return m;
}

}  // namespace pf
