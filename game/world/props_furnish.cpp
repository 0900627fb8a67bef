// The kinds of furnishing item shared by every table: obstacles, loose objects, ramps, hazard nodes and
// the snowfall.
#include "game/world/props_furnish.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "game/core/match_context.h"
#include "game/core/settings.h"
#include "game/world/car_models.h"
#include "game/world/hazards/hazard_factory.h"
#include "game/world/props.h"

namespace pf {

namespace {

constexpr int FALLBACK_SIDES = 16;

// The stand-in of an obstacle without a model: exactly its first collision shape.
void shape_fallback(eng::Node& body, const eng::Shape& shape, const eng::Vec3& offset) {
    const auto m = Props::_m(eng::Color::hex(0xc98d4c), 0.65f);
    eng::MeshInstance3D* mi = nullptr;
    if (shape.kind == eng::ShapeKind::Cylinder)
        mi = CarModels::cyl(&body, shape.radius, shape.radius, shape.height, offset, m, eng::Vec3(0.0f),
                            FALLBACK_SIDES);
    else
        mi = CarModels::box(&body, shape.half_extents * 2.0f, offset, m);
    mi->set_name("Fallback");
}

}  // namespace

eng::StaticBody3D* Props::_glb_body(eng::Node& parent, const std::string& name, const std::string& model,
                                    const eng::Vec3& position, const eng::Shape& shape,
                                    const eng::Vec3& shape_offset, float turn_deg) {
    auto* body = _static_body(parent, name, position, shape, shape_offset, eng::Vec3(0.0f, turn_deg, 0.0f));
    if (!_add_glb(*body, model)) shape_fallback(*body, shape, shape_offset);
    return body;
}

eng::RigidBody3D* Props::_rigid_glb(eng::Node& parent, const std::string& name, const std::string& model,
                                    const eng::Vec3& position, const eng::Vec3& size, float mass,
                                    float turn_rad) {
    auto* body = parent.add<eng::RigidBody3D>(name);
    body->set_position(position);
    if (turn_rad != 0.0f) body->set_rotation(eng::Vec3(0.0f, turn_rad, 0.0f));
    body->set_mass(mass);
    body->set_friction(0.7f);
    body->set_bounce(0.15f);
    // It moves: draw it between physics steps so a shove looks smooth at any frame rate.
    body->physics_interpolation = true;
    body->add_shape(_box_shape(size));
    body->add_to_group("hazard");
    body->add_to_group("hazard_body");
    if (!_add_glb(*body, model))
        CarModels::box(body, size, eng::Vec3(0.0f), _m(eng::Color::hex(0xe8473a), 0.45f))
            ->set_name("Fallback");
    return body;
}

HazardBase* Props::_hazard(eng::Node& parent, const std::string& behaviour, const std::string& name,
                           const eng::Vec3& position) {
    std::unique_ptr<HazardBase> made = make_hazard(behaviour, name);
    if (!made) made = std::make_unique<HazardBase>(name);
    auto* node = static_cast<HazardBase*>(parent.add_child(std::move(made)));
    node->set_position(position);
    node->set_meta(HAZARD_META, eng::Variant(behaviour));
    return node;
}

// ---------------------------------------------------------------- ramps

eng::Shape ramp_underside(const RampSpec& r, const eng::Vec3& origin) {
    const float tilt = std::asin(r.rise / r.length);
    const float c = std::cos(tilt), s = std::sin(tilt);
    // The board's underside at its high end, and where that underside meets the top.
    const float high_x = r.x_high - s * r.thick / 2;
    const float high_y = r.rise - r.sink - c * r.thick / 2;
    const float low_x = high_x + high_y * c / s;
    const eng::Vec3 corners[3] = {{high_x, 0.0f, 0.0f}, {high_x, high_y - 0.005f, 0.0f}, {low_x, 0.0f, 0.0f}};
    std::vector<eng::Vec3> points;
    for (const eng::Vec3& p : corners)
        for (float z : {-r.width / 2, r.width / 2}) points.push_back(eng::Vec3(p.x, p.y, r.z + z) - origin);
    return eng::Shape::convex_hull(std::move(points));
}

eng::StaticBody3D* add_ramp(eng::Node& parent, const std::string& name, const std::string& model,
                            const RampSpec& r, void (*look)(eng::Node&)) {
    const float tilt = std::asin(r.rise / r.length);
    const eng::Vec3 centre(r.x_high + std::cos(tilt) * r.length / 2, r.rise / 2 - r.sink, r.z);
    const eng::Vec3 size(r.length, r.thick, r.width);
    auto* body = Props::_static_body(parent, name, centre, Props::_box_shape(size), eng::Vec3(0.0f),
                                     eng::Vec3(0.0f, 0.0f, -tilt / eng::DEG_F));
    body->add_to_group("ramp");
    if (Props::_add_glb(*body, model)) return body;
    if (look)
        look(*body);
    else
        // Paler than the top and the generic stand-ins so the board reads as a way up.
        CarModels::box(body, size, eng::Vec3(0.0f), Props::_m(eng::Color::hex(0xe8c58c), 0.6f))
            ->set_name("Fallback");
    return body;
}

// ---------------------------------------------------------------- snowfall

int snowfall_amount(int quality) {
    return quality <= 1 ? 24 : 64;
}

eng::EmitterParams snowfall_params(int quality) {
    eng::EmitterParams p;
    p.amount = snowfall_amount(quality);
    p.lifetime = 7.0;
    // Snow is already falling when the table is first shown.
    p.preprocess = 7.0;
    p.shape = eng::EmissionShape::Box;
    p.box_extents = eng::Vec3(6.8f, 0.3f, 0.05f);
    p.direction = eng::Vec3(0.0f, -1.0f, 0.0f);
    p.spread = 12.0f;
    p.gravity = eng::Vec3(0.0f);
    p.initial_velocity_min = 1.3f;
    p.initial_velocity_max = 1.9f;
    p.scale_min = 0.6f;
    p.scale_max = 1.2f;
    p.color = eng::Color(1.0f, 1.0f, 1.0f, 0.95f);
    return p;
}

void add_snowfall(eng::Node3D& parent) {
    auto* snow = parent.add<eng::ParticleEmitter3D>("Snowfall", snowfall_params(1));
    // Just behind the room's back wall, which hides it unless the room model opens that wall.
    snow->set_position(eng::Vec3(-6.0f, Props::FLOOR_Y + 24.6f, -23.45f));
    eng::SphereShape flake;
    flake.radius = 0.08f;
    flake.height = 0.16f;
    flake.radial_segments = 6;
    flake.rings = 3;
    static const auto flake_mesh = std::make_shared<const eng::MeshData>(eng::sphere_mesh(flake));
    snow->mesh = flake_mesh;
    snow->cast_shadows = false;
    // The table is built outside any scene; the quality setting is known once it joins one.
    snow->tree_entered.connect(snow, [snow] {
        const Settings* settings = MatchContext::settings_of(*snow);
        const int quality = settings ? settings->quality : 1;
        if (snow->params().amount != snowfall_amount(quality)) snow->set_params(snowfall_params(quality));
    });
}

}  // namespace pf
