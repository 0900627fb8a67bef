#include "game/progress/challenge_screens.h"

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/progress/challenge_tracker.h"
#include "game/progress/challenges.h"

namespace pf {

void register_challenge_screens(eng::SceneTree& tree, Game& game) {
    game.set_challenge_catalog(Challenges::catalog());
    ChallengeTracker::install(tree);
}

}  // namespace pf
