// What the match scene needs of its in-match display and of the optional builders it uses when the game
// has them: the display answers HUD calls by name (a name it lacks is skipped), and the table builder
// builds a furnished table by id. Whoever provides them installs a factory in MatchBuilders.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace eng {
class Node;
class Node3D;
class SceneTree;
}  // namespace eng

namespace pf {

class Arena;

class MatchDisplay {
  public:
    virtual ~MatchDisplay() = default;
    // False when the display has no operation of that name (the call is then skipped).
    virtual bool hud_call(std::string_view method, const eng::Array& args) = 0;
};

struct MatchBuilders {
    // The in-match display: a node that also is a MatchDisplay. Null or returning nothing: no display.
    std::function<std::unique_ptr<eng::Node>(Arena&)> display;
    // A furnished table by id, at scale 1. Null or returning nothing: the plain table.
    std::function<std::unique_ptr<eng::Node3D>(const std::string& table_id)> table;
    // The controller of a special mode ("bomb", "race", "soccer"): a node that also is an ArenaMode.
    std::function<std::unique_ptr<eng::Node>(Arena&, const std::string& mode)> mode;
    // The challenge tracker: a node that also is an ArenaTracker.
    std::function<std::unique_ptr<eng::Node>(Arena&)> tracker;

    static MatchBuilders& of(eng::SceneTree& tree);
};

}  // namespace pf
