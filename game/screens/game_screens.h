// Every screen of the local game under its name, as the program starts it and as the tests drive it.
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;
class Progress;

void register_game_screens(eng::SceneTree& tree, Game& game, Progress& progress);

}  // namespace pf
