/*
 * Lays out numbered gates, follows each car's next gate and turns passes into laps, places and a
 * match result. Layout runs from lay_out through build_gates to grid, which fills info_ with a
 * race::CarState per car; gates and segments share the gate number as index. After that, step
 * compares positions with the gates and calls pass_gate, which moves a car on to its next gate and
 * hands a completed last lap to finish. Either finish or the timer in step leads to end_race.
 * standings() ranks the cars for both the display and the recorded result.
 */
#include "game/match/modes/race_mode.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/primitives.h"
#include "engine/render/camera_3d.h"
#include "engine/render/label_3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance_3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_root.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"

namespace pf {

namespace {
// Upright rotation whose local -Z looks along dir and whose local X runs across it. For dir (1, 0,
// 0), z is (-1, 0, 0) and X becomes (0, 0, 1), so a gate's posts stand apart along world Z.
eng::Mat3 basis_along(const eng::Vec3& dir) {
    eng::Vec3 z = -flat_unit(dir);
    // Without a usable heading the columns would collapse; this z gives the identity rotation
    // instead.
    if (glm::length(z) < 0.5f) z = eng::Vec3(0, 0, 1);
    return eng::Mat3(glm::cross(eng::Vec3(0, 1, 0), z), eng::Vec3(0, 1, 0), z);
}
const eng::Color BAND = eng::Color::hex(0x3a4a66);
}  // namespace

RaceMode::RaceMode(Arena& a) : ModeBase(a) {
    gate_half = race::gate_half(ts);
}

std::string RaceMode::intro_text() const {
    return format_text(tr("RACE - %d RONDES"), {int64_t(RACE_LAPS)});
}

// The second callback is queued only when the first one fires. Until lay_out has run, gates is
// empty, and step, progress_of and update_hud return early on that.
void RaceMode::set_up() {
    // The table's bodies settle into the physics world first, so the gate test sees them.
    tree()->on_next_physics_step(this, [this] { tree()->on_next_physics_step(this, [this] { lay_out(); }); });
}

void RaceMode::lay_out() {
    // A gate needs 1.2 of clearance at its centre and 0.4 at one side probe; with gate_half 2 the
    // probes lie 1.6 along +X or +Z. They follow the world axes because the gate directions are
    // worked out afterwards, from the complete list of spots.
    std::vector<eng::Vec3> spots = race::place_gates(hx, hz, gate_half, [this](const eng::Vec3& p) {
        if (!spot_free(p, 1.2)) return false;
        return spot_free(p + eng::Vec3(float(0.8 * gate_half), 0, 0), 0.4) ||
               spot_free(p + eng::Vec3(0, 0, float(0.8 * gate_half)), 0.4);
    });
    std::vector<eng::Vec3> dirs = race::gate_dirs(spots);
    for (size_t i = 0; i < spots.size(); ++i)
        gates.push_back(RaceGate{spots[i], dirs[i], nullptr, nullptr, nullptr});
    segments = race::segment_lengths(spots);
    build_gates();
    // Needs gates[0] for its position and direction, and must come before update_hud, which skips
    // humans that have no entry in info_ yet.
    grid();
    update_hud();
}

void RaceMode::build_gates() {
    auto post_mat = mat(eng::Color::hex(0xf4efe6));
    auto post_mesh = eng::make_mesh(eng::cylinder_mesh(0.12f, 0.16f, 2.2f, 8));
    auto foot_mesh = eng::make_mesh(eng::cylinder_mesh(0.22f, 0.3f, 0.14f));
    const float gh = float(gate_half);
    for (size_t i = 0; i < gates.size(); ++i) {
        RaceGate& g = gates[i];
        auto* node = add<eng::Node3D>("Gate" + std::to_string(i + 1));
        node->set_transform(eng::Transform{basis_along(g.dir), g.pos});
        g.node = node;
        // One material per gate, unlike the shared meshes and post_mat, because highlight()
        // recolours a single gate through it.
        g.mat = mat(BAND);
        g.mat->emission_enabled = true;
        g.mat->emission = COLOR_YELLOW;
        g.mat->emission_energy = 0.0f;
        for (float side : {-1.0f, 1.0f}) {
            auto* post = node->add<eng::MeshInstance3D>("Post", post_mesh, g.mat);
            post->set_position(eng::Vec3(side * gh, 1.1f, 0));
            post->set_cast_shadows(false);
            auto* foot = node->add<eng::MeshInstance3D>("Foot", foot_mesh, post_mat);
            foot->set_position(eng::Vec3(side * gh, 0.07f, 0));
        }
        box_mesh(node, eng::Vec3(2 * gh + 0.3f, 0.42f, 0.14f), eng::Vec3(0, 2.2f, 0), g.mat)
            ->set_cast_shadows(false);
        auto* label = node->add<eng::Label3D>("Number", std::to_string(i + 1));
        label->set_position(eng::Vec3(0, 2.95f, 0));
        label->set_font_size(120);
        label->set_pixel_size(0.01f);
        label->set_outline(26, COLOR_NAVY_DARK);
        label->set_modulate(COLOR_CREAM);
        g.label = label;
        // The chequered line lies under the first gate because passing index 0 is what completes a
        // lap.
        if (i == 0) {
            auto white = mat(eng::Color::hex(0xffffff));
            auto dark = mat(eng::Color::hex(0x1d1f27));
            for (int r = 0; r < 2; ++r)
                for (int k = 0; k < 10; ++k) {
                    // Ten tiles of 0.2 * gh fill the gate's width: k = 0 is centred at -0.9 * gh
                    // and k = 9 at +0.9 * gh. The two rows meet on the gate line, and (k + r) % 2
                    // offsets their colours.
                    const float x = -gh + (k + 0.5f) * 0.2f * gh;
                    const float z = r == 0 ? -0.125f : 0.125f;
                    box_mesh(node, eng::Vec3(0.2f * gh, 0.01f, 0.25f), eng::Vec3(x, 0.02f, z),
                             (k + r) % 2 == 0 ? white : dark)
                        ->set_cast_shadows(false);
                }
        }
    }
}

void RaceMode::grid() {
    const eng::Vec3 fwd = gates[0].dir;
    const eng::Vec3 right = glm::normalize(glm::cross(fwd, eng::Vec3(0, 1, 0)));
    std::vector<Car*> order = cars();
    // Start places are drawn at random, so the order of cars() gives no advantage.
    arena->rng().shuffle(order);
    for (size_t i = 0; i < order.size(); ++i) {
        Car* c = order[i];
        const int row = int(i / 2);
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Rows of two behind the first gate: i = 3 gives row 1, right side, 4.2 back.
        // free_spot_near may then shift the car, so the state below stores the adjusted spot.
        eng::Vec3 spot = gates[0].pos - fwd * (1.6f + 2.6f * row) + right * side * float(0.5 * gate_half);
        spot = free_spot_near(spot, 0.9, 2.0);
        place_car(c, spot, fwd);
        c->controls_enabled = false;  // the scene switches them on at "GO!"
        race::CarState s;
        // The cars start behind gate 0 and cross it on the way out. Aiming at gate 1 first keeps
        // that crossing from counting as a lap; with a single gate, index 1 would be out of range.
        s.next = gates.size() > 1 ? 1 : 0;
        // A car that falls before its first gate returns to its place on the grid.
        s.last_pos = eng::Vec3(spot.x, 0.6f, spot.z);
        s.last_dir = fwd;
        info_[c] = s;
        c->set_meta("mode_speed", 1.3);
    }
}

// Null for a car that grid() has not entered. The pointer stays valid while other cars are added,
// since std::map does not move its elements.
race::CarState* RaceMode::state_of(const Car* car) {
    auto it = info_.find(car);
    return it == info_.end() ? nullptr : &it->second;
}

double RaceMode::progress_of(const Car* car) {
    race::CarState* s = state_of(car);
    if (!s || gates.empty()) return 0.0;
    // Measured on the flat, so a jump or a drop does not change the ranking.
    const double d = glm::length(eng::flat(car->global_position() - gates[size_t(s->next)].pos));
    return race::progress(*s, int(gates.size()), d, segments[size_t(s->next)]);
}

std::vector<Car*> RaceMode::standings() {
    std::vector<std::pair<double, Car*>> ranked;
    for (Car* c : cars()) ranked.emplace_back(progress_of(c), c);
    // Stable, so cars with equal progress keep their order from cars() and do not swap places
    // between updates.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Car*> out;
    for (auto& [p, c] : ranked) out.push_back(c);
    return out;
}

void RaceMode::step(double dt) {
    if (gates.empty()) return;
    pulse_ += dt;
    highlight();
    // Computer cars get goals before the start and after the end too, but no gate, timer or
    // display update runs then.
    if (!started || finished) {
        give_orders();
        return;
    }
    for (Car* c : cars()) {
        race::CarState* s = state_of(c);
        if (!c->alive || !s || s->done) continue;
        // Only the next gate is tested, so gates driven through out of order do nothing, and a car
        // gains at most one gate per step.
        if (race::passes(c->global_position(), gates[size_t(s->next)].pos, gate_half)) pass_gate(c, s->next);
        // pass_gate can reach end_race through finish, after which no further car may score.
        if (finished) return;
    }
    // Starts at -1, so a value above zero means that the countdown is running, which the first
    // finisher sets off.
    if (finish_timer > 0) {
        finish_timer -= dt;
        if (finish_timer <= 0) {
            end_race();
            return;
        }
    }
    give_orders();
    hud_timer_ -= dt;
    if (hud_timer_ <= 0) {
        hud_timer_ = race::HUD_EVERY;
        update_hud();
    }
}

void RaceMode::pass_gate(Car* car, int idx) {
    race::CarState* s = state_of(car);
    if (!s || s->done || finished) return;
    Game* g = game();
    const RaceGate& gate = gates[size_t(idx)];
    // Stored before the lap check, so on_car_eliminated has the return point even when this pass
    // finishes the race. The heading makes the car come back facing the right way.
    s->last_pos = gate.pos + eng::Vec3(0, 0.6f, 0);
    s->last_dir = gate.dir;
    // With four gates, passing index 3 wraps to 0, and the pass after that adds the lap.
    s->next = (idx + 1) % int(gates.size());
    if (idx == 0) {
        // lap counts completed laps. Over three laps, 1 announces round 2, 2 announces the last
        // round and 3 finishes the car.
        s->lap += 1;
        if (s->lap >= RACE_LAPS) {
            // Returns before the lap event below, because finish() sends its own.
            finish(car);
            return;
        }
        if (g) {
            g->event(MatchEvent::Lap, car->global_position());
            g->progress_event(MatchEvent::Lap, eng::Dictionary{{"human", car->is_player}});
        }
        if (car->is_player) {
            std::string text = s->lap == RACE_LAPS - 1 ? tr("LAATSTE RONDE!")
                                                       : format_text(tr("RONDE %d"), {int64_t(s->lap + 1)});
            if (g && g->setup().is_multi()) text = label_of(car) + " " + text;
            hud("show_banner", {text, 1.0});
        }
    } else if (g) {
        g->event(MatchEvent::Checkpoint, car->global_position(), car->is_player ? 1.0 : 0.4);
    }
    if (car->is_player) car->rumble(0.2, 0.0, 0.08);
}

void RaceMode::finish(Car* car) {
    race::CarState* s = state_of(car);
    Game* g = game();
    s->done = true;
    finish_order.push_back(car);
    s->place = int(finish_order.size());
    if (g) {
        g->event(MatchEvent::Lap, car->global_position());
        g->progress_event(MatchEvent::Lap, eng::Dictionary{{"human", car->is_player}});
    }
    car->honk();
    if (finish_order.size() == 1) {
        if (g) g->event(MatchEvent::RoundWin, car->global_position());
        hud("show_banner", {format_text(tr("%s WINT DE RACE!"), {label_of(car)}), 2.0});
        finish_timer = race::FINISH_WAIT;
    } else {
        hud("show_toast",
            {format_text(tr("%s FINISHT ALS %de"), {label_of(car), int64_t(s->place)}), COLOR_CREAM});
    }
    if (car->is_player) {
        car->controls_enabled = false;
    } else {
        // give_orders skips cars that are done, so this goal three units ahead and the low speed
        // stay in force and the car rolls out slowly.
        car->set_meta("mode_goal",
                      car->global_position() + flat_unit(-car->global_transform().basis[2]) * 3.0f);
        car->set_meta("mode_speed", 0.4);
    }
    if (finish_order.size() == cars().size()) {
        end_race();
        return;
    }
    bool human_racing = false;
    for (Car* c : cars())
        if (c->is_player && !state_of(c)->done) human_racing = true;
    // The minimum can shorten the wait but not extend it: 12 s left drops to 3, while 2 s left
    // stays 2. With no human in the race, the first finisher already brings it down to the short
    // wait.
    if (!human_racing) finish_timer = std::min(finish_timer, race::LAST_HUMAN_WAIT);
}

void RaceMode::end_race() {
    // Both the last finisher and the timer lead here; the flag keeps the result from being
    // recorded twice.
    if (ended_) return;
    ended_ = true;
    finished = true;
    arena->stop_round();  // the scene passes no later elimination to the mode
    Game* g = game();
    // finish_order lacks cars still driving when time ran out, so the result is taken from
    // standings(), which covers all of cars().
    std::vector<Car*> order = standings();
    for (Car* c : cars()) c->controls_enabled = false;
    hud("show_banner", {"FINISH!", 1.5});
    if (!g || order.empty()) return;
    g->match().race_results.clear();
    for (Car* c : order) g->match().race_results.push_back(c->car_id);
    Car* winner = order.front();
    g->match().match_winner = winner->car_id;
    g->match().last_round_winner = winner->car_id;
    g->match().scores[winner->car_id] += 1;
    g->event(MatchEvent::MatchWin, winner->global_position());
    const std::string table_id(table_at(g->setup().selected_table).id);
    g->record_match(winner->is_player, table_id);
    arena->_after_match_or_next_round();
}

void RaceMode::on_car_eliminated(Car* car) {
    // The car may be destroyed during the two seconds; the weak handle tells the callback so
    // before it touches the raw pointer.
    std::weak_ptr<void> life = car->lifetime();
    wait(2.0, [this, car, life] {
        if (finished || life.expired()) return;
        race::CarState* s = state_of(car);
        if (!s) return;
        eng::Vec3 spot = free_spot_near(eng::Vec3(s->last_pos.x, 0, s->last_pos.z), 0.9, 2.5);
        spot.y = 0.6f;
        const eng::Vec3 z = -flat_unit(s->last_dir);
        car->respawn(
            eng::Transform{eng::Mat3(glm::cross(eng::Vec3(0, 1, 0), z), eng::Vec3(0, 1, 0), z), spot});
        // A human who has finished comes back without controls, while a finished computer car may
        // go on rolling to its last goal.
        car->controls_enabled = !(car->is_player && s->done);
        if (Game* g = game()) g->event(MatchEvent::Powerup, spot, 0.5);
    });
}

void RaceMode::give_orders() {
    const size_t n = gates.size();
    for (Car* c : cars()) {
        race::CarState* s = state_of(c);
        if (c->is_player || !s || s->done) continue;
        const eng::Vec3 pos = eng::flat(c->global_position());
        const eng::Vec3 g = gates[size_t(s->next)].pos;
        const eng::Vec3 g2 = gates[(size_t(s->next) + 1) % n].pos;
        const float d = glm::length(g - pos);
        // Within 3 units of the gate the goal slides towards the following one, so the car starts
        // its turn early. At 2.4 the share is 0.2; from 1.8 inwards it stays at the 0.4 cap.
        eng::Vec3 goal = g + (g2 - g) * float(std::clamp((3.0 - d) / 3.0, 0.0, 0.4));
        const eng::Vec3 fwd = flat_unit(-c->global_transform().basis[2]);
        const float lined = glm::dot(fwd, flat_unit(goal - pos));
        // Cosine of the bend at the gate; below 0.5 the course turns by more than 60 degrees.
        const float turn = glm::dot(flat_unit(g - pos), flat_unit(g2 - g));
        const bool near_edge = std::fabs(pos.x) > 0.8 * hx || std::fabs(pos.z) > 0.75 * hz;
        double speed = lined > 0.85f ? 1.2 : 0.8;
        if (d < 4.0f && turn < 0.5f) speed = std::min(speed, 0.85);
        // The caps stack and the lowest wins: a lined-up car at 1.2 drops to 0.85 before a sharp
        // bend and to 0.75 near the edge.
        if (near_edge) speed = std::min(speed, 0.75);
        c->set_meta("mode_goal", goal);
        c->set_meta("mode_boost", lined > 0.97f && d > 6.0 * ts && !near_edge);
        c->set_meta("mode_speed", speed);
    }
}

void RaceMode::highlight() {
    Car* p1 = arena->player;
    race::CarState* s = p1 ? state_of(p1) : nullptr;
    // Follows arena->player alone, even with several humans; -1 matches no gate, so nothing is lit
    // once that car is done.
    const int lit = s && !s->done ? s->next : -1;
    const double wave = std::sin(6.0 * pulse_);
    for (size_t i = 0; i < gates.size(); ++i) {
        RaceGate& g = gates[i];
        const bool on = int(i) == lit;
        g.mat->albedo = on ? COLOR_YELLOW : BAND;
        // Swings between 0.2 and 1.4, roughly once a second, in time with the 4 percent change in
        // scale below.
        g.mat->emission_energy = on ? float(0.8 + 0.6 * wave) : 0.0f;
        g.label->set_modulate(on ? COLOR_YELLOW : COLOR_CREAM);
        g.node->set_scale(eng::Vec3(on ? float(1.0 + 0.04 * wave) : 1.0f));
    }
}

void RaceMode::update_hud() {
    Game* g = game();
    if (!g || gates.empty()) return;
    std::vector<Car*> order = standings();
    eng::Vec2 view(1280, 720);
    if (auto* ui = tree()->find_ext<eng::ui::UiRoot>()) view = ui->viewport_size;
    eng::Array rows;
    Car* first = nullptr;
    for (Car* c : arena->humans) {
        race::CarState* s = state_of(c);
        if (!s) continue;
        if (!first) first = c;
        eng::Dictionary row;
        row.set("label", g->setup().is_multi() ? g->player_label(c->player_index) : std::string());
        row.set("color", c->player_index >= 0 ? g->setup().player_color(c->player_index) : COLOR_YELLOW);
        row.set("pos", int64_t(std::find(order.begin(), order.end(), c) - order.begin() + 1));
        // Capped because a finished car has lap equal to RACE_LAPS and would otherwise show one
        // round too many.
        row.set("lap", int64_t(std::min(s->lap + 1, RACE_LAPS)));
        row.set("laps", int64_t(RACE_LAPS));
        row.set("gate", int64_t(s->next + 1));
        double angle = 0.0;
        if (arena->camera) {
            eng::Vec2 a = arena->camera->unproject_position(c->global_position(), view);
            eng::Vec2 b = arena->camera->unproject_position(gates[size_t(s->next)].pos, view);
            // Taken between two screen positions, so the angle matches the camera's view and not
            // the table's axes; it stays 0 without a camera.
            angle = std::atan2(b.y - a.y, b.x - a.x);
        }
        row.set("angle", angle);
        row.set("done", s->done);
        rows.push_back(row);
    }
    hud("set_race_info", {rows});
    // With nobody at the wheel (a demo), the leader's lap stands on top.
    if (!first && !order.empty()) first = order.front();
    if (race::CarState* s = first ? state_of(first) : nullptr)
        hud("set_round_text",
            {format_text(tr("RONDE %d/%d"), {int64_t(std::min(s->lap + 1, RACE_LAPS)), int64_t(RACE_LAPS)})});
}

}  // namespace pf
