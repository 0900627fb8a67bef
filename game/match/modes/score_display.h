// Game's scores in the shapes the in-match display takes them.
#pragma once

#include "engine/core/variant.h"

namespace pf {

class Game;

// Car id to rounds won.
eng::Dictionary scores_of(const Game& game);
// [red, blue].
eng::Array team_scores_of(const Game& game);
// Car id to king points.
eng::Dictionary king_points_of(const Game& game);

}  // namespace pf
