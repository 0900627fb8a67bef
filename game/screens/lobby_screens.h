// The local lobby and the tournament standings, registered with the tree by name ("lobby", "standings").
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;

void register_lobby_screens(eng::SceneTree& tree, Game& game);

}  // namespace pf
