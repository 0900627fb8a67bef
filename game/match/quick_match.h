// Starting straight into a match: the match scene registered with the tree's screens (with stand-ins for
// the victory and standings screens until the menus exist), and a quick game of the player against three
// computer cars, started again after each match.
#pragma once

#include "game/match/arena.h"

namespace eng {
class SceneTree;
class Renderer;
}  // namespace eng

namespace pf {

class Game;

// Registers "arena" and, when nothing else has, stand-ins for "victory", "standings" and "main_menu".
void register_match_screens(eng::SceneTree& tree, ArenaOptions options = {});

// A quick game on the current table: one human (every local control drives) against three computer cars.
// `renderer` (optional) lets the match make its shared textures.
void start_quick_match(Game& game, eng::Renderer* renderer = nullptr);

}  // namespace pf
