// Installs the factory the match scene uses for its special-mode controllers: "bomb", "race" and
// "soccer" (both football modes).
#pragma once

#include <memory>
#include <string>

namespace eng {
class Node;
class SceneTree;
}  // namespace eng

namespace pf {

class Arena;

std::unique_ptr<eng::Node> make_mode_controller(Arena& arena, const std::string& mode);
void install_mode_controllers(eng::SceneTree& tree);

}  // namespace pf
