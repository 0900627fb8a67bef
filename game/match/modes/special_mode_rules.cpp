/*
 * Fills the score row for race and football through HUD calls by name: a fixed word for race, the
 * full match length and both teams' scores for football.
 */
#include "game/match/modes/special_mode_rules.h"

#include <cstdio>

#include "game/core/catalog.h"
#include "game/core/match_state.h"
#include "game/match/arena.h"
#include "game/match/modes/score_display.h"

namespace pf {

void RaceRules::refresh_scores(Arena& arena) const {
    arena._hud_call("set_round_text", {"RACE"});
}

void SoccerRules::refresh_scores(Arena& arena) const {
    const int secs = int(SOCCER_TIME);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", secs / 60, secs % 60);
    arena._hud_call("set_round_text", {std::string(buf)});
    arena._hud_call("set_team_scores", {team_scores_of(arena.state())});
}

}  // namespace pf
