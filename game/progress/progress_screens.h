// The two screens of the progress record, registered with the tree by name: "daily" and "achievements".
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;
class Progress;

void register_progress_screens(eng::SceneTree& tree, Game& game, Progress& progress);

}  // namespace pf
