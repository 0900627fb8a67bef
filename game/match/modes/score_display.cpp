/*
 * Repacks the match state's scores into newly built engine containers, leaving the match itself
 * unchanged.
 */
#include "game/match/modes/score_display.h"

#include "game/core/match_state.h"

namespace pf {

eng::Dictionary scores_of(const MatchState& match) {
    eng::Dictionary scores;
    // A car without an entry in match.scores gets no key, not a zero.
    for (const auto& [id, n] : match.scores) scores.set(id, n);
    return scores;
}

eng::Array team_scores_of(const MatchState& match) {
    return eng::Array{match.team_scores[0], match.team_scores[1]};
}

eng::Dictionary king_points_of(const MatchState& match) {
    eng::Dictionary points;
    for (const auto& [id, p] : match.king_points) points.set(id, p);
    return points;
}

}  // namespace pf
