/*
 * Tells the score of a match between two cars as a pair, in the intro text and on the display, and
 * leaves the round's end to the inherited rules.
 */
#include "game/match/modes/duel_rules.h"

#include "game/core/match_state.h"
#include "game/match/arena.h"
#include "game/match/hud_format.h"
#include "game/match/modes/score_display.h"

namespace pf {

std::string DuelRules::intro_text(Arena& arena) const {
    const MatchState& m = arena.state();
    // The pair needs exactly two cars, as both are read by index below.
    if (m.match_cars.size() != 2) return FfaRules::intro_text(arena);
    auto score = [&](const std::string& id) {
        // A car without an entry in the scores counts as 0.
        auto it = m.scores.find(id);
        return int64_t(it == m.scores.end() ? 0 : it->second);
    };
    return format_text(arena.tr("RONDE %d - %d : %d"),
                       {int64_t(m.round_number), score(m.match_cars[0]), score(m.match_cars[1])});
}

void DuelRules::refresh_scores(Arena& arena) const {
    arena._hud_call("set_duel_scores", {scores_of(arena.state())});
}

}  // namespace pf
