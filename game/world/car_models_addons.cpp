#include "game/world/car_models_addons.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/mesh/primitives.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

using V = eng::Vec3;

const eng::MaterialRef& dark() {
    static const eng::MaterialRef m = CarModels::mat(eng::Color::hex(0x25272c), 0.6f);
    return m;
}

// The parts built into `scratch`, merged, as one mesh node named "Parts" of a new add-on node. Merged
// meshes are kept per look, so the same add-on on the same car is one mesh for the whole run.
eng::Node3D* add_merged(eng::Node3D& root, const char* name, const std::string& look,
                        void (*build)(eng::Node3D&, const float*), const float* args) {
    static std::map<std::string, eng::MeshRef> cache;
    auto& mesh = cache[std::string(name) + "|" + look];
    if (!mesh) {
        eng::Node3D scratch("Scratch");
        build(scratch, args);
        mesh = CarModels::merged_mesh(scratch, true);
    }
    auto* node = root.add<eng::Node3D>(name);
    node->add<eng::MeshInstance3D>("Parts", mesh);
    return node;
}

std::string look_key(std::initializer_list<float> values) {
    std::string k;
    char buf[24];
    for (float v : values) {
        std::snprintf(buf, sizeof buf, "%.4f,", v);
        k += buf;
    }
    return k;
}

// A cylinder along z (its own y axis turned 90 degrees about x, top end toward +z).
void cyl_z(eng::Node3D& parent, float front_radius, float rear_radius, float length, const V& centre,
           const eng::MaterialRef& m, int sides) {
    CarModels::cyl(&parent, rear_radius, front_radius, length, centre, m, V(90, 0, 0), sides);
}

// A support (strut, rail, mount) reaches down from what it holds to the body under it, so a part held over a
// lower stretch of the body never floats: the stated length is the least it has.
struct Support {
    float bottom, height;
};
Support support(float base, float least_bottom, float top) {
    const float bottom = std::min(base, least_bottom);
    return {bottom, top - bottom};
}

}  // namespace

void add_big_spoiler(eng::Node3D& root, const eng::Bounds3& b, const eng::Color& body_color) {
    const float w = b.size().x;
    const float z = b.max.z - 0.2f;
    const float deck = CarModels::deck_height(root, z, b);
    float base[2];
    for (int i = 0; i < 2; ++i) {
        const float x = (i ? 0.3f : -0.3f) * w;
        base[i] = CarModels::top_under(root, x - 0.025f, x + 0.025f, z - 0.04f, z + 0.04f, b);
    }
    const float args[] = {w,           z, deck, base[0], base[1], body_color.r, body_color.g, body_color.b,
                          body_color.a};
    add_merged(
        root, "CustomSpoiler",
        look_key({w, z, deck, base[0], base[1], body_color.r, body_color.g, body_color.b, body_color.a}),
        [](eng::Node3D& s, const float* a) {
            const float w = a[0], z = a[1], deck = a[2];
            auto paint = CarModels::mat(eng::Color(a[5], a[6], a[7], a[8]), 0.32f);
            for (int i = 0; i < 2; ++i) {
                const float side = i ? 1.0f : -1.0f;
                Support st = support(a[3 + i], deck - 0.04f, deck + 0.3f);
                CarModels::box(&s, {0.05f, st.height, 0.08f},
                               {side * 0.3f * w, st.bottom + 0.5f * st.height, z}, dark(), {-8, 0, 0});
            }
            CarModels::box(&s, {1.08f * w, 0.05f, 0.3f}, {0, deck + 0.3f, z + 0.03f}, paint, {-8, 0, 0});
            for (float side : {-1.0f, 1.0f})
                CarModels::box(&s, {0.035f, 0.14f, 0.34f}, {side * 0.54f * w, deck + 0.3f, z + 0.03f}, paint);
        },
        args);
}

void add_roof_box(eng::Node3D& root, const eng::Bounds3& b) {
    const float w = b.size().x, l = b.size().z;
    const float zc = b.min.z + 0.55f * l;
    // The box rests on whatever is highest under it or under its rails; each rail reaches down to the roof.
    float floor = CarModels::top_under(root, -0.33f * w, 0.33f * w, zc - 0.21f * l, zc + 0.21f * l, b);
    float base[2];
    for (int i = 0; i < 2; ++i) {
        const float x = (i ? 0.38f : -0.38f) * w;
        base[i] = CarModels::top_under(root, x - 0.025f, x + 0.025f, zc - 0.275f * l, zc + 0.275f * l, b);
        floor = std::max(floor, base[i]);
    }
    const float args[] = {w, l, zc, floor, base[0], base[1]};
    add_merged(
        root, "CustomRoofBox", look_key({w, l, zc, floor, base[0], base[1]}),
        [](eng::Node3D& s, const float* a) {
            const float w = a[0], l = a[1], zc = a[2], top = a[3];
            auto lid = CarModels::mat(eng::Color::hex(0x2a3a4d), 0.45f);
            for (int i = 0; i < 2; ++i) {
                Support rail = support(a[4 + i], top, top + 0.04f);
                CarModels::box(&s, {0.05f, rail.height, 0.55f * l},
                               {(i ? 0.38f : -0.38f) * w, rail.bottom + 0.5f * rail.height, zc}, dark());
            }
            CarModels::box(&s, {0.66f * w, 0.2f, 0.42f * l}, {0, top + 0.14f, zc}, lid);
            CarModels::box(&s, {0.6f * w, 0.05f, 0.38f * l}, {0, top + 0.26f, zc}, lid);
        },
        args);
}

