// The challenges as the game starts them: the catalogue installed into Game, the tracker factory of the
// match scene, and the screens "challenges" (the menu) and "challenge_result".
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;

void register_challenge_screens(eng::SceneTree& tree, Game& game);

}  // namespace pf
