// The host's side of a running match: the room turned into a match, the round configuration, the input of
// each client's car, snapshots every second physics step, the display calls, sounds and effects the clients
// need, and the end of the match.
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/animatable_body_3d.h"
#include "engine/physics/rigid_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/ai_driver.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/net/lan_messages.h"
#include "game/net/net_host.h"

namespace pf {

namespace {

constexpr std::array<std::string_view, 8> FORWARDED_HUD{"show_banner", "set_round",       "set_round_text",
                                                        "set_scores",  "set_team_scores", "set_duel_scores",
                                                        "set_title",   "show_toast"};

template <class Map>
eng::Dictionary dict_of(const Map& m) {
    eng::Dictionary d;
    for (const auto& [k, v] : m) d.set(k, v);
    return d;
}

eng::Array array_of(const std::vector<std::string>& v) {
    eng::Array a;
    for (const std::string& s : v) a.push_back(s);
    return a;
}

bool synced_body(eng::Node* n) {
    if (dynamic_cast<Car*>(n)) return false;
    return dynamic_cast<eng::RigidBody3D*>(n) || dynamic_cast<eng::AnimatableBody3D*>(n);
}

eng::Quat rotation_of(const eng::Mat3& basis) {
    eng::Mat3 b(glm::normalize(basis[0]), glm::normalize(basis[1]), glm::normalize(basis[2]));
    return glm::normalize(glm::quat_cast(b));
}

}  // namespace

Arena* NetHost::arena() const {
    return arena_life_.expired() ? nullptr : arena_;
}

void NetHost::take_over(Car& car, int difficulty, double table_scale, uint64_t seed) {
    if (car.find_child("NetAi", false)) return;
    car.is_player = false;
    car.device = DEVICE_ANY;
    auto driver = std::make_unique<AiDriver>(&car, difficulty, table_scale, seed);
    driver->set_name("NetAi");
    car.add_child(std::move(driver));
}

// ---------------------------------------------------------------- start

void NetHost::start_match() {
    Game* g = game();
    if (!can_start() || !g) return;
    room.set("status", "play");
    left_pids.clear();
    match_done_ = false;
    g->setup().mode = "multi";
    g->setup().multi_mode = mode();
    g->setup().selected_table = NetProto::table_index(room.get_string("table"));
    g->settings().table_size_idx = int(room.get_int("size"));
    g->setup().players.clear();
    g->setup().net_customs.clear();
    for (const eng::Variant& v : players()) {
        const eng::Dictionary& p = v.as_dict();
        PlayerEntry e;
        e.index = int(p.get_int("pid"));
        e.device = e.index == 0 ? DEVICE_ANY : DEVICE_NET;
        e.car = p.get_string("car");
        e.name = p.get_string("name");
        e.team = int(p.get_int("team"));
        e.paint = -1;
        g->setup().players.push_back(e);
        g->setup().net_customs.set(e.car, p.get_dict("custom"));
    }
    g->reset_match();
    send_room();
    g->goto_screen(Arena::SCREEN);
}

// ---------------------------------------------------------------- each round

void NetHost::on_arena_ready(eng::Node& node) {
    auto* a = dynamic_cast<Arena*>(&node);
    Game* g = game();
    if (!a || !g) return;
    arena_ = a;
    arena_life_ = a->lifetime();
    tick_ = 0;
    ready_pids_.clear();
    bodies_.clear();
    body_paths_.clear();
    const std::string base = a->path() + "/";
    if (eng::Node* table = a->table()) {
        auto note = [&](eng::Node* n) {
            if (!synced_body(n)) return;
            bodies_.push_back({n, n->lifetime()});
            std::string p = n->path();
            body_paths_.push_back(p.rfind(base, 0) == 0 ? p.substr(base.size()) : p);
        };
        table->visit_descendants(true, [&](eng::Node* n) {
            note(n);
            return true;
        });
    }
    RoundConfig cfg;
    cfg.table = room.get_string("table");
    cfg.table_scale = g->table_scale();
    cfg.mode = mode();
    cfg.round = g->match().round_number;
    for (Car* car : a->cars) {
        cfg.cars.push_back(LanMessages::round_car(car->car_id, car->player_index, car->team));
        if (car->player_index > 0 && left_pids.count(car->player_index))
            take_over(*car, g->ai_difficulty(), a->_ts, a->rng().randi64());
    }
    cfg.match_cars = array_of(g->match().match_cars);
    cfg.teams = dict_of(g->match().car_teams);
    cfg.customs = g->setup().net_customs;
    for (const PlayerEntry& p : g->setup().players) cfg.players.push_back(p.to_dict());
    cfg.scores = dict_of(g->match().scores);
    cfg.team_scores = eng::Array{g->match().team_scores[0], g->match().team_scores[1]};
    for (const std::string& p : body_paths_) cfg.bodies.push_back(p);
    cfg.locale = locale();
    broadcast(LanMessages::round(cfg));
}

bool NetHost::clients_ready() const {
    for (const auto& [pid, peer] : peers)
        if (!ready_pids_.count(pid)) return false;
    return true;
}

eng::Dictionary NetHost::get_input(int pid) const {
    auto it = inputs.find(pid);
    return it == inputs.end() ? eng::Dictionary{} : it->second;
}

// ---------------------------------------------------------------- forwarding

void NetHost::forward_hud(const std::string& method, const eng::Array& args) {
    if (std::find(FORWARDED_HUD.begin(), FORWARDED_HUD.end(), method) == FORWARDED_HUD.end()) return;
    broadcast(LanMessages::hud(method, args));
}

void NetHost::forward_fx(const eng::Dictionary& effect) {
    broadcast(LanMessages::fx(effect));
}

void NetHost::on_sound(const std::string& name, const eng::Vec3& position, double strength) {
    // The clients raise the horn and the debris themselves, from the effects they show.
    if (!arena() || name == "horn" || name == "debris") return;
    broadcast(LanMessages::sound_event(name, position, strength));
}

// ---------------------------------------------------------------- snapshots

void NetHost::_physics_process(double) {
    physics_step();
}

void NetHost::physics_step() {
    Arena* a = arena();
    if (!a || !a->is_inside_tree()) {
        arena_ = nullptr;
        arena_life_.reset();
        return;
    }
    ++tick_;
    if (tick_ % NetProto::SNAPSHOT_EVERY == 0 && !peers.empty()) broadcast(snapshot(), true);
}

eng::Dictionary NetHost::snapshot() const {
    eng::Array cars;
    eng::PackedFloat32Array bodies;
    eng::Array pickups, patches;
    if (Arena* a = arena()) {
        for (Car* c : a->cars) {
            int flags = 0;
            if (c->alive) flags |= NetProto::F_ALIVE;
            if (c->visible) flags |= NetProto::F_VISIBLE;
            if (c->boosting) flags |= NetProto::F_BOOST;
            if (c->shield_time > 0) flags |= NetProto::F_SHIELD;
            if (c->_in_pocket) flags |= NetProto::F_POCKET;
            const eng::Transform& xf = c->global_transform();
            cars.push_back(LanMessages::car_state(xf.origin, rotation_of(xf.basis), c->linear_velocity(),
                                                  c->boost, c->powerup_fraction(), c->steer_input, flags,
                                                  c->active_powerup));
        }
        bodies.reserve(bodies_.size() * 7);
        for (const Body& b : bodies_) {
            auto* n = b.life.expired() ? nullptr : dynamic_cast<eng::Node3D*>(b.node);
            if (!n || !n->is_inside_tree()) {
                bodies.insert(bodies.end(), {0.0f, -50.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
                continue;
            }
            const eng::Transform& xf = n->global_transform();
            const eng::Quat q = rotation_of(xf.basis);
            bodies.insert(bodies.end(), {xf.origin.x, xf.origin.y, xf.origin.z, q.x, q.y, q.z, q.w});
        }
        if (eng::SceneTree* t = a->tree()) {
            for (eng::Node* n : t->group("powerup"))
                if (auto* p = dynamic_cast<eng::Node3D*>(n))
                    pickups.push_back(LanMessages::pickup(LanMessages::identity(p->tree_serial()),
                                                          p->get_meta("kind", "battery").as_string("battery"),
                                                          p->global_position()));
            for (eng::Node* n : t->group("surface_zone"))
                if (auto* z = dynamic_cast<eng::Node3D*>(n))
                    patches.push_back(LanMessages::patch(
                        LanMessages::identity(z->tree_serial()), z->get_meta("kind", "ice").as_string("ice"),
                        z->global_position(), z->get_meta("radius", 1.0).as_real(1.0)));
        }
    }
    return LanMessages::snapshot(now(), std::move(cars), std::move(bodies), std::move(pickups),
                                 std::move(patches));
}

// ---------------------------------------------------------------- the end

void NetHost::on_match_end() {
    if (match_done_ || status() != "play") return;
    match_done_ = true;
    if (Game* g = game()) {
        broadcast(LanMessages::end(
            g->match().match_winner, g->match().match_winner_team, dict_of(g->match().scores),
            eng::Array{g->match().team_scores[0], g->match().team_scores[1]}, array_of(g->match().match_cars),
            dict_of(g->match().car_teams), g->match().round_number));
    }
    room.set("status", "wait");
    arena_ = nullptr;
    arena_life_.reset();
    bodies_.clear();
    eng::Array& list = players();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const eng::Variant& p) {
                                  const int pid = int(p.as_dict().get_int("pid", -1));
                                  return pid != 0 && !peers.count(pid);
                              }),
               list.end());
    left_pids.clear();
    send_room();
}

}  // namespace pf
