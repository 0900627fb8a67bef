// Registers the menus with the tree by name: "main_menu", "mode_select", "car_select" and "tutorial", each
// reading and changing the game through MenuGame. Until the table choice exists, a stand-in under its
// name starts the match on the current table, so a quick game can be played from the menus.
#pragma once

namespace eng {
class SceneTree;
}

namespace pf {

class Game;

void register_menu_screens(eng::SceneTree& tree, Game& game);

}  // namespace pf
