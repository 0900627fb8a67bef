// Starting straight into a match: the match scene registered with the tree's screens (with stand-ins for
// the victory and standings screens until the menus exist), and a quick game of the player against three
// computer cars, started again after each match.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

// The local multiplayer modes a match can be started in without the menus (tools, tests, screenshots).
inline constexpr std::array<std::string_view, 8> MATCH_MODES{"ffa",    "teams",   "duel", "king",
                                                             "soccer", "soccer1", "bomb", "race"};
bool is_match_mode(std::string_view mode);
// The position of a table in TABLES, none for an unknown id.
std::optional<int> table_index(std::string_view id);

// A match of `mode` (one of MATCH_MODES) on the current table with no players chosen: every car is the
// computer's unless the arena is told otherwise, and after each match a new one of the same mode begins.
// An unknown mode starts nothing and returns false.
bool start_mode_match(Game& game, const std::string& mode, eng::Renderer* renderer = nullptr);

}  // namespace pf
