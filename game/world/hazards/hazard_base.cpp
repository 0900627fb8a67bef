/*
 * Drives the shared life of a hazard node: the first entry into a tree seeds the random draws and
 * then calls the subclass's _setup, and a physics step adds to the age before running _hazard_tick
 * (only while active) and then _always_tick. The other functions serve those hooks with car lists
 * cached from the match, pushes scaled by mass, events for the game and simple materials and
 * meshes. Lookups of the match, the game or the tree are tested for null, so a hazard without them
 * gets an empty or default answer.
 */
#include "game/world/hazards/hazard_base.h"

#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/world/car_models.h"
#include "game/world/hazards/hazard_car.h"

namespace pf {

namespace {

// One NaN or infinite component is enough to reject the whole vector.
bool finite(const eng::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// FNV-1a hash: each byte is XORed in before the multiply, and unsigned overflow wraps by
// definition. The start value h lets _enter_tree mix the frame number into the hash of the path.
uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ULL) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

}  // namespace

HazardBase::HazardBase(std::string name) : eng::Node3D(std::move(name)) {}

void HazardBase::_enter_tree() {
    add_to_group("hazard");
    // A node that leaves the tree and comes back keeps its timers, children and random sequence; a
    // second _setup would add its bodies and visuals again.
    if (set_up_) return;
    set_up_ = true;
    // Same table, same frame of the run: the same draws, so a seeded match replays exactly.
    rng_.set_seed(fnv(path(), tree()->frame() * 0x9E3779B97F4A7C15ULL + 1));
    // Must follow the seeding, because subclasses already draw their first timers in _setup.
    _setup();
}

void HazardBase::_physics_process(double dt) {
    _age += dt;
    if (is_active()) _hazard_tick(dt);
    _always_tick(dt);
}

bool HazardBase::is_active() const {
    const MatchContext* match = MatchContext::of(*this);
    return _age >= START_DELAY && match && match->has_cars();
}

std::vector<HazardCarRef> HazardBase::all_cars() const {
    std::vector<HazardCarRef> out;
    const MatchContext* match = MatchContext::of(*this);
    if (!match) return out;
    // The two dynamic casts per car run again only when the match or its cars_version changes;
    // otherwise the cached pairs are reused.
    if (match != cast_for_ || match->cars_version() != cast_version_) {
        cast_cars_.clear();
        for (eng::Node* n : match->cars()) {
            auto* body = dynamic_cast<eng::RigidBody3D*>(n);
            auto* car = dynamic_cast<HazardCar*>(n);
            // Both casts must succeed, so callers can use body and car without a null check.
            if (body && car) cast_cars_.push_back({body, car});
        }
        cast_for_ = match;
        cast_version_ = match->cars_version();
    }
    // Tree membership and pending deletion are tested on every call, not stored in the cache.
    for (const HazardCarRef& c : cast_cars_)
        if (c.body->is_inside_tree() && !c.body->is_queued_for_deletion()) out.push_back(c);
    return out;
}

std::vector<HazardCarRef> HazardBase::alive_cars() const {
    std::vector<HazardCarRef> out = all_cars();
    std::erase_if(out, [](const HazardCarRef& c) { return !c.car->hazard_alive(); });
    return out;
}

bool HazardBase::low_quality() const {
    const Game* g = game();
    return !g || g->settings().quality <= 1;
}

float HazardBase::world_scale() const {
    // The length of the basis x column is the scale along x; rotation does not alter it.
    return glm::length(global_transform().basis[0]);
}

Game* HazardBase::game() const {
    return MatchContext::game_of(*this);
}

double HazardBase::now() const {
    return tree() ? tree()->monotonic_seconds() : 0.0;
}

void HazardBase::send(const std::string& event, const eng::Vec3& pos, double strength) const {
    if (Game* g = game()) g->event(event, pos, strength);
}

void HazardBase::mark(const HazardCarRef& c, const std::string& hazard) const {
    c.car->hazard_mark(hazard, now());
}

std::unique_ptr<eng::Node3D> HazardBase::load_model(const std::string& name) {
    return CarModels::load_glb(name);
}

std::shared_ptr<eng::Material> HazardBase::mat(const eng::Color& color, float roughness, bool unlit) {
    auto m = std::make_shared<eng::Material>();
    m->albedo = color;
    m->roughness = roughness;
    if (unlit) m->shading = eng::ShadingMode::Unshaded;
    if (color.a < 1.0f) m->transparency = eng::Transparency::AlphaBlend;
    return m;
}

std::unique_ptr<eng::MeshInstance3D> HazardBase::shadow_disc(float r) {
    static const eng::MeshRef unit = eng::make_mesh(eng::cylinder_mesh(1.0f, 1.0f, 0.01f, 24));
    auto disc = std::make_unique<eng::MeshInstance3D>(
        "ShadowDisc", r == 1.0f ? unit : eng::make_mesh(eng::cylinder_mesh(r, r, 0.01f, 24)),
        mat(eng::Color(0.05f, 0.03f, 0.02f, 0.45f), 1.0f, true));
    disc->set_cast_shadows(false);
    return disc;
}

bool HazardBase::push_velocity(eng::RigidBody3D& body, const eng::Vec3& dv) {
    // The mass cancels out again: dv 3 on a body of mass 2 gives impulse 6, and 6 / 2 is 3.
    // Testing the product also catches an overflow in the multiplication.
    const eng::Vec3 j = dv * body.mass();
    return finite(j) && body.apply_central_impulse(j);
}

bool HazardBase::push_acceleration(eng::RigidBody3D& body, const eng::Vec3& a) {
    const eng::Vec3 f = a * body.mass();
    return finite(f) && body.apply_central_force(f);
}

eng::Vec3 HazardBase::flat_dir(const eng::Vec3& v, float eps) {
    const eng::Vec3 h(v.x, 0.0f, v.z);
    const float len = glm::length(h);
    // The finite test is needed because NaN <= eps is false and would otherwise reach the
    // division.
    if (!std::isfinite(len) || len <= eps) return eng::Vec3(0.0f);
    return h / len;
}

eng::Vec3 HazardBase::random_flat_dir(float half) {
    // Eight tries bound the loop; if each draw is too short to normalise, +x is returned, so the
    // result is a unit vector in any case.
    for (int i = 0; i < 8; ++i) {
        const eng::Vec3 d =
            flat_dir({float(rng_.randf_range(-half, half)), 0.0f, float(rng_.randf_range(-half, half))});
        if (d != eng::Vec3(0.0f)) return d;
    }
    return {1.0f, 0.0f, 0.0f};
}

}  // namespace pf
