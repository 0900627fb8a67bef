// Customised wheels: the four designs built around a wheel's own axle, and the sizes, which scale each wheel
// about its centre, keep the tyre's lowest point where it was and raise or lower the rest of the body.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/math.h"
#include "engine/mesh/primitives.h"
#include "engine/render/mesh_instance_3d.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

using V = eng::Vec3;

// Keeps a model wheel's own mesh while a custom wheel stands in its place (not drawn: not a 3D node).
class StockMesh : public eng::Node {
  public:
    explicit StockMesh(eng::MeshRef m) : eng::Node("wb_mesh"), mesh(std::move(m)) {}
    eng::MeshRef mesh;
};

struct Measures {
    V pos;
    float r, w, cx, inner;
};

// First time a wheel is treated: its size, from its mesh when it is a mesh node, else the defaults. Code-
// built wheels carry their sizes from the builder already.
Measures measure(eng::Node3D& wheel) {
    if (!wheel.has_meta("wb_pos")) {
        float r = 0.28f, w = 0.3f, cx = 0.0f, inner = 0.12f;
        auto* mi = dynamic_cast<eng::MeshInstance3D*>(&wheel);
        if (mi && mi->mesh() && !mi->mesh()->bounds().empty) {
            const eng::Aabb& b = mi->mesh()->bounds();
            r = 0.5f * b.size().y;
            w = b.size().x;
            cx = b.center().x;
            inner = wheel.position().x < 0 ? b.max.x : -b.min.x;
            wheel.add_child(std::make_unique<StockMesh>(mi->mesh()));
            wheel.set_meta("wb_mesh", true);
        }
        wheel.set_meta("wb_pos", wheel.position());
        wheel.set_meta("wb_r", r);
        wheel.set_meta("wb_w", w);
        wheel.set_meta("wb_cx", cx);
        wheel.set_meta("wb_inner", inner);
    }
    return {wheel.get_meta("wb_pos").as_vec3(), float(wheel.get_meta("wb_r").as_real()),
            float(wheel.get_meta("wb_w").as_real()), float(wheel.get_meta("wb_cx").as_real()),
            float(wheel.get_meta("wb_inner").as_real())};
}

// A cylinder whose axis runs along x, centred at `x` on the axle; `inner_radius` is its end toward the
// car's middle (-side), `outer_radius` its end toward the outside.
void disc(eng::Node3D& p, float inner_radius, float outer_radius, float length, float x, float side,
          const eng::MaterialRef& m, int sides) {
    // Turned a quarter about z the cylinder's top end points to -x.
    const bool top_inside = side > 0;
    CarModels::cyl(&p, top_inside ? inner_radius : outer_radius, top_inside ? outer_radius : inner_radius,
                   length, {x, 0, 0}, m, {0, 0, 90}, sides);
}

// A part on a spoke of the wheel at angle a (radians, 0 straight up) and distance d from the axle, its
// height radial.
void radial_box(eng::Node3D& p, const V& size, float x, float a, float d, const eng::MaterialRef& m) {
    CarModels::box(&p, size, {x, d * std::cos(a), d * std::sin(a)}, m, {glm::degrees(a), 0, 0});
}

// A torus along x whose ring runs from R - T to R, stretched along the axle to `length`.
void tyre(eng::Node3D& p, float R, float T, int around, int tube, float length, float x,
          const eng::MaterialRef& m) {
    static std::map<std::tuple<float, float, int, int>, eng::MeshRef> cache;
    auto& mesh = cache[{R, T, around, tube}];
    if (!mesh) mesh = eng::make_mesh(eng::torus_mesh(R - T, R, around, tube));
    auto* node = p.add<eng::MeshInstance3D>("Tyre", mesh, m);
    node->set_position({x, 0, 0});
    node->set_rotation({0, 0, 0.5f * eng::PI_F});
    node->set_scale({1, length / T, 1});
}

struct WheelKey {
    int type, rims;
    float r, w, side;
    auto operator<=>(const WheelKey&) const = default;
};

