// The match scene's rule book for one round: eliminations and their credit, sudden death, slow motion,
// the round's end in each mode and where the game goes next.
#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/match/arena.h"
#include "game/match/arena_mode.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"
#include "game/match/modes/round_rules.h"

namespace pf {

bool Arena::pushed_by_human(Car* car) const {
    Game* g = game();
    Car* by = car->last_hit_by();
    if (!by || !by->is_player) return false;
    if (tree()->monotonic_seconds() - car->last_hit_time >= CREDIT_WINDOW) return false;
    return !g->same_team(car->car_id, by->car_id);
}

// Does nothing once the round is over, so a car dropping under the result banner alters neither
// the statistics nor the order of elimination. That order is extended first, so the mode or the
// rules called at the end already find this car in it.
void Arena::_on_car_eliminated(Car* car) {
    Game* g = game();
    if (_round_over || !g) return;
    g->match().round_out_order.push_back(car->car_id);
    const bool pushed = pushed_by_human(car);
    if (car->_in_pocket && pushed) g->progress_event(MatchEvent::Pocket, eng::Dictionary{{"human", true}});
    // A human's own fall takes precedence: when one human pushes another off, it is counted as a
    // fall and not as a knockout.
    if (car->is_player) {
        // Car::explode sets this mark and Car::respawn removes it. An exploded car gets no fall
        // banner, but its fall is still counted below.
        if (!car->get_meta("exploded", false).as_bool()) {
            std::string text = tr("PLOFRAND!");
            if (g->setup().is_multi()) text = g->player_label(car->player_index) + " " + text;
            show_banner(text, 1.2);
        }
        g->record().add_stat("falls");
        g->match().match_falls += 1;
        car->rumble(0.8, 1.0, 0.45, 200);
    } else if (pushed) {
        g->record().add_stat("knockouts");
        g->match().match_knockouts += 1;
        g->progress_event(MatchEvent::Knockout, eng::Dictionary{{"human", true}});
        std::string text = tr("GEDUWD! +1");
        if (g->setup().is_multi()) text = g->player_label(car->last_hit_by()->player_index) + " " + text;
        show_banner(text, 0.8);
    }

    if (auto* mode = dynamic_cast<ArenaMode*>(mode_ctrl)) {
        mode->on_car_eliminated(car);  // the mode controller takes the elimination over
        return;
    }
    rules_->on_car_eliminated(*this, car);
}

void Arena::check_sudden_death() {
    // The comparison lets nothing happen at exactly SUDDEN_DEATH_TIME. The _sudden_death flag is
    // set at once, so the banner appears a single time although the condition stays true.
    if (_time <= SUDDEN_DEATH_TIME || _round_over || _sudden_death) return;
    _sudden_death = true;
    show_banner("SUDDEN DEATH!", 1.5);
    // Each car carries its own copy of the flag, which feeds its boost meter and the punch of its
    // rams.
    for (Car* c : cars) c->sudden_death = true;
}

void Arena::check_round_time_limit() {
    if (_time <= ROUND_TIME_LIMIT || _round_over) return;
    // Nobody drives on under the draw banner, so nobody falls for a round that is already decided.
    for (Car* c : cars) c->controls_enabled = false;
    // A team of -1 and a null winner both mean a draw; score_team and score_winner test for them
    // before touching any score.
    if (game()->setup().is_teams())  // "teams", and football while it has no controller
        _end_round_teams(-1);
    else
        _end_round(nullptr);
}

void Arena::slowmo(eng::Node3D* focus) {
    Game* g = game();
    // A request made while slow motion is running is dropped, so the first timer cannot end a
    // later one early.
    if (!g || !g->settings().slowmo_enabled || _slow_left > 0 || (rules_ && !rules_->has_slow_motion()))
        return;
    _slow_focus = focus;
    _slow_left = SLOWMO_TIME;
    tree()->time_scale = SLOWMO_SCALE;
    g->event(MatchEvent::Slowmo, focus ? focus->global_position() : eng::Vec3(0.0f), 1.0);
    // The timer counts real time, because the time scale has just been lowered and a timer in game
    // time would stretch along with it.
    tree()->create_timer(this, SLOWMO_TIME, eng::SceneTree::TimerKind::RealTime, [this] {
        tree()->time_scale = 1.0;
        _slow_left = 0.0;
    });
}

void Arena::stop_round() {
    _round_over = true;
    enter_phase(RoundPhase::Decided);
}

void Arena::_end_round(Car* winner) {
    // Two cars falling in the same moment can both lead here; the first stored outcome stands.
    if (outcome_ || round_.at_least(RoundPhase::Waiting)) return;  // a round is scored once
    stop_round();
    if (auto* t = dynamic_cast<ArenaTracker*>(tracker)) {
        t->on_round_end(winner);  // the challenge tracker decides what a round's end means
        return;
    }
    // No points are given here, just the result kept. The winner's lifetime is stored beside the
    // raw pointer so that a reader can tell whether the car still exists.
    outcome_ = RoundOutcome{false, winner, winner ? winner->lifetime() : std::weak_ptr<void>(), -1};
}

void Arena::_end_round_teams(int team) {
    if (outcome_ || round_.at_least(RoundPhase::Waiting)) return;
    stop_round();
    outcome_ = RoundOutcome{true, nullptr, {}, team};
}

void Arena::score_winner(Car* w) {
    Game* g = game();
    if (w) {
        w->controls_enabled = false;
        g->match().scores[w->car_id] += 1;
        g->match().last_round_winner = w->car_id;
        _refresh_scores();
        show_banner(format_text(tr("%s WINT DE RONDE!"), {g->car_title(w->car_id)}), 2.0);
        if (w->is_player) g->record().add_stat("rounds_won");
        g->event(MatchEvent::RoundWin, w->global_position());
        // With three rounds to win, a score going from 2 to 3 ends the match here. Filling in
        // match_winner is what later makes leave_round go to a closing screen instead of another
        // round.
        if (g->match().scores[w->car_id] >= g->rounds_to_win()) {
            g->match().match_winner = w->car_id;
            g->record_match(w->is_player, table_id());
            g->event(MatchEvent::MatchWin, w->global_position());
        }
    } else {
        show_banner("GELIJKSPEL!", 2.0);
    }
}

void Arena::score_team(int team) {
    Game* g = game();
    for (Car* c : cars) c->controls_enabled = false;
    // A draw must return before the team number is used as an index.
    if (team < 0) {
        show_banner("GELIJKSPEL!", 2.0);
        return;
    }
    g->match().team_scores[team] += 1;
    _refresh_scores();
    Car* focus = nullptr;
    // Prefers a car that is still alive, then falls back to any car of the team, so the win can be
    // shown somewhere even when the whole team is down.
    for (Car* c : cars)
        if (c->team == team && c->alive) {
            focus = c;
            break;
        }
    if (!focus)
        for (Car* c : cars)
            if (c->team == team) {
                focus = c;
                break;
            }
    g->match().last_round_winner = focus ? focus->car_id : "";
    show_banner(format_text(tr("TEAM %s WINT DE RONDE!"), {tr(std::string(TEAM_NAMES[team]))}), 2.0);
    bool human = false;
    for (Car* c : cars) human = human || (c->team == team && c->is_player);
    if (human) g->record().add_stat("rounds_won");
    g->event(MatchEvent::RoundWin, focus ? focus->global_position() : eng::Vec3(0.0f));
    if (g->match().team_scores[team] >= g->rounds_to_win()) {
        g->match().match_winner_team = team;
        // leave_round looks at match_winner alone, so a team win must also name one car. It is the
        // team's first id unless a human drives one: from "rally" and "van", with a human in the
        // van, it becomes "van".
        std::vector<std::string> ids = g->team_cars(team);
        std::string pick = ids.empty() ? "" : ids.front();
        for (const auto& id : ids)
            if (g->setup().player_index_of(id) >= 0) {
                pick = id;
                break;
            }
        g->match().match_winner = pick;
        g->record_match(human, table_id());
        g->event(MatchEvent::MatchWin);
    }
}

void Arena::_after_match_or_next_round() {
    // Reaching Waiting closes this door, so progress is saved once however often the method is
    // called.
    if (round_.at_least(RoundPhase::Waiting)) return;  // already on its way out
    stop_round();
    game()->save_progress();
    enter_phase(RoundPhase::Waiting);
}

void Arena::leave_round() {
    Game* g = game();
    enter_phase(RoundPhase::Ended);
    // Tournament points are awarded before the switch to the standings, which would otherwise open
    // without them.
    if (!g->match().match_winner.empty() && g->setup().mode == "tournament") {
        g->tournament().award_tournament_points(g->match());
        g->goto_screen("standings");
    } else if (!g->match().match_winner.empty()) {
        g->goto_screen("victory");
    } else {
        g->match().round_number += 1;
        g->goto_screen(SCREEN);
    }
}

void Arena::apply_team_swap(const std::string& car_id) {
    Game* g = game();
    // In the fixed "teams" mode a swap is ignored and cars keep the team they have.
    if (g->setup().multi_mode == "teams") return;
    for (Car* c : cars)
        if (c->car_id == car_id) c->set_team(g->team_of(car_id));
}

}  // namespace pf
