// The car's looks: body, blob shadow, dust and flame, marker, team ring and shield bubble. Kept apart from
// the physics step, whose headers do not mix with the renderer's.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/render/decal_3d.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/car.h"
#include "game/match/car_body.h"
#include "game/match/match_render.h"
#include "game/match/skid_marks.h"
#include "game/world/car_models.h"
#include "game/world/props_textures.h"

namespace pf {

namespace {

// The car's meshes go to one layer value and the blob shadow's cull mask names the other, so the
// shadow falls on the table and not on the car.
constexpr uint32_t LAYER_CARS = 2;
constexpr uint32_t LAYER_TABLE = 1;

// Each call makes a new material, so recolouring one ring or marker cannot change another car's.
eng::MaterialRef unshaded(const eng::Color& c, bool transparent = false) {
    auto m = std::make_shared<eng::Material>();
    m->shading = eng::ShadingMode::Unshaded;
    m->albedo = c;
    m->receive_shadows = false;
    if (transparent) m->transparency = eng::Transparency::AlphaBlend;
    return m;
}

// The collision box and ride height in world units, with Car::SCALE already applied; offset_z is
// how far the box centre lies from the car's origin along z.
struct BoxFit {
    eng::Vec3 half;
    double offset_z = 0.0;
    double ride = 0.0;
};

// The collision box follows a model file's measured size, never narrower or shorter than the defaults allow;
// the monster truck rides as high as its body sits, and bigger wheels lift every car.
BoxFit fit_collision(const eng::Node3D& body, const std::string& car_id, double ride) {
    const float scale = float(Car::SCALE);
    BoxFit fit{Car::half_extents_default(), 0.0, ride};
    // Measured in the model's own units, which is why each value taken from it below is multiplied
    // by scale.
    eng::Bounds3 b = CarModels::collision_bounds(body);
    // Bounds with a diagonal under 0.1 count as no measurement: the default half extents, a zero
    // offset and the given ride stay.
    if (glm::length(b.size()) >= 0.1f) {
        const eng::Vec3 def = Car::half_extents_default();
        // A body 1.0 wide gives 0.475 x SCALE, unless 0.9 of the default half width is more. Only
        // x and z are fitted; the half height keeps its default.
        fit.half.x = std::max(b.size().x * 0.5f * scale * 0.95f, 0.9f * def.x);
        fit.half.z = std::max(b.size().z * 0.5f * scale * 0.92f, def.z);
        // The middle of the body along z: with min.z = -0.9 and a length of 2.0 it is 0.1 x SCALE.
        fit.offset_z = (b.min.z + b.size().z / 2) * scale;
        // Replaces the ride passed in. The 0.15 is the lift build_body gives every model, so an
        // underside at 0.5 after scaling gives a ride of 0.35, and one below 0.15 gives 0.
        if (car_id == "monster") fit.ride = std::max(0.0, double(b.min.y * scale) - 0.15);
    }
    // Added last, so that the monster's own ride does not overwrite it; a body without this entry
    // adds nothing.
    fit.ride += body.get_meta("wheel_lift", 0.0).as_real() * Car::SCALE;
    return fit;
}

}  // namespace

// Has to run before build_effects and make_team_ring: it settles half_, box_offset_z_ and ride_,
// from which the shadow, emitters, skid marks, shield and ring take their size or place. With the
// plain body these keep the values they had.
void Car::build_body() {
    CarCustom custom;
    if (Game* g = game()) custom.values = g->race_custom(car_id);
    // Sticker pictures go to the renderer that draws the match (none headless).
    PropTextures::Scope textures(tree() ? MatchRender::of(*tree()).renderer : nullptr);
    std::unique_ptr<eng::Node3D> body = CarModels::build(car_id, custom);
    if (body) {
        BoxFit fit = fit_collision(*body, car_id, ride_);
        half_ = fit.half;
        box_offset_z_ = fit.offset_z;
        ride_ = fit.ride;
        const WheelLayout layout = CarModels::wheel_layout(car_id);
        front_wheel_radius_ = layout.front.radius;
        rear_wheel_radius_ = layout.rear.radius;
    } else {
        body = build_plain_car_body(car_id, stats.color);
    }
    // A code-built body is one piece under "Body"; damage bends that piece as the details of a model file.
    if (!body->find_child("Details"))
        if (eng::Node* parts = body->find_child("Body")) {
            // The new node joins behind the old children, so child 0 is an old part until only
            // "Details" is left. Three parts make four children, and the loop moves three.
            auto* details = parts->add<eng::Node3D>("Details");
            while (parts->child_count() > 1) details->add_child(parts->remove_child(parts->child(0)));
        }
    body->set_scale(eng::Vec3(float(SCALE)));
    // The tyres stand on the model's y = 0, and the table meets the collision box's floor.
    body->set_position(eng::Vec3(0, 0.15f + float(ride_), 0));
    // The tree owns the body from here on; model only points at it.
    model = static_cast<eng::Node3D*>(add_child(std::move(body)));
    set_render_layers(model, LAYER_CARS);
    model->visit_descendants(true, [this](eng::Node* n) {
        auto* w = dynamic_cast<eng::Node3D*>(n);
        // The full names are compared before nm[5] is read, so that letter exists: 'F' in
        // "WheelFL" marks a front wheel, 'R' in "WheelRL" a rear one. The basis is stored as the
        // wheel's rest pose.
        const std::string& nm = n->name();
        if (w && (nm == "WheelFL" || nm == "WheelFR" || nm == "WheelRL" || nm == "WheelRR"))
            wheels_.push_back({w, w->basis(), nm[5] == 'F'});
        return true;
    });
}

// Creates world_fx_, which build_marker uses without a check and raise_shield needs to do
// anything, so it comes before both. Nodes under world_fx_ do not inherit the car's movement;
// place_decorations has to carry the shadow, marker and shield along.
void Car::build_effects() {
    world_fx_ = add<eng::Node>("WorldFx");  // not a 3D node: what it holds stays in world space
    auto* skids = world_fx_->add<SkidMarks>();
    skids_ = skids;
    // Without a renderer nothing is drawn: a headless match need not build ribbons every frame.
    if (!tree() || !MatchRender::of(*tree()).renderer) skids->set_process(false);

    auto* decal = world_fx_->add<eng::Decal3D>("BlobShadow");
    // Larger than the car, as the factors apply to half extents: 2.9 x half is 1.45 times the full
    // width, and 2.6 x half is 1.3 times the full length.
    decal->set_size(eng::Vec3(2.9f * half_.x, 1.6f, 2.6f * half_.z));
    decal->set_cull_mask(LAYER_TABLE);
    if (tree()) {
        eng::TextureId tex = MatchRender::of(*tree()).blob_shadow_texture();
        decal->set_albedo_texture(tex);
        // Texture 0 stands for no texture, so a dark tint at 35 % opacity takes its place.
        if (tex == 0) decal->set_modulate(eng::Color(0.05f, 0.03f, 0.02f, 0.35f));
    }
    decal->item().upper_fade = 0.3f;
    decal->item().lower_fade = 0.3f;
    shadow_ = decal;

    // Both emitters start switched off and wait for set_effects. Their particles live in world
    // space, so those already emitted stay behind as the car drives on.
    auto make = [this](const std::string& name, const eng::Vec3& pos, eng::EmitterParams p,
                       std::shared_ptr<const eng::MeshData> mesh) {
        p.local_coords = false;
        p.emitting = false;
        auto* e = add<eng::ParticleEmitter3D>(name, p);
        e->set_position(pos);
        e->mesh = std::move(mesh);
        e->layers = LAYER_CARS;
        // Like the skid marks: with nothing to draw them, the dust and flame need not be simulated.
        if (!tree() || !MatchRender::of(*tree()).renderer) e->set_process(false);
        return e;
    };
    eng::EmitterParams dust;
    dust.amount = 18;
    dust.lifetime = 0.7;
    dust.direction = eng::Vec3(0, 0.6f, 1);
    dust.spread = 25;
    dust.initial_velocity_min = 0.4f;
    dust.initial_velocity_max = 1.2f;
    dust.gravity = eng::Vec3(0, 0.5f, 0);
    dust.scale_min = 0.6f;
    dust.scale_max = 1.3f;
    dust.scale_curve = eng::Curve::linear(1.0f, 0.0f);
    dust.shape = eng::EmissionShape::Box;
    // Extents are half sizes, so the dust rises across the full width of the car.
    dust.box_extents = eng::Vec3(half_.x, 0.05f, 0.1f);
    dust.color = eng::Color(0.97f, 0.95f, 0.9f, 1.0f);
    // The same car id gives the same seed within a run; the flame adds 1 so that the two emitters
    // do not share one.
    dust.seed = std::hash<std::string>{}(car_id);
    // Static, so all cars share one mesh; the same goes for the flame's mesh below.
    static const auto dust_mesh = std::make_shared<const eng::MeshData>(eng::sphere_mesh(0.22f, 6, 3));
    // Forward is -z, so +half_.z is the tail of the car.
    dust_ = make("Dust", eng::Vec3(0, 0.2f, half_.z), dust, dust_mesh);

    eng::EmitterParams flame;
    flame.amount = 30;
    flame.lifetime = 0.22;
    flame.direction = eng::Vec3(0, 0, 1);
    flame.spread = 6;
    flame.initial_velocity_min = 5;
    flame.initial_velocity_max = 8;
    flame.gravity = eng::Vec3(0.0f);
    flame.scale_min = 0.6f;
    flame.scale_max = 1.3f;
    flame.scale_curve = eng::Curve::linear(1.0f, 0.0f);
    flame.shape = eng::EmissionShape::Box;
    flame.box_extents = eng::Vec3(0.7f * half_.x, 0.12f, 0.05f);
    // The flame's box is 0.7 long in y, and this turns that long side along its flight.
    flame.align_y_to_velocity = true;
    flame.color = COLOR_CYAN;
    flame.seed = std::hash<std::string>{}(car_id) + 1;
    static const auto flame_mesh = std::make_shared<const eng::MeshData>(eng::box_mesh({0.06f, 0.7f, 0.06f}));
    flame_ = make("BoostFlame", eng::Vec3(0, 0.38f, half_.z + 0.1f), flame, flame_mesh);
}

void Car::build_marker() {
    if (!is_player) return;
    Game* g = game();
    // A text label is for matches of several players with a valid index; any other player car gets
    // the plain triangle.
    if (g && g->setup().is_multi() && player_index >= 0) {
        auto* label = world_fx_->add<eng::Label3D>("Marker", g->player_label(player_index));
        label->set_font_size(g->player_name_of(player_index).empty() ? 96 : 72);
        label->set_pixel_size(0.0075f);
        // A team's colour goes before the player's own. The clamp keeps the index inside the two
        // team colours, so team 5 would take colour 1.
        label->set_modulate(team >= 0 ? TEAM_COLORS[std::clamp(team, 0, 1)]
                                      : g->setup().player_color(player_index));
        label->set_outline(28, COLOR_NAVY_DARK);
        label->set_billboard(true);
        // Drawn without a depth test, so the label stays readable when something stands in front
        // of the car.
        label->set_no_depth_test(true);
        label->set_render_priority(10);
        marker_ = label;
        // Records the real type behind marker_: set_team casts it to a label on the strength of
        // this flag, and place_decorations turns only the triangle.
        marker_is_label_ = true;
    } else {
        auto* tri = world_fx_->add<eng::MeshInstance3D>(
            "Marker", eng::make_mesh(eng::prism_mesh({0.45f, 0.4f, 0.1f})), unshaded(eng::Color(1, 1, 1, 1)));
        tri->set_cast_shadows(false);
        tri->set_layers(LAYER_CARS);
        marker_ = tri;
    }
}

void Car::make_team_ring() {
    // Follows the longer half extent: halves of 0.8 and 1.4 give an inner radius of 1.33 and an
    // outer one of 1.49.
    float inner = 0.95f * std::max(half_.x, half_.z);
    auto* ring =
        add<eng::MeshInstance3D>("TeamRing", eng::make_mesh(eng::torus_mesh(inner, inner + 0.16f, 32, 6)),
                                 unshaded(TEAM_COLORS[std::clamp(team, 0, 1)]));
    // The ring is a child of the car, so this is a local position: the tyre height plus 0.06,
    // centred on the collision box and not on the car's origin.
    ring->set_position(eng::Vec3(0, 0.15f + float(ride_) + 0.06f, float(box_offset_z_)));
    ring->set_scale(eng::Vec3(1, 0.25f, 1));
    ring->set_cast_shadows(false);
    ring->set_layers(LAYER_CARS);
}

// A negative team means none: the ring goes and a label returns to the player's colour. The
// triangle marker keeps its colour.
void Car::set_team(int t) {
    team = t;
    if (eng::Node* old = find_child("TeamRing", false)) {
        // queue_free removes the node later, so the old ring gives up its name first; a search for
        // "TeamRing" then finds the new one.
        old->set_name("TeamRingOld");
        old->queue_free();
    }
    if (t >= 0) make_team_ring();
    if (marker_is_label_) {
        Game* g = game();
        auto* label = static_cast<eng::Label3D*>(marker_);
        if (t >= 0)
            label->set_modulate(TEAM_COLORS[std::clamp(t, 0, 1)]);
        else if (g)
            label->set_modulate(g->setup().player_color(player_index));
    }
}

// ---------------------------------------------------------------- shield

std::unique_ptr<eng::MeshInstance3D> Car::make_shield_bubble(float radius) {
    auto m = std::make_shared<eng::Material>();
    m->albedo = eng::Color(1.0f, 0.75f, 0.95f, 0.22f);
    m->transparency = eng::Transparency::AlphaBlend;
    m->rim_enabled = true;
    m->rim = 1.0f;
    m->roughness = 0.05f;
    m->emission_enabled = true;
    m->emission = eng::Color::hex(0x9ff3ff);
    m->emission_energy = 0.2f;
    auto bubble =
        std::make_unique<eng::MeshInstance3D>("Shield", eng::make_mesh(eng::sphere_mesh(radius, 24, 12)), m);
    bubble->set_cast_shadows(false);
    bubble->set_layers(LAYER_CARS);
    return bubble;
}

void Car::raise_shield() {
    // Raising a shield that is already up changes nothing, so there is at most one current bubble.
    if (_shield_mesh || !world_fx_) return;
    auto bubble = make_shield_bubble(1.25f * half_.z);
    // The pointer is taken before the move below hands the bubble to world_fx_.
    _shield_mesh = bubble.get();
    world_fx_->add_child(std::move(bubble));
    // The bubble does not follow the car by itself and would otherwise show at the world origin
    // until the next placing.
    place_decorations();
}

void Car::drop_shield(bool pop, bool with_sound) {
    // Cleared even when no bubble exists; the sound and the pop need one, so a second drop stays
    // silent.
    shield_time = 0.0;
    if (!_shield_mesh) return;
    eng::Node3D* bubble = _shield_mesh;
    // Cleared before the pop, so place_decorations leaves the dying bubble alone and raise_shield
    // can put up a new one at once.
    _shield_mesh = nullptr;
    if (with_sound)
        if (Game* g = game()) g->event(MatchEvent::BalloonPop, global_position());
    if (pop && tree()) {
        bubble->set_scale(bubble->scale() * 1.5f);
        // The enlarged bubble shows for 0.12 s. The callback captures the local pointer because
        // _shield_mesh may by then hold a newer bubble.
        tree()->create_timer(bubble, 0.12, eng::SceneTree::TimerKind::Pausable,
                             [bubble] { bubble->queue_free(); });
    } else {
        bubble->queue_free();
    }
}

void Car::feed_skid_marks(bool grounded, bool marking) {
    auto* skids = static_cast<SkidMarks*>(skids_);
    // build_effects stops the skid marks' processing when there is no renderer, and that also ends
    // the work here.
    if (!skids || !skids->is_processing()) return;
    if (!grounded) {
        // Cuts the ribbon, so that landing does not draw a mark across the gap of the jump.
        skids->add_break();
        return;
    }
    const eng::Transform& xf = global_transform();
    eng::Vec3 right = eng::safe_normalize(xf.basis[0]);
    // The box rides 0.15 above the car's origin, so the tyres touch the ground at that height.
    const float ground = 0.15f + float(ride_);
    // Near the rear tyres, as +z is backward: halves of 0.8 and 1.4 put the points at x = -0.68
    // and 0.68, z = 0.98.
    eng::Vec3 left_wheel = xf.xform(eng::Vec3(-0.85f * half_.x, ground, 0.7f * half_.z));
    eng::Vec3 right_wheel = xf.xform(eng::Vec3(0.85f * half_.x, ground, 0.7f * half_.z));
    // Points are handed over on every grounded call, with marking telling whether they should
    // leave a trace.
    skids->add_points(left_wheel, right_wheel, right, marking);
}

void Car::set_effects(bool dust, bool flame) {
    // An emitter with nothing to emit and nothing alive needs no frame work.
    for (auto [e, on] : {std::pair{dust_, dust}, std::pair{flame_, flame}}) {
        // Both pointers are empty until build_effects has run.
        if (!e) continue;
        if (e->emitting() != on) e->set_emitting(on);
        // After switching off, the emitter runs on until its last particle is gone; stopping at
        // once would freeze the particles in the air.
        e->set_process(on || !e->particles().empty());
    }
}

void Car::place_decorations(bool pulse) {
    const eng::Transform& xf = global_transform();
    eng::Vec3 pos = xf.origin;
    if (_shield_mesh) {
        _shield_mesh->set_position(pos + eng::Vec3(0, 0.55f + float(ride_), 0));
        // The sine's argument is now() x 6.25, so the size swings between 0.96 and 1.04 about once
        // per 1.005 units of now().
        if (pulse) _shield_mesh->set_scale(eng::Vec3(float(1.0 + 0.04 * std::sin(now() * 1000.0 / 160.0))));
    }
    eng::Vec3 fwd = -xf.basis[2];
    if (shadow_) {
        shadow_->set_position(pos + eng::Vec3(0, 0.6f, 0));
        // A car pointing straight up or down has almost no heading on the ground, so the shadow
        // falls back to facing -z.
        shadow_->set_basis(eng::basis_facing(glm::length(eng::flat(fwd)) > 0.1f ? fwd : eng::Vec3(0, 0, -1)));
    }
    if (marker_) {
        marker_->set_position(pos + eng::Vec3(0, marker_is_label_ ? 2.2f : 2.0f, 0));
        // Upside down, apex to the car, its face turned (about the vertical only) to the camera, so a car
        // at the side of the table still shows the whole triangle.
        if (!marker_is_label_) {
            float yaw = 0.0f;
            if (const eng::CameraItem* cam =
                    tree() ? tree()->ext<eng::RenderWorld>().current_camera() : nullptr) {
                eng::Vec3 to_cam = cam->transform.origin - pos;
                // A camera straight above gives no direction, and yaw stays 0. One 5 to the +x
                // side gives atan2(5, 0), a quarter turn.
                if (to_cam.x * to_cam.x + to_cam.z * to_cam.z > 1e-6f) yaw = std::atan2(to_cam.x, to_cam.z);
            }
            marker_->set_rotation(eng::Vec3(0, yaw, eng::PI_F));
        }
    }
}

}  // namespace pf
