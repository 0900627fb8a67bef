// The screens around a match: the table choice before it and the victory screen after it, registered with
// the tree by name ("table_select", "victory") and wired to the game's state.
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;

void register_play_screens(eng::SceneTree& tree, Game& game);

}  // namespace pf
