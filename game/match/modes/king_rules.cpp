/*
 * Runs the match around the circle: set_up places it, on_go opens the scoring, and process then
 * brings fallen cars back and scores the circle on each step. Position, radius, points and the
 * active flag live in the game's match state, while this object keeps the timers, the waiting cars
 * and a pointer to the circle's node. on_car_eliminated feeds the waiting list that run_respawns
 * empties. Reaching KING_TARGET leads run_circle into end_king, which closes the match.
 */
#include "game/match/modes/king_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"
#include "game/match/modes/king_hill.h"
#include "game/match/modes/king_math.h"
#include "game/match/modes/score_display.h"

namespace pf {

namespace {

constexpr const char* TITLE = "KONING VAN DE TAFEL";

}  // namespace

std::string KingRules::intro_text(Arena&) const {
    return TITLE;
}

void KingRules::refresh_scores(Arena& arena) const {
    arena._hud_call("set_title", {TITLE});
    arena._hud_call("set_king_points", {king_points_of(arena.state())});
}

void KingRules::set_up(Arena& arena) {
    Game* g = arena.game();
    // The arena's node tree owns the circle; hill_ is a plain pointer to it and must be set before
    // move_hill, which positions the node through it.
    hill_ = static_cast<KingHill*>(arena.add_child(std::make_unique<KingHill>(g->match().hill_radius)));
    move_hill(arena, true);
}

void KingRules::on_go(Arena& arena) {
    // Until this flag is set run_circle returns early, so neither points nor the move timer run
    // before the start.
    arena.game()->match().hill_active = true;
}

bool KingRules::spot_free(Arena& arena, const eng::Vec3& spot) const {
    const float r = float(arena.game()->match().hill_radius);
    eng::OverlapQuery q;
    q.radius = 0.75f * r;
    // The sphere's lowest point lies 0.25 above the spot, which keeps the table top itself from
    // counting as an obstacle. With a radius of 2 the sphere is 1.5 wide each way and centred 1.75
    // up.
    q.center = spot + eng::Vec3(0, q.radius + 0.25f, 0);
    q.max_results = 1;
    // Cars are left out, so the circle may land on top of one.
    for (Car* c : arena.cars) q.filter.exclude.push_back(&c->physics_object());
    return eng::attach_physics(*arena.tree()).overlap_sphere(q).empty();
}

void KingRules::move_hill(Arena& arena, bool first) {
    Game* g = arena.game();
    std::vector<eng::Vec3> spots = king_spots(arena._ts);
    if (!first) arena.rng().shuffle(spots);
    std::optional<eng::Vec3> current;
    // Read before hill_pos is overwritten below, as the old place is what the minimum move is
    // measured from.
    if (!first) current = g->match().hill_pos;
    const eng::Vec3 spot =
        spots[king_pick_spot(spots, current, [&](const eng::Vec3& p) { return spot_free(arena, p); })];
    g->match().hill_pos = spot;
    if (hill_) hill_->set_position(spot);
    move_timer_ = Arena::HILL_MOVE_EVERY;
    if (first) return;
    arena.show_banner("DE CIRKEL VERPLAATST!", 1.2);
    g->event(MatchEvent::Powerup, spot, 0.6);
}

void KingRules::process(Arena& arena, double dt) {
    // Respawns go first, so a car that comes back is already alive when the circle counts its
    // contenders in the same step.
    run_respawns(arena, dt);
    run_circle(arena, dt);
}

void KingRules::run_circle(Arena& arena, double dt) {
    Game* g = arena.game();
    if (arena._round_over || !hill_) return;
    // The sine is shifted into the 0..1 range that king_hill_look expects; one full pulse takes
    // about 1.26 seconds.
    const double pulse = 0.5 + 0.5 * std::sin(5.0 * arena._time);
    if (!g->match().hill_active) return;  // before "GO!" the circle keeps its set-up look
    move_timer_ -= dt;
    if (move_timer_ <= 0) move_hill(arena, false);

    std::vector<KingContender> contenders;
    for (Car* c : arena.cars) contenders.push_back({c->global_position(), c->alive});
    const std::vector<size_t> inside =
        king_cars_inside(contenders, g->match().hill_pos, g->match().hill_radius);
    if (inside.size() == 1) {
        // Contenders were gathered in the order of arena.cars, so an index from king_cars_inside
        // is valid here too.
        Car* king = arena.cars[inside.front()];
        double& points = g->match().king_points[king->car_id];
        points = king_points_after(points, dt);
        eng::Color col = king->is_player && g->setup().is_multi()
                             ? g->setup().player_color(king->player_index)
                             : king->stats.color;
        hill_->show(king_hill_look(HillState::Held, pulse, col));
        if (points >= KING_TARGET) {
            end_king(arena, king);
            return;
        }
    } else {
        hill_->show(king_hill_look(inside.empty() ? HillState::Empty : HillState::Contested, pulse));
    }
    display_timer_ -= dt;
    // The display is refreshed about five times a second instead of each step. The timer starts at
    // zero, so the first active step normally sends the points at once.
    if (display_timer_ <= 0) {
        display_timer_ = KING_POINTS_REFRESH;
        arena._hud_call("set_king_points", {king_points_of(g->match())});
    }
}

void KingRules::on_car_eliminated(Arena&, Car* car) {
    // The lifetime is kept beside the raw pointer so that run_respawns can tell whether the car
    // still exists before using it.
    respawns_.push_back({car, car->lifetime(), KING_RESPAWN_DELAY});
}

void KingRules::run_respawns(Arena& arena, double dt) {
    if (respawns_.empty()) return;
    if (arena._round_over) {
        respawns_.clear();  // nobody comes back to a decided match
        return;
    }
    std::vector<Car*> due;
    for (Respawn& r : respawns_) {
        r.left -= dt;
        // The small tolerance absorbs rounding from the repeated subtraction. The erase below uses
        // the same limit, so an entry that is due cannot stay behind and fire twice.
        if (r.left <= 1e-9 && !r.life.expired()) due.push_back(r.car);
    }
    std::erase_if(respawns_, [](const Respawn& r) { return r.left <= 1e-9 || r.life.expired(); });
    // Runs after the list is cleaned up, so nothing respawn sets off can disturb a loop over
    // respawns_.
    for (Car* c : due) respawn(arena, c);
}

void KingRules::respawn(Arena& arena, Car* car) {
    Game* g = arena.game();
    std::vector<eng::Vec3> spawns, others;
    for (const eng::Transform& xf : arena._spawn_xforms) spawns.push_back(xf.origin);
    for (Car* c : arena.cars)
        if (c != car && c->alive) others.push_back(c->global_position());
    std::optional<size_t> pick = king_respawn_spot(spawns, others, g->match().hill_pos);
    eng::Vec3 pos = pick ? spawns[*pick] : eng::Vec3(0, 0.5f, 0);
    pos.y = std::max(pos.y, 0.6f);
    eng::Vec3 facing(g->match().hill_pos.x - pos.x, 0, g->match().hill_pos.z - pos.z);
    // Almost above the circle's centre there is no usable direction to it, so the car faces -z.
    if (glm::length(facing) < 0.1f) facing = eng::Vec3(0, 0, -1);
    car->respawn(eng::Transform{eng::basis_facing(facing), pos});
    g->event(MatchEvent::Powerup, pos, 0.5);
}

void KingRules::end_king(Arena& arena, Car* king) {
    Game* g = arena.game();
    arena.stop_round();
    g->match().hill_active = false;
    for (Car* c : arena.cars) c->controls_enabled = false;
    g->match().match_winner = king->car_id;
    g->match().last_round_winner = king->car_id;
    // run_circle returns right after end_king and skips its own refresh, so the final score has to
    // be sent here.
    arena._hud_call("set_king_points", {king_points_of(g->match())});
    arena.show_banner(format_text(arena.tr("%s IS KONING!"), {g->car_title(king->car_id)}), 2.0);
    g->event(MatchEvent::MatchWin, king->global_position());
    g->record_match(king->is_player, arena.table_id());
    arena._after_match_or_next_round();
}

}  // namespace pf