struct WheelMeshes {
    eng::MeshRef parts;
    eng::MeshRef dish;  // the monster design's dish, a node of its own
};

WheelMeshes wheel_meshes(const WheelKey& k) {
    static std::map<WheelKey, WheelMeshes> cache;
    auto [it, fresh] = cache.try_emplace(k);
    if (!fresh) return it->second;
    const float r = k.r, W = k.w, side = k.side;
    const float glow = CarModels::RIM_GLOW[k.rims];
    const auto tyre_mat = CarModels::mat(eng::Color::hex(0x1d1f24), 0.85f);
    const auto dark = CarModels::mat(eng::Color::hex(0x15171b), 0.95f);
    const auto rim = CarModels::mat(CarModels::RIM_COLORS[k.rims], 0.3f, glow, CarModels::RIM_METAL[k.rims]);
    eng::Node3D s("Scratch");
    eng::Node3D dish("Scratch");
    switch (k.type) {
        case 1: {  // SPORT
            const float width = 1.15f * W, face = side * width * 0.5f;
            tyre(s, r, 0.3f * r, 24, 8, width, 0, tyre_mat);
            disc(s, 0.72f * r, 0.72f * r, 0.7f * width, 0, side,
                 CarModels::mat(eng::Color::hex(0x2a2c31), 0.5f), 20);
            disc(s, 0.7f * r, 0.7f * r, 0.04f, 0.82f * face, side, rim, 20);
            disc(s, 0.16f * r, 0.16f * r, 0.08f, 0.9f * face, side, rim, 12);
            for (int i = 0; i < 5; ++i)
                radial_box(s, {0.05f, 0.5f * r, 0.13f * r}, 0.9f * face, 2.0f * eng::PI_F * float(i) / 5.0f,
                           0.36f * r, rim);
            break;
        }
        case 2: {  // OFFROAD
            const float width = 1.05f * W, face = side * width * 0.5f;
            tyre(s, 0.93f * r, 0.42f * r, 22, 8, width, 0, tyre_mat);
            for (int i = 0; i < 12; ++i)
                radial_box(s, {0.5f * width, 0.12f * r, 0.26f * r}, (i % 2 ? -0.22f : 0.22f) * width,
                           eng::PI_F * float(i) / 6.0f, 0.9f * r, dark);
            disc(s, 0.5f * r, 0.5f * r, 0.8f * width, 0, side, rim, 20);
            for (int i = 0; i < 5; ++i) {
                const float a = 0.3f + 2.0f * eng::PI_F * float(i) / 5.0f;
                CarModels::cyl(&s, 0.07f * r, 0.07f * r, 0.03f,
                               {0.82f * face, 0.3f * r * std::cos(a), 0.3f * r * std::sin(a)}, dark,
                               {0, 0, 90}, 8);
            }
            disc(s, 0.13f * r, 0.13f * r, 0.06f, 0.85f * face, side, dark, 10);
            break;
        }
        case 3: {  // KLASSIEK
            const float width = W, face = side * width * 0.5f;
            tyre(s, r, 0.36f * r, 22, 8, width, 0, tyre_mat);
            tyre(s, 0.86f * r, 0.24f * r, 22, 6, 0.12f * 0.24f * r, 0.92f * face,
                 CarModels::mat(eng::Color::hex(0xf3efe4), 0.5f));
            static std::map<float, eng::MeshRef> caps;
            auto& cap_mesh = caps[r];
            if (!cap_mesh) cap_mesh = eng::make_mesh(eng::sphere_mesh(0.6f * r, 18, 8));
            auto* cap = s.add<eng::MeshInstance3D>("HubCap", cap_mesh, rim);
            cap->set_position({0.75f * face, 0, 0});
            cap->set_scale({0.28f, 1, 1});
            disc(s, 0.62f * r, 0.62f * r, 0.8f * width, 0, side,
                 CarModels::mat(eng::Color::hex(0x2a2c31), 0.5f), 20);
            break;
        }
        default: {  // MONSTER
            const float width = 1.2f * W, face = side * width * 0.5f;
            tyre(s, 0.9f * r, 0.5f * r, 20, 8, width, 0, tyre_mat);
            for (int i = 0; i < 10; ++i)
                for (float kk : {-1.0f, 1.0f})
                    radial_box(s, {0.44f * width, 0.16f * r, 0.24f * r}, kk * 0.24f * width,
                               2.0f * eng::PI_F * float(i) / 10.0f + 0.15f * kk, 0.86f * r, dark);
            disc(s, 0.42f * r, 0.42f * r, 0.6f * width, 0, side,
                 CarModels::mat(eng::Color::hex(0x101114), 0.8f), 20);
            disc(dish, 0.42f * r, 0.3f * r, 0.25f * width, 0.6f * face, side, rim, 16);
            disc(s, 0.12f * r, 0.12f * r, 0.07f, 0.8f * face, side, dark, 10);
            break;
        }
    }
    it->second.parts = CarModels::merged_mesh(s, true);
    if (dish.child_count() > 0) it->second.dish = CarModels::merged_mesh(dish);
    return it->second;
}

