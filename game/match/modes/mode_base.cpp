/*
 * Gives the mode controllers their life cycle and shared tools. The constructor takes the table's
 * size from the game, entering the tree runs set_up once, and each physics step is passed on to
 * step. The tools reach the game through the scene tree, or through the arena while the controller
 * is still outside it. Spot tests, waits and bursts need the controller to be in the tree. Placing
 * an object usually means free_spot_near, which asks spot_free for each candidate.
 */
#include "game/match/modes/mode_base.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/particles/particle_emitter_3d.h"
#include "engine/physics/physics_tree.h"
#include "engine/physics/shape.h"
#include "engine/physics/static_body_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/arena.h"
#include "game/match/car.h"

namespace pf {

eng::Vec3 flat_unit(const eng::Vec3& v) {
    return eng::safe_normalize(eng::Vec3(v.x, 0.0f, v.z));
}

ModeBase::ModeBase(Arena& a) : eng::Node3D("Mode"), arena(&a) {
    // The controller halts with the game: its steps, tweens and waits stop while paused.
    process_mode = eng::ProcessMode::Pausable;
    // Looked up through the arena, since the controller is not in a tree yet. Without a game ts
    // stays 1.0; with a ts of 1.2 the half sizes become 13.2 and 7.8.
    if (Game* g = MatchContext::game_of(a)) ts = g->table_scale();
    hx = TABLE_HX * ts;
    hz = TABLE_HZ * ts;
}

Game* ModeBase::game() const {
    if (tree()) return MatchContext::game_of(*this);
    return arena ? MatchContext::game_of(*arena) : nullptr;
}

std::string ModeBase::tr(const std::string& text) const {
    Game* g = game();
    return g ? g->platform().translate(text) : text;
}

void ModeBase::wait(double seconds, std::function<void()> fn) {
    // Outside the tree the call is dropped and fn never runs.
    if (tree()) tree()->create_timer(this, seconds, eng::SceneTree::TimerKind::Pausable, std::move(fn));
}

std::string ModeBase::intro_text() const {
    Game* g = game();
    return g ? std::string(g->setup().multi_mode_info().name) : "";
}

void ModeBase::_enter_tree() {
    // set_up is virtual, so it cannot run from the constructor, where the derived mode does not
    // exist yet. The flag keeps a controller that enters the tree again from building its objects
    // twice.
    if (set_up_done_) return;
    set_up_done_ = true;
    set_up();
}

void ModeBase::_physics_process(double dt) {
    step(dt);
}

const std::vector<Car*>& ModeBase::cars() const {
    return arena->cars;
}

std::vector<Car*> ModeBase::alive_cars() const {
    std::vector<Car*> out;
    for (Car* c : arena->cars)
        if (c->alive) out.push_back(c);
    return out;
}

void ModeBase::hud(const std::string& method, const eng::Array& args) {
    arena->_hud_call(method, args);
}

std::string ModeBase::label_of(const Car* car) const {
    Game* g = game();
    if (!g || !car) return "";
    // Only a multiplayer match uses the player's own label; a lone player and computer cars go by
    // the car's title.
    if (car->is_player && g->setup().is_multi()) return g->player_label(car->player_index);
    return g->car_title(car->car_id);
}

bool ModeBase::spot_free(const eng::Vec3& p, double radius, bool ignore_cars,
                         const eng::PhysicsObject* itself) const {
    // Without a tree there is no physics world to ask, so the answer is no.
    if (!tree()) return false;
    eng::PhysicsWorld& world = eng::attach_physics(*tree());
    std::vector<const eng::PhysicsObject*> car_objects;
    for (Car* c : arena->cars) car_objects.push_back(&c->physics_object());
    if (itself) car_objects.push_back(itself);

    eng::RayQuery ray;
    ray.from = eng::Vec3(p.x, 4.0f, p.z);
    ray.to = eng::Vec3(p.x, -2.0f, p.z);
    // Cars are left out of the ray even when ignore_cars is false; otherwise a car's roof could be
    // taken for the ground. They then count as obstacles in the overlap test below.
    ray.filter.exclude = car_objects;
    eng::RayHit hit = world.ray_cast(ray);
    if (!hit) return false;
    // Accepts ground between -0.4 and 0.45 high that tilts at most about 26 degrees, which rules
    // out the floor below the table and the tops of taller objects.
    if (hit.point.y > 0.45f || hit.point.y < -0.4f || hit.normal.y < 0.9f) return false;

    for (eng::Node* n : tree()->group("pocket")) {
        auto* pocket = dynamic_cast<eng::Node3D*>(n);
        if (!pocket) continue;
        eng::Vec3 d = pocket->global_position() - p;
        // The pocket's radius grows with the table, the object's does not: on a table of size 1 a
        // default pocket and a radius of 1.1 need 2.4 between the centres.
        double reach = pocket->get_meta("radius", 1.3).as_real() * ts + radius;
        if (std::hypot(d.x, d.z) < reach) return false;
    }

    eng::OverlapQuery q;
    // Lifted 0.25 clear of height zero, so the table top does not count as an obstacle.
    q.center = eng::Vec3(p.x, float(radius + 0.25), p.z);
    q.radius = float(radius);
    if (ignore_cars) q.filter.exclude = car_objects;
    if (itself) q.filter.exclude.push_back(itself);
    q.max_results = 1;
    return world.overlap_sphere(q).empty();
}

eng::Vec3 ModeBase::free_spot_near(const eng::Vec3& p, double radius, double max_r,
                                   const eng::PhysicsObject* itself) const {
    if (spot_free(p, radius, true, itself)) return p;
    // Inner rings come first, so the result is on the closest ring that has a free point. The
    // tolerance keeps a ring that equals max_r from being lost to rounding; a max_r of 3.0 gives
    // five rings of ten points.
    for (int ring = 1; 0.6 * ring <= max_r + 1e-9; ++ring) {
        const double r = 0.6 * ring;
        for (int k = 0; k < 10; ++k) {
            const double a = k * 36.0 * eng::PI / 180.0;
            eng::Vec3 c(float(p.x + r * std::cos(a)), p.y, float(p.z + r * std::sin(a)));
            // This margin applies to the ring points only; p itself is returned when free, however
            // near the edge.
            if (std::fabs(c.x) >= hx - 1.0 || std::fabs(c.z) >= hz - 1.0) continue;
            if (spot_free(c, radius, true, itself)) return c;
        }
    }
    return p;
}

void ModeBase::place_car(Car* car, eng::Vec3 pos, eng::Vec3 look_dir) {
    if (!car) return;
    eng::Vec3 dir(look_dir.x, 0.0f, look_dir.z);
    // Replaces a direction too short to normalize, which would otherwise give NaN in the basis.
    if (glm::length(dir) < 0.05f) dir = eng::Vec3(0, 0, -1);
    dir = glm::normalize(dir);
    pos.y = 0.5f;
    // A car drives towards its local -z, so the basis takes the opposite of the look direction as
    // z. Looking along (0, 0, -1) gives z (0, 0, 1) and x (1, 0, 0), the unrotated basis.
    const eng::Vec3 z = -dir;
    const eng::Vec3 x = glm::cross(eng::Vec3(0, 1, 0), z);
    car->respawn(eng::Transform{eng::Mat3(x, eng::Vec3(0, 1, 0), z), pos});
    // A placement is a fresh start, not a return from a fall: no shield.
    car->shield_time = 0.0;
    if (car->_shield_mesh) {
        car->_shield_mesh->queue_free();
        // Cleared at once, because the node is freed later and the car must not keep a pointer to
        // it.
        car->_shield_mesh = nullptr;
    }
}

void ModeBase::burst(const eng::Vec3& pos, const eng::Color& col, int amount, double speed, double size) {
    Game* g = game();
    eng::EmitterParams p;
    // Halving can reach zero, as an amount of 1 does at low quality, so at least one particle is
    // kept.
    p.amount = std::max(1, burst_amount(amount, g ? g->settings().quality : 1));
    p.lifetime = 1.0;
    p.one_shot = true;
    p.explosiveness = 0.95f;
    p.direction = eng::Vec3(0, 1, 0);
    p.spread = 180.0f;
    p.initial_velocity_min = float(0.5 * speed);
    p.initial_velocity_max = float(speed);
    p.gravity = eng::Vec3(0, -9.0f, 0);
    p.scale_min = float(0.6 * size);
    p.scale_max = float(size);
    p.color = col;
    auto* e = add<eng::ParticleEmitter3D>("Burst", p);
    // Turns the world position into a local one by subtraction alone, which holds as long as the
    // controller is neither rotated nor scaled.
    e->set_position(pos - global_position());
    // Particles are drawn unlit in the emitter's colour.
    static const auto mesh = std::make_shared<const eng::MeshData>(eng::sphere_mesh(0.5f, 6, 3));
    e->mesh = mesh;
    e->restart();
    // The particles live 1.0 second; the emitter goes a little later, so none is cut off.
    wait(1.6, [e] { e->queue_free(); });
}

std::shared_ptr<eng::Material> ModeBase::mat(const eng::Color& col, bool unshaded) {
    // Each call makes a new material, so a caller can change its colour without touching other
    // objects.
    auto m = std::make_shared<eng::Material>();
    m->albedo = col;
    m->roughness = 0.6f;
    if (unshaded) m->shading = eng::ShadingMode::Unshaded;
    return m;
}

eng::MeshInstance3D* ModeBase::box_mesh(eng::Node3D* parent, const eng::Vec3& size, const eng::Vec3& pos,
                                        std::shared_ptr<const eng::Material> m) {
    auto* mi = parent->add<eng::MeshInstance3D>("Box", eng::make_mesh(eng::box_mesh(size)), std::move(m));
    mi->set_position(pos);
    return mi;
}

eng::StaticBody3D* ModeBase::static_box(eng::Node3D* parent, const eng::Vec3& size, const eng::Vec3& pos) {
    auto* body = parent->add<eng::StaticBody3D>("Wall");
    body->add_shape(eng::Shape::box(size));
    body->set_collision_layer(1);
    body->set_collision_mask(1);
    body->set_position(pos);
    return body;
}

}  // namespace pf
