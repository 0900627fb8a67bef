// The two first screens of a run, registered with the tree by name: "splash" and "name_entry".
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;

// Registers the splash and the name entry, each reading and writing the game's name fields.
void register_start_screens(eng::SceneTree& tree, Game& game);

}  // namespace pf