void add_rocket(eng::Node3D& root, const eng::Bounds3& b, const eng::Color& body_color) {
    const float w = b.size().x, l = b.size().z;
    const float z = b.center().z + 0.18f * l;
    const float q = std::min(0.17f * w, 0.16f);
    const float L = 0.62f * l;
    // The rocket rides over whatever is highest under it; each mount reaches down to the roof.
    float top = CarModels::top_under(root, -q, q, z - 0.5f * L, z + 0.5f * L, b);
    float base[2];
    for (int i = 0; i < 2; ++i) {
        const float mz = z + (i ? 0.25f : -0.25f) * L;
        base[i] = CarModels::top_under(root, -0.025f, 0.025f, mz - 0.025f, mz + 0.025f, b);
        top = std::max(top, base[i]);
    }
    const float h = top + q + 0.05f;
    const float args[] = {z, q, L, h, top, base[0], base[1]};
    eng::Node3D* rocket = add_merged(
        root, "CustomRocket", look_key({z, q, L, h, top, base[0], base[1]}),
        [](eng::Node3D& s, const float* a) {
            const float z = a[0], q = a[1], L = a[2], h = a[3], top = a[4];
            auto white = CarModels::mat(eng::Color::hex(0xf2f2f0), 0.35f);
            auto red = CarModels::mat(eng::Color::hex(0xe53a2c), 0.35f);
            auto flame = CarModels::mat(eng::Color::hex(0x2ee6f0), 0.4f, 2.2f);
            cyl_z(s, q, q, L, {0, h, z}, white, 16);                                              // body
            cyl_z(s, 0.0f, q, 2.4f * q, {0, h, z - L / 2 - 1.2f * q}, red, 16);                   // nose
            cyl_z(s, 1.05f * q, 0.75f * q, 0.9f * q, {0, h, z + L / 2 + 0.45f * q}, dark(), 16);  // nozzle
            cyl_z(s, 0.55f * q, 0.2f * q, 1.4f * q, {0, h, z + L / 2 + 1.4f * q}, flame, 12);     // flame
            for (int i = 0; i < 3; ++i) {
                // Fins stand out from the axis, the first straight up, turned about the rocket's axis.
                const float deg = 120.0f * float(i);
                const float a_r = glm::radians(deg);
                const V out(-std::sin(a_r), std::cos(a_r), 0);
                CarModels::box(&s, {0.03f, 1.5f * q, 0.3f * L}, V(0, h, z + 0.32f * L) + 1.2f * q * out, red,
                               {0, 0, deg});
            }
            for (int i = 0; i < 2; ++i) {
                Support mount = support(a[5 + i], top, top + 0.08f);
                CarModels::box(&s, {0.05f, mount.height, 0.05f},
                               {0, mount.bottom + 0.5f * mount.height, z + (i ? 0.25f : -0.25f) * L}, dark());
            }
        },
        args);
    // The band is the rocket's one part in the body colour: a node of its own costs no extra draw.
    static std::map<float, eng::MeshRef> bands;
    auto& band_mesh = bands[q];
    if (!band_mesh) band_mesh = eng::make_mesh(CarModels::cylinder_data(1.04f * q, 1.04f * q, 0.07f, 16));
    auto* band = rocket->add<eng::MeshInstance3D>("RocketBand", band_mesh, CarModels::mat(body_color, 0.3f));
    band->set_position({0, h, z - 0.12f * L});
    band->set_rotation(V(glm::radians(90.0f), 0, 0));
}

void add_stickers(eng::Node3D& root, const eng::Bounds3& b, int sticker) {
    const float height = b.size().y, l = b.size().z;
    const bool flames = sticker == 3;
    const float size = flames ? std::min(0.5f * height, 0.4f * l) : std::min(0.62f * height, 0.36f * l);
    const float y = b.min.y + 0.36f * height;
    const float z = b.center().z;
    const float x = CarModels::body_side(root, y, z, b);
    const eng::Vec2 quad_size(flames ? 1.5f * size : size, size);
    // Both flanks in one mesh: one draw for a sticker, two for the flames with their mirror image.
    const eng::MaterialRef left = CarModels::sticker_material(sticker, false);
    const eng::MaterialRef right = CarModels::sticker_material(sticker, flames);
    // Keyed by the materials too: on another renderer the pictures are other textures.
    static std::map<std::tuple<eng::MaterialRef, eng::MaterialRef, std::string>, eng::MeshRef> cache;
    auto& mesh = cache[{left, right, look_key({quad_size.x, quad_size.y, x, y, z})}];
    if (!mesh) {
        const eng::MeshRef quad = eng::make_mesh(eng::quad_mesh(quad_size));
        eng::Node3D scratch("Scratch");
        for (float side : {-1.0f, 1.0f}) {
            // Facing outward: turned a quarter about y from facing +z. The flames read front to back on
            // both flanks, so the +x side takes the mirrored picture.
            auto* q = scratch.add<eng::MeshInstance3D>("Quad", quad, side < 0 ? left : right);
            q->set_position({side * (x + 0.012f), y, z});
            q->set_rotation(V(0, side * glm::radians(90.0f), 0));
        }
        mesh = CarModels::merged_mesh(scratch);
    }
    auto* stickers = root.add<eng::Node3D>("CustomStickers")->add<eng::MeshInstance3D>("Parts", mesh);
    stickers->set_cast_shadows(false);
}

}  // namespace pf
