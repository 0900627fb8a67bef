// The material cache and the plain shapes. Both caches live for the whole run: a code-built car has
// dozens of parts and a table many more, and parts of one colour or one size share one copy.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include "engine/mesh/primitives.h"
#include "game/world/car_models.h"

namespace pf {

namespace {

// The map is built on the first call, so a caller never meets it before it is constructed. It
// returns a reference because mat() fills its entries in place.
std::map<std::string, eng::MaterialRef>& material_cache() {
    static std::map<std::string, eng::MaterialRef> cache;
    return cache;
}

using BoxKey = std::tuple<float, float, float>;
using CylKey = std::tuple<float, float, float, int>;

// The key is the exact size, so two boxes share a mesh only when all three floats are equal. A new
// size first inserts an empty ref, which is then filled through the reference.
eng::MeshRef shared_box(const eng::Vec3& size) {
    static std::map<BoxKey, eng::MeshRef> cache;
    auto& slot = cache[{size.x, size.y, size.z}];
    if (!slot) slot = eng::make_mesh(eng::box_mesh(size));
    return slot;
}

// The key holds the side count as passed, before cylinder_data raises it to 3, so 2 and 3 sides
// get separate entries of the same shape.
eng::MeshRef shared_cylinder(float top, float bottom, float height, int sides) {
    static std::map<CylKey, eng::MeshRef> cache;
    auto& slot = cache[{top, bottom, height, sides}];
    if (!slot) slot = eng::make_mesh(CarModels::cylinder_data(top, bottom, height, sides));
    return slot;
}

eng::Vec3 radians(const eng::Vec3& degrees) {
    return degrees * eng::DEG_F;
}

}  // namespace

eng::MeshData CarModels::cylinder_data(float top_radius, float bottom_radius, float height, int sides) {
    eng::CylinderShape s;
    s.top_radius = top_radius;
    s.bottom_radius = bottom_radius;
    s.height = height;
    s.radial_segments = std::max(sides, 3);
    // An end of radius 0 is a point and gets no cap, so a cone is closed at its wide end only.
    s.cap_top = top_radius > 0.0f;
    s.cap_bottom = bottom_radius > 0.0f;
    return eng::cylinder_mesh(s);
}

// %g keeps six significant digits, so values that differ only beyond that share one material.
// Roughness 0.85 with no emission or metalness ends the key in "_0.85_0_0".
std::string CarModels::mat_key(const eng::Color& c, float roughness, float emission, float metalness) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s_%g_%g_%g", c.to_html(true).c_str(), roughness, emission, metalness);
    return buf;
}

// Callers with the same key get the same material object, so changing a returned material changes
// each part that uses it.
eng::MaterialRef CarModels::mat(const eng::Color& color, float roughness, float emission, float metalness) {
    auto& slot = material_cache()[mat_key(color, roughness, emission, metalness)];
    if (!slot) {
        auto m = std::make_shared<eng::Material>();
        m->albedo = color;
        m->roughness = roughness;
        m->metallic = metalness;
        if (emission > 0.0f) {
            m->emission_enabled = true;
            // The glow takes the colour with alpha 1, so a translucent albedo still gives an
            // opaque emission colour.
            m->emission = eng::Color(color.r, color.g, color.b, 1.0f);
            m->emission_energy = emission;
        }
        slot = std::move(m);
    }
    return slot;
}

// Rotation is given in degrees and converted here; a zero rotation leaves the node's own default
// untouched.
eng::MeshInstance3D* CarModels::box(eng::Node* parent, const eng::Vec3& size, const eng::Vec3& centre,
                                    const eng::MaterialRef& m, const eng::Vec3& rotation,
                                    const std::string& name) {
    auto* node = parent->add<eng::MeshInstance3D>(name.empty() ? "Box" : name, shared_box(size), m);
    node->set_position(centre);
    if (rotation != eng::Vec3(0.0f)) node->set_rotation(radians(rotation));
    return node;
}

eng::MeshInstance3D* CarModels::cyl(eng::Node* parent, float top_radius, float bottom_radius, float height,
                                    const eng::Vec3& centre, const eng::MaterialRef& m,
                                    const eng::Vec3& rotation, int sides) {
    auto* node = parent->add<eng::MeshInstance3D>(
        "Cylinder", shared_cylinder(top_radius, bottom_radius, height, sides), m);
    node->set_position(centre);
    if (rotation != eng::Vec3(0.0f)) node->set_rotation(radians(rotation));
    return node;
}

}  // namespace pf
