/*
 * Shows the team scores in the round's intro and on the HUD, and ends the round once a team has no
 * car alive.
 */
#include "game/match/modes/teams_rules.h"

#include <algorithm>

#include "game/core/match_state.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/match/hud_format.h"
#include "game/match/modes/score_display.h"

namespace pf {

std::string TeamsRules::intro_text(Arena& arena) const {
    const MatchState& m = arena.state();
    return format_text(arena.tr("RONDE %d - ROOD %d : %d BLAUW"),
                       {int64_t(m.round_number), int64_t(m.team_scores[0]), int64_t(m.team_scores[1])});
}

void TeamsRules::refresh_scores(Arena& arena) const {
    arena._hud_call("set_team_scores", {team_scores_of(arena.state())});
}

void TeamsRules::on_car_eliminated(Arena& arena, Car* car) {
    int alive[2] = {0, 0};
    // The eliminated car must already have `alive` cleared, or it still counts here and the round
    // goes on. Cars with a negative team are left out.
    for (Car* c : arena.cars)
        if (c->alive && c->team >= 0) ++alive[std::clamp(c->team, 0, 1)];
    if (alive[0] > 0 && alive[1] > 0) return;
    arena.slowmo(car);
    // -1 stands for no team left.
    arena._end_round_teams(alive[0] == 0 && alive[1] == 0 ? -1 : (alive[0] > 0 ? 0 : 1));
}

}  // namespace pf
