/*
 * Shows on a client the round that the host plays. On entering it builds the table from the
 * client's round configuration, stops the table's own movement and parks a puppet for each listed
 * car. Each frame it then takes a sample, two snapshots with a blend factor, and places cars and
 * bodies between them, while pick-ups and surface patches follow the second snapshot. HUD calls
 * and effects come separately through signals. Cars and bodies are matched to snapshot values by
 * index, so their lists must keep the order of the configuration.
 */
#include "game/net/net_arena.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/render/camera_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "game/core/game.h"
#include "game/match/car.h"
#include "game/match/match_camera.h"
#include "game/match/powerups.h"
#include "game/match/surface_zone.h"
#include "game/net/lan_messages.h"
#include "game/net/net.h"
#include "game/net/view_checks.h"
#include "game/world/hazards/hazard_base.h"

namespace pf {

// apply_cars hands the received flags to the puppet without translating them, so the bits must
// mean the same on both sides.
static_assert(Car::PUPPET_ALIVE == NetProto::F_ALIVE && Car::PUPPET_VISIBLE == NetProto::F_VISIBLE &&
              Car::PUPPET_BOOST == NetProto::F_BOOST && Car::PUPPET_SHIELD == NetProto::F_SHIELD &&
              Car::PUPPET_POCKET == NetProto::F_POCKET);

namespace {

using Type = eng::Variant::Type;

// Strength limits for a hit: above the first an impact is shown, above the second car "b" also
// takes damage and loses debris.
constexpr double HIT_STAR = 2.5;
constexpr double HIT_DENT = 6.0;

// k = 0 gives a and k = 1 gives b; from 2 to 6 with k = 0.25 the result is 3.
eng::Vec3 mix(const eng::Vec3& a, const eng::Vec3& b, double k) {
    return a + (b - a) * float(k);
}

bool finite(const eng::Vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A missing key or a value of another kind yields a shared empty array, so callers simply loop
// zero times. It is static because a reference is returned.
const eng::Array& array_at(const eng::Dictionary& d, std::string_view key) {
    static const eng::Array none;
    const eng::Variant& v = d.get(key);
    return v.is(Type::Array) ? v.as_array() : none;
}

// The node's size in the world along each of its axes.
eng::Vec3 world_scale(const eng::Node3D& n) {
    // Rotation keeps the length of the basis columns, so their lengths are the scale.
    const eng::Mat3& b = n.global_transform().basis;
    return {glm::length(b[0]), glm::length(b[1]), glm::length(b[2])};
}

// Physics bodies are moved through their own teleport; other nodes only get a new transform.
void place(eng::Node3D& n, const eng::Transform& xf) {
    if (auto* rigid = dynamic_cast<eng::RigidBody3D*>(&n))
        rigid->teleport(xf);
    else if (auto* moved = dynamic_cast<eng::AnimatableBody3D*>(&n))
        moved->teleport(xf);
    else
        n.set_global_transform(xf);
}

// The look of a pick-up on a client: the visual alone, which nothing can take; the host says when it goes.
std::unique_ptr<eng::Node3D> pickup_look(const std::string& kind) {
    auto root = std::make_unique<eng::Node3D>("NetPickup_" + kind);
    std::unique_ptr<eng::Node3D> visual = Powerups::build_visual(kind);
    // A kind without a visual leaves a bare root, which apply_pickups allows for before it starts
    // the bobbing.
    if (visual) root->add_child(std::move(visual));
    return root;
}

}  // namespace

NetArena::NetArena() {
    set_name("NetArena");
}

NetArena::~NetArena() = default;

NetClient* NetArena::client() const {
    // client_ is a plain pointer to a node that Net may free while the arena still stands; the
    // lifetime token tells whether it may still be used.
    return client_life_.expired() ? nullptr : client_;
}

Car* NetArena::car_by_id(const std::string& id) const {
    for (Car* c : cars)
        if (c->car_id == id) return c;
    return nullptr;
}

// ---------------------------------------------------------------- entering

void NetArena::_enter_tree() {
    // Entering the tree a second time must not build the table and cars again.
    if (entered_) return;
    entered_ = true;
    Game* g = game();
    if (!g) return;
    Net* net = dynamic_cast<Net*>(g->net_service());
    NetClient* c = net ? net->client() : nullptr;
    // Without a client or a round there is nothing to show. built_ stays false, so _process does
    // nothing until the screen changes.
    if (!c || c->round_cfg.empty()) {
        g->goto_screen("online");
        return;
    }
    client_ = c;
    client_life_ = c->lifetime();
    _cfg = c->round_cfg;
    const eng::Variant& locale = _cfg.get("locale");
    // Only a text of 1 to 16 bytes is taken as the locale; otherwise "nl" is used.
    _locale = locale.is(Type::String) && !locale.as_string().empty() && locale.as_string().size() <= 16
                  ? locale.as_string()
                  : "nl";
    g->match().round_out_order.clear();
    make_rules();
    _ts = ViewChecks::table_scale(_cfg.get("ts"));
    _cam_base = MatchCamera::rest() * float(_ts);
    _build_table(ViewChecks::table_id(_cfg.get("table")));
    still_table();
    // Looks the bodies up by name below the table, so the table must have been built by now.
    resolve_bodies();
    setup_camera();
    _setup_graphics();
    spawn_copies(net->my_pid);
    _setup_hud();
    // The client draws the same round: its shaders too are built before the first frame.
    call_deferred([this] { _prewarm_graphics(); });
    hud_link_ =
        c->hud_call.connect(this, [this](const std::string& m, const eng::Array& a) { on_hud_call(m, a); });
    // Calls the client already holds for this round are shown now. That has to wait until the HUD
    // and the cars exist.
    for (const NetClient::HudCall& call : c->claim_round()) on_hud_call(call.method, call.args);
    fx_link_ = c->fx.connect(this, [this](const eng::Dictionary& fx) { on_fx(fx); });
    built_ = true;
    // Sent last, when the arena is listening and can show what the host sends.
    c->send(LanMessages::ready());
}

// Both handlers capture this arena, so they are cut off before the base class takes its part down.
void NetArena::_exit_tree() {
    hud_link_.disconnect();
    fx_link_.disconnect();
    Arena::_exit_tree();
}

// Hazards and billiard balls would otherwise move by their own logic as well and work against the
// positions from the host.
void NetArena::still_table() {
    if (!table()) return;
    table()->visit_descendants(true, [](eng::Node* n) {
        if (dynamic_cast<HazardBase*>(n) || n->is_in_group("billiard_ball")) {
            n->set_process(false);
            n->set_physics_process(false);
        }
        return true;
    });
}

// Adds an entry for every path it reads, even one that leads nowhere. Leaving one out would shift
// the later bodies onto the values of their neighbours in apply_bodies.
void NetArena::resolve_bodies() {
    const eng::Array& paths = array_at(_cfg, "bodies");
    for (size_t i = 0; i < paths.size() && i < ViewChecks::MAX_BODIES; ++i) {
        Body entry;
        const std::vector<std::string> parts = ViewChecks::body_path(paths[i]);
        // Only below the table root: the first part names the table itself.
        eng::Node* n = !parts.empty() && table() && parts[0] == table()->name() ? table() : nullptr;
        // Goes down one name at a time and ends with null as soon as a part is not found.
        for (size_t p = 1; n && p < parts.size(); ++p) n = n->find_child(parts[p], false);
        auto* node = dynamic_cast<eng::Node3D*>(n);
        if (auto* rigid = dynamic_cast<eng::RigidBody3D*>(node)) {
            // Frozen, so that the simulation does not move the body between samples. Interpolation
            // is off because apply_bodies already blends.
            rigid->set_freeze_mode(eng::RigidBody3D::FreezeMode::Kinematic);
            rigid->set_freeze(true);
            rigid->physics_interpolation = false;
        } else if (auto* moved = dynamic_cast<eng::AnimatableBody3D*>(node)) {
            moved->set_physics_process(false);
            moved->physics_interpolation = false;
        } else {
            // A node of another type counts as not found: its entry stays empty and is skipped
            // each frame.
            node = nullptr;
        }
        if (node) {
            entry.node = node;
            entry.life = node->lifetime();
            // Snapshots carry position and rotation only, so the scale is kept here and put back
            // in apply_bodies.
            entry.scale = world_scale(*node);
        }
        _bodies.push_back(entry);
    }
}

// Creates the cars in the order in which snapshots list them. They wait at PARKED until the first
// sample places them.
void NetArena::spawn_copies(int my_pid) {
    const eng::Transform parked{eng::Mat3(1.0f), PARKED};
    for (const ViewCar& vc : ViewChecks::cars(_cfg.get("cars"))) {
        auto car = std::make_unique<Car>();
        car->setup(vc.id, vc.pi >= 0);
        car->player_index = vc.pi;
        car->team = vc.team;
        car->device = DEVICE_PUPPET;
        car->net_puppet = true;
        car->set_name("Car_" + vc.id);
        car->process_mode = eng::ProcessMode::Pausable;
        car->set_transform(parked);
        Car* c = static_cast<Car*>(add_child(std::move(car)));
        c->teleport(parked);
        cars.push_back(c);
        if (vc.pi >= 0) humans.push_back(c);
        // my_pid is -1 without a connection. The first test keeps a car with a negative index from
        // being taken for the own player then.
        if (vc.pi >= 0 && vc.pi == my_pid) player = c;
    }
}

// ---------------------------------------------------------------- every frame

void NetArena::_process(double dt) {
    if (!built_ || !tree()) return;
    if (!tree()->paused) _prewarm_if_quality_changed();
    if (NetClient* c = client()) {
        const eng::Dictionary s = c->sample();
        // Without a sample the cars stay where they are, while the camera goes on following them.
        if (!s.empty()) apply_sample(s, dt);
    }
    follow_cars(dt);
}

void NetArena::apply_sample(const eng::Dictionary& sample, double dt) {
    const eng::Variant& av = sample.get("a");
    const eng::Variant& bv = sample.get("b");
    if (!av.is(Type::Dictionary) || !bv.is(Type::Dictionary)) return;
    const double k = std::clamp(NetProto::real_or(sample, "k", 0.0), 0.0, 1.0);
    // At most a quarter of a second is predicted beyond the blend, so a car with speed 8 is
    // carried on by no more than 2 units.
    const double extra = std::clamp(NetProto::real_or(sample, "extra", 0.0), 0.0, 0.25);
    apply_cars(av.as_dict(), bv.as_dict(), k, extra, dt);
    apply_bodies(av.as_dict(), bv.as_dict(), k);
    apply_pickups(bv.as_dict());
    apply_patches(bv.as_dict());
}

void NetArena::apply_cars(const eng::Dictionary& a, const eng::Dictionary& b, double k, double extra,
                          double dt) {
    const eng::Array& ca = array_at(a, "c");
    const eng::Array& cb = array_at(b, "c");
    // Only indexes present in all three lists are used: with four cars and a snapshot of three,
    // the fourth keeps its last state.
    const size_t n = std::min({cars.size(), ca.size(), cb.size()});
    for (size_t i = 0; i < n; ++i) {
        const std::optional<ViewCarState> sa = ViewChecks::car_state(ca[i]);
        const std::optional<ViewCarState> sb = ViewChecks::car_state(cb[i]);
        // A car that is unreadable in either snapshot is left alone for this frame, not blended
        // with half its data.
        if (!sa || !sb) continue;
        Car* car = cars[i];
        const eng::Vec3 vel = mix(sa->velocity, sb->velocity, k);
        // For example x from 2 to 4 with k = 0.5 gives 3; a speed of 8 and extra = 0.1 add 0.8, so
        // the car stands at 3.8.
        const eng::Vec3 pos = mix(sa->position, sb->position, k) + vel * float(extra);
        const eng::Quat rot = ViewChecks::blend(sa->rotation, sb->rotation, k);
        car->net_vel = vel;
        car->teleport(eng::Transform{glm::mat3_cast(rot), pos});
        // Flags cannot be blended and come from the second snapshot, as the power-up does;
        // steering and boost are blended.
        car->puppet_update(dt, sb->flags, sa->steer + (sb->steer - sa->steer) * k);
        car->boost = sa->boost + (sb->boost - sa->boost) * k;
        car->active_powerup = sb->powerup;
        if (car == player) {
            _hud_call("set_boost", {car->boost});
            _hud_call("set_powerup", {sb->powerup, sb->share});
        }
    }
}

void NetArena::apply_bodies(const eng::Dictionary& a, const eng::Dictionary& b, double k) {
    const eng::Variant& av = a.get("b");
    const eng::Variant& bv = b.get("b");
    if (!av.is(Type::PackedFloat32Array) || !bv.is(Type::PackedFloat32Array)) return;
    const eng::PackedFloat32Array& na = av.as_packed();
    const eng::PackedFloat32Array& nb = bv.as_packed();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        const Body& body = _bodies[i];
        // A body that was never resolved, or whose node has been freed since, is passed over.
        if (!body.node || body.life.expired()) continue;
        // Each body takes seven floats, three for position and four for rotation. Body 2 uses
        // indexes 14 to 20, so both arrays need at least 21 values.
        const size_t at = i * 7;
        if (at + 7 > na.size() || at + 7 > nb.size()) continue;
        const bool all_finite = std::all_of(na.begin() + long(at), na.begin() + long(at + 7),
                                            [](float f) { return std::isfinite(f); }) &&
                                std::all_of(nb.begin() + long(at), nb.begin() + long(at + 7),
                                            [](float f) { return std::isfinite(f); });
        // One NaN or infinity would spread through the blend into the node's transform.
        if (!all_finite) continue;
        const eng::Vec3 pos = mix({na[at], na[at + 1], na[at + 2]}, {nb[at], nb[at + 1], nb[at + 2]}, k);
        const eng::Quat rot =
            ViewChecks::blend(ViewChecks::rotation(na[at + 3], na[at + 4], na[at + 5], na[at + 6]),
                              ViewChecks::rotation(nb[at + 3], nb[at + 4], nb[at + 5], nb[at + 6]), k);
        eng::Mat3 basis = glm::mat3_cast(rot);
        // A basis made from a rotation has columns of length 1; without this a body scaled by 2
        // would shrink to half its size.
        for (int c = 0; c < 3; ++c) basis[c] *= body.scale[c];
        place(*body.node, eng::Transform{basis, pos});
        body.node->visible = pos.y > BODY_HIDE_HEIGHT;
    }
}

// Works in two passes: the first adds a look for each new id, the second removes looks whose id is
// no longer listed. A repeated id gets one look, and a known id keeps its first place and kind. An
// entry that fails its check is not listed, so its look goes too.
void NetArena::apply_pickups(const eng::Dictionary& b) {
    const eng::Array& list = array_at(b, "pu");
    std::set<int64_t> listed;
    for (size_t i = 0; i < list.size() && i < ViewChecks::MAX_PICKUPS; ++i) {
        const std::optional<ViewPickup> p = ViewChecks::pickup(list[i]);
        if (!p) continue;
        listed.insert(p->id);
        auto it = _pu_nodes.find(p->id);
        if (it != _pu_nodes.end()) continue;
        auto* root = static_cast<eng::Node3D*>(add_child(pickup_look(p->kind)));
        root->set_position(p->position);
        _pu_nodes[p->id] = {root, root->lifetime()};
        // The look bobs on its own child, so the pick-up's place stays where the host put it.
        if (root->child_count() == 0) continue;
        auto* look = dynamic_cast<eng::Node3D*>(root->child(0));
        if (!look) continue;
        eng::Tween& tw = tree()->create_tween(look);
        tw.set_loops(0);
        // The height runs from 0 to BOB_HEIGHT and back, so each loop ends where the next begins.
        auto bob = [look](double y) { look->set_position({0, float(y), 0}); };
        tw.tween_property<double>(bob, 0.0, BOB_HEIGHT, BOB_TIME)
            .set_trans(eng::Trans::Sine)
            .set_ease(eng::Ease::InOut);
        tw.tween_property<double>(bob, BOB_HEIGHT, 0.0, BOB_TIME)
            .set_trans(eng::Trans::Sine)
            .set_ease(eng::Ease::InOut);
    }
    for (auto it = _pu_nodes.begin(); it != _pu_nodes.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        if (!it->second.life.expired()) it->second.node->queue_free();
        // erase returns the next entry; stepping on from the erased iterator would be invalid.
        it = _pu_nodes.erase(it);
    }
}

// Follows the host's list in the same two passes as apply_pickups.
void NetArena::apply_patches(const eng::Dictionary& b) {
    const eng::Array& list = array_at(b, "z");
    std::set<int64_t> listed;
    for (size_t i = 0; i < list.size() && i < ViewChecks::MAX_PATCHES; ++i) {
        const std::optional<ViewPatch> z = ViewChecks::patch(list[i]);
        if (!z) continue;
        listed.insert(z->id);
        // The id stays known even if the zone has already gone here, so a patch the host still
        // lists is not spawned twice.
        if (_zone_nodes.count(z->id)) continue;
        if (SurfaceZone* zone =
                Powerups::spawn_zone(*this, z->kind, z->position, z->radius, PATCH_LIFE, nullptr))
            _zone_nodes[z->id] = {zone, zone->lifetime()};
    }
    for (auto it = _zone_nodes.begin(); it != _zone_nodes.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        // A patch this device removed already (its own cap or life) is only forgotten.
        if (!it->second.life.expired()) it->second.node->queue_free();
        it = _zone_nodes.erase(it);
    }
}

// Moves the camera a little towards the middle of the cars that are alive and visible. Cars at x =
// 10 and x = 30 have their centre at 20 and shift the target by 3; with no such car the target is
// the resting place.
void NetArena::follow_cars(double dt) {
    if (!camera) return;
    eng::Vec3 centre(0.0f);
    int n = 0;
    for (Car* c : cars)
        if (c->alive && c->visible) {
            centre += c->global_position();
            ++n;
        }
    if (n > 0) centre /= float(n);
    const eng::Vec3 target = _cam_base + eng::Vec3(0.15f * centre.x, 0, 0.1f * centre.z);
    // Fades by 2.5 per second, so a full shake of 1 is over in 0.4 seconds.
    _shake = std::max(0.0, _shake - 2.5 * dt);
    eng::Vec3 pos = camera->position();
    // At dt = 0.1 this covers a fifth of the way. The limit of 1 keeps a frame longer than half a
    // second from overshooting the target.
    pos += (target - pos) * float(std::min(1.0, 2.0 * dt));
    eng::Vec3 jitter(float(rng().randf_range(-1, 1)), float(rng().randf_range(-1, 1)), 0.0f);
    camera->set_position(pos + jitter * float(_shake * 0.35));
}

// ---------------------------------------------------------------- from the host

void NetArena::on_hud_call(const std::string& method, const eng::Array& args) {
    // The check must come first: for the methods below, shown[0] is read as text without another
    // test.
    if (!ViewChecks::hud_call(method, args) || !tree()) return;
    eng::Array shown = args;
    if (method == "show_banner" || method == "show_toast" || method == "set_round_text" ||
        method == "set_title")
        shown[0] = NetProto::localize(*tree(), shown[0].as_string(), _locale);
    _hud_call(method, shown);
}

// Plays a horn or a hit; other kinds are ignored. A car name that is missing or unknown gives
// null, so each use tests for it.
void NetArena::on_fx(const eng::Dictionary& fx) {
    const eng::Variant& kind = fx.get("k");
    if (!kind.is(Type::String)) return;
    auto car_named = [&](std::string_view key) {
        const eng::Variant& v = fx.get(key);
        return v.is(Type::String) ? car_by_id(v.as_string()) : nullptr;
    };
    if (kind.as_string() == "horn") {
        if (Car* c = car_named("car")) c->honk();
        return;
    }
    if (kind.as_string() != "hit") return;
    const eng::Variant& p = fx.get("p");
    // NAN as the default makes a missing strength fail the finite test below.
    const double s = NetProto::real_or(fx, "s", NAN);
    if (!p.is(Type::Vec3) || !finite(p.as_vec3()) || !std::isfinite(s)) return;
    const eng::Vec3 mid = p.as_vec3();
    Car* a = car_named("a");
    Car* b = car_named("b");
    if (s > HIT_STAR) _spawn_impact(mid + eng::Vec3(0, 0.7f, 0), s);
    if (b && s > HIT_DENT) {
        // A strength of 7.5 adds 0.25 damage; from 10.5 upwards it stays at 0.35.
        b->add_damage(std::clamp(s / 30.0, 0.05, 0.35));
        _spawn_debris(b, mid, s);
    }
    // The test on player matters: without an own car, a hit with an unknown car would compare null
    // with null and shake the camera.
    if (player && (a == player || b == player)) {
        // Hits add up but stop at 1: a strength of 10 adds 0.6, and a second one right after it
        // reaches the limit.
        _shake = std::min(1.0, _shake + s * 0.06);
        const double v = std::clamp(s / 12.0, 0.15, 1.0);
        if (Game* g = game()) g->rumble(v * 0.6, v, 0.15, s > HIT_DENT ? 60 : 0);
    }
}

void register_net_arena_screen(eng::SceneTree& tree) {
    // Registers a maker rather than an arena, and each call of it builds a new one with entered_
    // and built_ at their starting values.
    tree.register_screen(NetArena::SCREEN, [] { return std::make_unique<NetArena>(); });
}

}  // namespace pf
