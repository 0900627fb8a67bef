#include "game/match/modes/score_display.h"

#include "game/core/game.h"

namespace pf {

eng::Dictionary scores_of(const Game& game) {
    eng::Dictionary scores;
    for (const auto& [id, n] : game.match().scores) scores.set(id, n);
    return scores;
}

eng::Array team_scores_of(const Game& game) {
    return eng::Array{game.match().team_scores[0], game.match().team_scores[1]};
}

eng::Dictionary king_points_of(const Game& game) {
    eng::Dictionary points;
    for (const auto& [id, p] : game.match().king_points) points.set(id, p);
    return points;
}

}  // namespace pf
