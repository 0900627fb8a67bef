#include "game/match/car_body.h"

#include <memory>
#include <vector>

#include "engine/mesh/primitives.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"

namespace pf {

namespace {

eng::MaterialRef lit(const eng::Color& c, float roughness, float metallic = 0.0f, bool coat = false) {
    auto m = std::make_shared<eng::Material>();
    m->albedo = c;
    m->roughness = roughness;
    m->metallic = metallic;
    m->clearcoat_enabled = coat;
    m->clearcoat = 0.6f;
    m->clearcoat_roughness = 0.25f;
    return m;
}

eng::Color lighter(const eng::Color& c, float k) {
    return eng::Color(c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, 1.0f);
}

// Several shapes, each with its own material, drawn as one mesh: a car is a handful of nodes, not dozens.
struct Parts {
    std::vector<eng::MeshSurface> surfaces;
    void add(const eng::MeshData& data, const eng::MaterialRef& mat, const eng::Vec3& pos,
             const eng::Vec3& rot = eng::Vec3(0.0f)) {
        eng::Transform t{eng::Node3D::basis_from_euler(rot), pos};
        for (eng::MeshSurface& surf : eng::surfaces_from(data)) {
            for (eng::Vec3& p : surf.positions) p = t.xform(p);
            for (eng::Vec3& n : surf.normals) n = glm::normalize(t.basis * n);
            surf.material = mat;
            surfaces.push_back(std::move(surf));
        }
    }
    eng::MeshInstance3D* build(eng::Node* parent, const std::string& name) {
        auto mesh = std::make_shared<eng::Mesh>(std::move(surfaces));
        return parent->add<eng::MeshInstance3D>(name, std::move(mesh));
    }
};

void add_wheel(eng::Node3D* root, const std::string& name, const eng::Vec3& pos, bool left) {
    static const eng::MaterialRef tyre = lit(eng::Color::hex(0x1c1c22), 0.85f);
    static const eng::MaterialRef rim = lit(eng::Color::hex(0xd8dde6), 0.3f, 0.6f);
    static const eng::MaterialRef hub = lit(eng::Color::hex(0x555a66), 0.4f, 0.5f);
    const float half_pi = 1.5707963f;
    float side = left ? -1.0f : 1.0f;
    Parts w;
    w.add(eng::cylinder_mesh(
              eng::CylinderShape{PLAIN_WHEEL_RADIUS, PLAIN_WHEEL_RADIUS, 0.22f, 18, 0, true, true}),
          tyre, {0, 0, 0}, {0, 0, half_pi});
    w.add(eng::cylinder_mesh(eng::CylinderShape{0.15f, 0.15f, 0.03f, 14, 0, true, true}), rim,
          {side * 0.105f, 0, 0}, {0, 0, half_pi});
    w.add(eng::box_mesh({0.04f, 0.06f, 0.2f}), hub, {side * 0.12f, 0, 0});
    w.build(root, name)->set_position(pos);
}

}  // namespace

void set_render_layers(eng::Node* root, uint32_t layers) {
    if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(root)) mi->set_layers(layers);
    root->visit_descendants(true, [layers](eng::Node* n) {
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(n)) mi->set_layers(layers);
        return true;
    });
}

std::unique_ptr<eng::Node3D> build_plain_car_body(const std::string& car_id, const eng::Color& paint) {
    auto root = std::make_unique<eng::Node3D>("CarModel_" + car_id);
    eng::MaterialRef body_mat = lit(paint, 0.35f, 0.05f, true);
    eng::MaterialRef trim = lit(lighter(paint, 0.55f), 0.4f);
    eng::MaterialRef glass = lit(eng::Color::hex(0x23344f), 0.1f, 0.2f);
    eng::MaterialRef dark = lit(eng::Color::hex(0x2a2a30), 0.7f);
    auto lamp = std::make_shared<eng::Material>(*lit(eng::Color::hex(0xfff2c0), 0.2f));
    lamp->emission_enabled = true;
    lamp->emission = eng::Color::hex(0xfff0b0);
    lamp->emission_energy = 1.2f;
    auto tail = std::make_shared<eng::Material>(*lit(eng::Color::hex(0xd01a1a), 0.3f));
    tail->emission_enabled = true;
    tail->emission = eng::Color::hex(0xff2a1a);
    tail->emission_energy = 0.8f;

    Parts body;
    body.add(eng::box_mesh({0.95f, 0.34f, 1.6f}), body_mat, {0, 0.5f, 0});
    body.build(root.get(), "Body");

    Parts d;
    d.add(eng::box_mesh({0.8f, 0.3f, 0.78f}), body_mat, {0, 0.82f, 0.12f});
    d.add(eng::box_mesh({0.84f, 0.05f, 0.82f}), body_mat, {0, 0.985f, 0.12f});
    d.add(eng::box_mesh({0.72f, 0.22f, 0.02f}), glass, {0, 0.83f, -0.28f});
    d.add(eng::box_mesh({0.72f, 0.2f, 0.02f}), glass, {0, 0.83f, 0.52f});
    d.add(eng::box_mesh({0.02f, 0.2f, 0.6f}), glass, {-0.405f, 0.83f, 0.12f});
    d.add(eng::box_mesh({0.02f, 0.2f, 0.6f}), glass, {0.405f, 0.83f, 0.12f});
    d.add(eng::box_mesh({1.0f, 0.12f, 0.1f}), dark, {0, 0.38f, -0.82f});
    d.add(eng::box_mesh({1.0f, 0.12f, 0.1f}), dark, {0, 0.38f, 0.82f});
    d.add(eng::box_mesh({0.18f, 0.09f, 0.03f}), lamp, {-0.3f, 0.55f, -0.805f});
    d.add(eng::box_mesh({0.18f, 0.09f, 0.03f}), lamp, {0.3f, 0.55f, -0.805f});
    d.add(eng::box_mesh({0.16f, 0.08f, 0.03f}), tail, {-0.32f, 0.56f, 0.805f});
    d.add(eng::box_mesh({0.16f, 0.08f, 0.03f}), tail, {0.32f, 0.56f, 0.805f});
    d.add(eng::box_mesh({0.18f, 0.01f, 0.6f}), trim, {0, 0.672f, -0.45f});
    d.add(eng::box_mesh({0.18f, 0.01f, 0.3f}), trim, {0, 0.672f, 0.68f});
    d.build(root.get(), "Details");

    const float wx = 0.47f, wy = 0.12f + PLAIN_WHEEL_RADIUS, wz = 0.52f;
    add_wheel(root.get(), "WheelFL", {-wx, wy, -wz}, true);
    add_wheel(root.get(), "WheelFR", {wx, wy, -wz}, false);
    add_wheel(root.get(), "WheelRL", {-wx, wy, wz}, true);
    add_wheel(root.get(), "WheelRR", {wx, wy, wz}, false);
    return root;
}

}  // namespace pf