// "CustomWheel" for one wheel, around the wheel's origin, its axle along x.
std::unique_ptr<eng::Node3D> custom_wheel(int type, int rims, float r, float w, float side) {
    WheelMeshes m = wheel_meshes({type, rims, r, w, side});
    auto node = std::make_unique<eng::Node3D>("CustomWheel");
    node->add<eng::MeshInstance3D>("Parts", m.parts);
    if (m.dish) node->add<eng::MeshInstance3D>("Dish", m.dish);
    return node;
}

bool starts_with(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void CarModels::apply_wheels(eng::Node3D& root, const CarCustom& custom) {
    const int type = custom.wheel_type();
    const float s = WHEEL_SIZES[custom.wheel_size()];
    const int rims = custom.rims();
    bool any = false;
    float lift = 0.0f;
    for (std::string_view name : WHEEL_NODES) {
        auto* wheel = dynamic_cast<eng::Node3D*>(root.find_child(name));
        if (!wheel) continue;
        const Measures m = measure(*wheel);
        const float side = m.pos.x < 0 ? -1.0f : 1.0f;
        // Nothing else holds the old wheel, so it goes at once rather than at the end of the frame.
        if (eng::Node* old = wheel->find_child("CustomWheel", false)) wheel->remove_child(old);
        if (auto* mi = dynamic_cast<eng::MeshInstance3D*>(wheel)) {
            if (auto* stock = dynamic_cast<StockMesh*>(wheel->find_child("wb_mesh", false)))
                mi->set_mesh(type == 0 ? stock->mesh : nullptr);
        } else {
            // A code-built wheel's own tyre and rim step aside for a custom design, as a model's mesh does,
            // so no stock tread pokes through the new tyre.
            for (const char* part : {"Tire", "Rim"})
                if (auto* n = dynamic_cast<eng::Node3D*>(wheel->find_child(part, false)))
                    n->visible = type == 0;
        }
        if (type > 0) {
            auto cw = custom_wheel(type, rims, m.r, m.w, side);
            cw->set_position({m.cx, 0, 0});
            wheel->add_child(std::move(cw));
        }
        wheel->set_scale(V(s));
        wheel->set_position(
            {m.pos.x + std::max(0.0f, s - 1.0f) * m.inner * side, m.pos.y + m.r * (s - 1.0f), m.pos.z});
        const float candidate = m.r * (s - 1.0f);
        lift = any ? std::max(lift, candidate) : candidate;
        any = true;
    }
    if (!any) return;
    const float before = float(root.get_meta("wheel_lift", 0.0).as_real());
    if (std::abs(lift - before) > 0.0001f)
        for (int i = 0; i < root.child_count(); ++i) {
            auto* part = dynamic_cast<eng::Node3D*>(root.child(i));
            if (!part || starts_with(part->name(), "Wheel") || starts_with(part->name(), "Custom")) continue;
            part->set_position(part->position() + V(0, lift - before, 0));
        }
    root.set_meta("wheel_lift", lift);
}

}  // namespace pf
