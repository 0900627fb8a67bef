// Football match play: the whistle, the clock, touches, goals, kick-offs, the golden goal, possession,
// returns after falls, the nudge for a still ball, the end of the match and the computer players' roles.
#include "game/match/modes/soccer_mode.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigid_body_3d.h"
#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"

namespace pf {

namespace {
// Upright transform at pos with local -Z along dir. dir needs a horizontal part, since there is no
// fallback heading here; the caller passes plus or minus X.
eng::Transform facing(const eng::Vec3& pos, const eng::Vec3& dir) {
    const eng::Vec3 z = -flat_unit(dir);
    return eng::Transform{eng::Mat3(glm::cross(eng::Vec3(0, 1, 0), z), eng::Vec3(0, 1, 0), z), pos};
}
}  // namespace

SoccerMode::SoccerMode(Arena& a) : ModeBase(a) {
    goal_half = soccer::goal_half(ts);
    time_left = SOCCER_TIME;
}

std::string SoccerMode::intro_text() const {
    Game* g = game();
    const int64_t red = g ? g->match().team_scores[0] : 0, blue = g ? g->match().team_scores[1] : 0;
    return format_text(tr("VOETBAL - ROOD %d : %d BLAUW"), {red, blue});
}

double SoccerMode::now() const {
    // Used for the age of the last touch. last_touch_time starts at -1e9, so a ball nobody has
    // touched counts as touched very long ago.
    return tree() ? tree()->monotonic_seconds() : 0.0;
}

void SoccerMode::set_up() {
    build_boarding();
    build_goal(-1);
    build_goal(1);
    build_ball();
    for (Car* c : cars()) {
        c->touched.connect(this, [this, c](eng::Node* body) {
            // The signal reports whatever the car touches; only contact with the ball matters
            // here.
            if (body == ball) on_ball_touch(c);
        });
        c->set_meta("no_edge", true);
        c->set_meta("mode_speed", 1.1);
    }
    // Waits a physics step so that the boards, goals and ball built above can be found when
    // free_spot_near looks for room.
    tree()->on_next_physics_step(this, [this] {
        kickoff_positions();
        update_hud();
    });
}

void SoccerMode::place_ball(double lift) {
    // The ball looking for its own spot is no obstacle to itself.
    eng::Vec3 spot = free_spot_near(centre(), BALL_R, 3.0, &ball->physics_object());
    // lift is the gap under the ball: 0.4 at a kick-off, 2.0 when it returns from a fall.
    spot.y = float(BALL_R + lift);
    ball->set_freeze(false);
    ball->teleport(eng::Transform{eng::Mat3(1.0f), spot});
    // Without clearing both velocities the ball would leave its new spot with the motion of its
    // fall or of the goal.
    ball->set_linear_velocity(eng::Vec3(0.0f));
    ball->set_angular_velocity(eng::Vec3(0.0f));
    // Keeps the ball from being drawn sliding across the table from its old place.
    ball->reset_physics_interpolation();
    // Restarts the fall timer in step(), which would otherwise put the ball back again on the next
    // step.
    lost_ball_time = 0.0;
}

void SoccerMode::kickoff_positions() {
    for (int team = 0; team < 2; ++team) {
        // Red starts on the negative X side looking towards +X, blue the other way round. Any team
        // value other than 1 counts as red.
        const int s = team == 0 ? -1 : 1;
        std::vector<Car*> mine;
        for (Car* c : cars())
            if ((c->team == 1 ? 1 : 0) == team) mine.push_back(c);
        std::vector<eng::Vec3> spots = soccer::kickoff_spots(s, int(mine.size()), hx, hz);
        for (size_t i = 0; i < mine.size(); ++i)
            place_car(mine[i], free_spot_near(spots[i]), eng::Vec3(float(-s), 0, 0));
    }
    // During the pause after a goal live is false, so the cars are placed but stay locked until
    // the whistle in on_goal's second wait.
    for (Car* c : cars()) c->controls_enabled = started && !finished && live && c->alive;
    place_ball(0.4);
}

void SoccerMode::on_go() {
    ModeBase::on_go();
    // The clock, possession, goals and the nudge for a still ball all depend on this flag.
    live = true;
    if (Game* g = game()) g->event(MatchEvent::Whistle);
}

void SoccerMode::on_ball_touch(Car* car) {
    // Any touch, however soft, makes the car a candidate scorer; the speed test below decides only
    // about the hit event.
    last_toucher = car;
    last_touch_time = now();
    const double rel = glm::length(car->linear_velocity() - ball->linear_velocity());
    if (rel > 1.2)
        if (Game* g = game()) g->event(MatchEvent::BallHit, ball->global_position(), rel);
}

std::string SoccerMode::round_text() const {
    return golden ? "GOUDEN GOAL" : soccer::clock_text(time_left);
}

void SoccerMode::update_hud() {
    Game* g = game();
    hud("set_round_text", {round_text()});
    if (g) hud("set_team_scores", {eng::Array{g->match().team_scores[0], g->match().team_scores[1]}});
}

void SoccerMode::step(double dt) {
    Game* g = game();
    if (!ball) return;
    const eng::Vec3 bp = ball->global_position();
    // The ball must stay below the table for 0.8 s before it returns. This runs ahead of the
    // started check, so a ball lost before "GO!" comes back too.
    if (bp.y < -1.5f) {
        lost_ball_time += dt;
        if (lost_ball_time > 0.8 && !finished) {
            place_ball(2.0);
            hud("show_banner", {"BAL TERUG!", 0.8});
        }
    }
    if (!started || finished) return;
    return_cars_behind_boards(dt);
    if (live) {
        // Possession goes by field half: a ball on blue's side, x above 0, counts for red.
        possession[bp.x > 0 ? 0 : 1] += dt;
        if (golden) {
            golden_time += dt;
            // Nobody has scored in extra time, so the possession counted over the whole match
            // decides.
            if (golden_time > GOLDEN_MAX) {
                const int team = soccer::possession_winner(possession[0], possession[1]);
                end_match(team, format_text(tr("GELIJK! %s WINT OP BALBEZIT"),
                                            {tr(std::string(TEAM_NAMES[team]))}));
                return;
            }
        }
        // Stands still between a goal and the next kick-off. It runs on below zero in golden time,
        // where round_text shows a fixed text instead.
        time_left -= dt;
        // The golden check lets the full-time decision happen once; a level score switches golden
        // on and play simply continues.
        if (time_left <= 0 && !golden) {
            time_left = 0;
            if (g && g->match().team_scores[0] != g->match().team_scores[1]) {
                end_match(g->match().team_scores[0] > g->match().team_scores[1] ? 0 : 1);
                return;
            }
            golden = true;
            hud("show_banner", {"GOUDEN GOAL!", 1.6});
            if (g) g->event(MatchEvent::Whistle);
        }
    }
    // Stillness is measured from a remembered spot, so a ball that merely trembles within 0.6 of
    // it still counts as stuck.
    if (glm::length(bp - still_spot) > 0.6f) {
        still_spot = bp;
        still_time = 0.0;
    } else {
        still_time += dt;
        if (still_time > soccer::STILL_TIME && live) {
            still_time = 0.0;
            const eng::Vec3 dv = flat_unit(centre() - bp) * 2.2f + eng::Vec3(0, 1.6f, 0);
            // Multiplying by the mass makes dv the change in velocity itself, 2.2 towards the
            // centre and 1.6 up, whatever the ball weighs.
            ball->apply_central_impulse(dv * ball->mass());
        }
    }
    hud_timer_ -= dt;
    if (hud_timer_ <= 0) {
        hud_timer_ = soccer::HUD_EVERY;
        update_hud();
    }
    role_timer_ -= dt;
    if (role_timer_ <= 0 || !roles_dealt_) {
        role_timer_ = soccer::ROLES_EVERY;
        roles_dealt_ = true;
        assign_roles();
    }
    // Comes after the deal above, because the orders read defends.
    give_orders();
}

void SoccerMode::on_goal(int side) {
    // live drops at the first goal, so a ball that rolls about in the net cannot score again
    // before the kick-off.
    if (!live || !started || finished) return;
    Game* g = game();
    live = false;
    const int team = soccer::scoring_team(side);
    if (g) g->match().team_scores[size_t(team)] += 1;
    const eng::Color col = TEAM_COLORS[size_t(team)];
    const eng::Vec3 at = ball->global_position() + eng::Vec3(0, 0.5f, 0);
    if (g) g->event(MatchEvent::Goal, ball->global_position());
    burst(at, col, 60, 9.0, 0.25);
    burst(at, COLOR_YELLOW, 30, 7.0, 0.18);

    std::string scorer_text;
    // Team -1 stands for no toucher. An own goal still names the car, but it earns no honk and is
    // not reported as a human's goal.
    const soccer::Scorer who = soccer::scorer_of(last_toucher != nullptr, now() - last_touch_time,
                                                 last_toucher ? (last_toucher->team == 1 ? 1 : 0) : -1, team);
    if (who.has) {
        scorer_text = (who.own_goal ? tr("EIGEN GOAL") + " " : std::string()) + label_of(last_toucher);
        if (g)
            g->progress_event(MatchEvent::Goal,
                              eng::Dictionary{{"human", last_toucher->is_player && !who.own_goal}});
        if (!who.own_goal) last_toucher->honk();
    }
    for (Car* c : cars())
        if (c->is_player && (c->team == 1 ? 1 : 0) == team) c->rumble(0.4, 0.6, 0.35, 80);
    update_hud();
    hud("show_banner", {tr("GOAL!") + " " + tr(std::string(TEAM_NAMES[size_t(team)])), 1.8});
    if (who.has) hud("show_toast", {scorer_text, col});

    // In golden time any goal ends the match, whatever the score.
    if ((g && g->match().team_scores[size_t(team)] >= SOCCER_GOALS) || golden) {
        arena->slowmo(ball);
        end_match(team);
        return;
    }
    // Two seconds of celebration, then the cars are placed and locked, and one second later play
    // goes live. Both callbacks check finished again, since the match may have ended while they
    // waited.
    wait(2.0, [this] {
        if (finished) return;
        for (Car* c : cars()) c->controls_enabled = false;
        kickoff_positions();
        hud("show_banner", {"AFTRAP!", 0.9});
        wait(1.0, [this] {
            if (finished) return;
            live = true;
            if (Game* gg = game()) gg->event(MatchEvent::Whistle);
            for (Car* c : cars())
                if (c->alive) c->controls_enabled = true;
        });
    });
}

void SoccerMode::on_car_eliminated(Car* car) {
    // Lets the callback notice that the car was destroyed during the three seconds, before it uses
    // the raw pointer.
    std::weak_ptr<void> life = car->lifetime();
    wait(3.0, [this, car, life] {
        if (finished || life.expired()) return;
        bring_back(car);
    });
}

void SoccerMode::bring_back(Car* car) {
    const eng::Vec3 spot = return_spot(car);
    car->respawn(facing(spot, eng::Vec3(car->team == 0 ? 1.0f : -1.0f, 0, 0)));
    car->controls_enabled = live;
    if (Game* g = game()) g->event(MatchEvent::Powerup, spot, 0.5);
}

eng::Vec3 SoccerMode::return_spot(const Car* car) const {
    const float s = car->team == 0 ? -1.0f : 1.0f;
    const double r = arena->rng().randf_range(-1.0, 1.0);
    // A random spot on the car's own half, 55 percent of the way out to the goal line. With hx 10
    // and goal_depth 2, red returns around x = -4.4, and z varies within 40 percent of hz.
    eng::Vec3 spot = free_spot_near(eng::Vec3(float(s * (hx - goal_depth) * 0.55), 0, float(r * 0.4 * hz)));
    spot.y = 0.6f;
    return spot;
}

// Behind an end board there is nothing to play for, and where the table has a rail at its end (the pool
// table's short cushions) a car that hopped the board is penned in there, too short to turn and with no
// edge to fall from: like a fallen car it comes back on its own half.
void SoccerMode::return_cars_behind_boards(double dt) {
    for (Car* c : alive_cars()) {
        double& t = off_pitch_time_[c];
        // One step back on the pitch clears the timer, so only unbroken time behind the board
        // counts.
        t = soccer::behind_end_board(c->global_position(), hx, goal_depth, goal_half) ? t + dt : 0.0;
        if (t <= soccer::OFF_PITCH_TIME) continue;
        t = 0.0;
        bring_back(c);
    }
}

void SoccerMode::end_match(int team, const std::string& reason) {
    if (finished) return;
    // Set at once, so goals, returns and pending waits stop right away, while the result itself
    // follows half a second later.
    finished = true;
    live = false;
    arena->stop_round();  // the scene passes no later elimination to the mode
    tree()->create_timer(this, 0.5, eng::SceneTree::TimerKind::WhilePaused, [this, team, reason] {
        Game* g = game();
        for (Car* c : cars()) c->controls_enabled = false;
        if (!g) return;
        g->event(MatchEvent::Whistle);
        g->match().match_winner_team = team;
        std::vector<std::string> ids = g->team_cars(team);
        // The match winner is a single car id: the team's first human car, else its first car, or
        // an empty string for a team without cars.
        std::string pick = ids.empty() ? "" : ids.front();
        for (const auto& id : ids)
            if (g->setup().player_index_of(id) >= 0) {
                pick = id;
                break;
            }
        g->match().match_winner = pick;
        g->match().last_round_winner = pick;
        bool won = false;
        for (Car* c : cars()) won = won || ((c->team == 1 ? 1 : 0) == team && c->is_player);
        // An empty reason means a win on goals; the text then gives the winner's score first, so
        // blue winning 3 to 1 reads "3 : 1".
        std::string text = reason;
        if (text.empty()) {
            std::string who = "TEAM " + tr(std::string(TEAM_NAMES[size_t(team)]));
            if (g->setup().is_two_car())
                for (Car* c : cars())
                    if (c->car_id == pick) who = label_of(c);
            text = format_text(tr("%s WINT! %d : %d"), {who, int64_t(g->match().team_scores[size_t(team)]),
                                                        int64_t(g->match().team_scores[size_t(1 - team)])});
        }
        hud("show_banner", {text, reason.empty() ? 2.2 : 2.4});
        g->event(MatchEvent::MatchWin);
        const std::string table_id(table_at(g->setup().selected_table).id);
        g->record_match(won, table_id);
        arena->_after_match_or_next_round();
    });
}

void SoccerMode::assign_roles() {
    // Three lists in the order of alive, so that d[i] is the role of alive[i].
    std::vector<double> x;
    std::vector<int> team;
    std::vector<bool> computer;
    std::vector<Car*> alive = alive_cars();
    for (Car* c : alive) {
        x.push_back(c->global_position().x);
        team.push_back(c->team == 1 ? 1 : 0);
        computer.push_back(!c->is_player);
    }
    std::vector<bool> d = soccer::defenders(x, team, computer, hx);
    // Emptied first, so a car that is out keeps no old role.
    defends.clear();
    for (size_t i = 0; i < alive.size(); ++i) defends[alive[i]] = d[i];
}

void SoccerMode::give_orders() {
    const eng::Vec3 b = eng::flat(ball->global_position()), v = eng::flat(ball->linear_velocity());
    pockets_.clear();
    for (eng::Node* n : tree()->group("pocket"))
        if (auto* p = dynamic_cast<eng::Node3D*>(n)) pockets_.push_back(p->global_position());
    for (Car* c : alive_cars()) {
        if (c->is_player) continue;
        auto it = defends.find(c);
        // A car that came back since the last deal has no entry yet and attacks until roles are
        // dealt again.
        const bool defender = it != defends.end() && it->second;
        soccer::Order o = soccer::order_for(c->global_position(), -c->global_transform().basis[2],
                                            c->team == 1 ? 1 : 0, defender, b, v, hx, hz, ts, goal_half);
        // The goal is moved away from pockets before the car gets it, with a clearance that grows
        // with the table scale ts.
        c->set_meta("mode_goal", soccer::clear_of_pockets(o.goal, pockets_, soccer::POCKET_CLEARANCE * ts));
        c->set_meta("mode_speed", o.speed);
        c->set_meta("mode_boost", o.boost);
    }
}

}  // namespace pf
