// The match's scores in the shapes the in-match display takes them.
#pragma once

#include "engine/core/variant.h"

namespace pf {

struct MatchState;

// Car id to rounds won.
eng::Dictionary scores_of(const MatchState& match);
// [red, blue].
eng::Array team_scores_of(const MatchState& match);
// Car id to king points.
eng::Dictionary king_points_of(const MatchState& match);

}  // namespace pf
